// A phone's keyboard opens only for a real text element the player taps: the page keeps an
// <input> over the one text field the player can reach (shown, pressable, not covered by a popup),
// see pre.js. A tap on it focuses the game's field; what is typed goes to the field through the
// field's own rules (UTF-8, its length limit, one line), Enter submits and a blur ends the edit,
// as the keyboard does on the desktop. Each frame the page is told where the field is only when
// that has changed.
#include "platform/web/text_field_web.h"

#include <emscripten.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace plat {
namespace {

struct FieldLink {
  Scene* scene = nullptr;
  Ref<InputField> field;  // the field the page's element stands over, if any
  std::vector<InputField*> scratch;
  std::string sent;  // what the page was last told
};

FieldLink& Link() {
  static FieldLink link;
  return link;
}

// True when a tap at the field's centre would reach the field (no popup or cover over it).
bool Reachable(const EventSystem& es, InputField& f) {
  GameObject* o = f.gameObject();
  const auto* rect = o->GetComponent<RectTransform>();
  if (!rect || !o->activeInHierarchy() || !f.enabled() || !f.interactable) return false;
  for (GameObject* hit = es.Raycast(rect->WorldRect().center()); hit; hit = hit->parent())
    if (hit == o) return true;
  return false;
}

// The body is JavaScript: the formatter would break its operators.
// clang-format off
EM_JS(void, brawler_place_text_field, (const char* what), {
  if (typeof Module.brawlerPlaceTextField === 'function') Module.brawlerPlaceTextField(UTF8ToString(what));
});
// clang-format on

}  // namespace

void SyncTextField(Scene& scene) {
  FieldLink& link = Link();
  link.scene = &scene;
  EventSystem* es = EventSystem::Get(scene);
  InputField* chosen = nullptr;
  if (auto* selected = es->currentSelectedGameObject())
    if (auto* f = selected->GetComponent<InputField>(); f && f->isFocused()) chosen = f;
  if (!chosen) {
    scene.FindObjectsOfType(link.scratch);
    for (InputField* f : link.scratch)
      if (Reachable(*es, *f)) {
        chosen = f;
        break;
      }
  }
  link.field = chosen;
  // "x y width height limit focused text", in drawable pixels from the bottom-left corner; empty
  // when no field is in reach.
  std::string what;
  if (chosen) {
    const Rect r = chosen->gameObject()->GetComponent<RectTransform>()->WorldRect();
    what = std::to_string(std::lround(r.x)) + ' ' + std::to_string(std::lround(r.y)) + ' ' +
           std::to_string(std::lround(r.width)) + ' ' + std::to_string(std::lround(r.height)) + ' ' +
           std::to_string(chosen->characterLimit) + ' ' + (chosen->isFocused() ? '1' : '0') + ' ' + chosen->text();
  }
  if (what == link.sent) return;
  link.sent = what;
  brawler_place_text_field(what.c_str());
}

}  // namespace plat

// The page's element took the focus: the field is selected, as a press on it would.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_text_field_focus() {
  if (plat::InputField* f = plat::Link().field.get()) f->ActivateInputField();
}

// The element's text changed: the field takes it by its own rules (control characters left out,
// cut to its limit); the page shows the field's text back when that differs.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_text_field_input(const char* utf8) {
  plat::InputField* f = plat::Link().field.get();
  if (!f || !f->isFocused()) return;
  std::string typed;
  for (const char* c = utf8; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F) typed.push_back(*c);
  f->SetText(typed);
}

// Enter (submit true) or a blur ends the edit. Enter goes the keyboard's way, through the event
// queue, so the field submits and lets go as it does on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_text_field_end(int submit) {
  plat::FieldLink& link = plat::Link();
  plat::InputField* f = link.field.get();
  if (!f || !f->isFocused() || !link.scene) return;
  if (submit) {
    plat::InputQueue& q = plat::EventSystem::Get(*link.scene)->queue();
    q.KeyDown(plat::Key::Enter);
    q.KeyUp(plat::Key::Enter);  // the key is not left held
  } else {
    f->DeactivateInputField();
  }
}

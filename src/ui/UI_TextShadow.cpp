#include "ui/UI_TextShadow.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"

namespace ui {

namespace {
constexpr const char* kFaceName = "Face";
constexpr const char* kEdgeName = "Edge";
}

plat::Text* UI_TextShadow::AddCopy(const char* name, glm::vec2 at, const glm::vec4& colour) {
  plat::GameObject* o = scene()->CreateObject(name, gameObject());
  auto* rt = o->AddComponent<plat::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = at;
  auto* t = o->AddComponent<plat::Text>();
  t->color = colour;
  return t;
}

void UI_TextShadow::Awake() {
  MakeCopies();
  Sync();  // copies made earlier catch up with the text written since
}

void UI_TextShadow::MakeCopiesUnder(plat::GameObject* root) {
  std::vector<UI_TextShadow*> shadows;
  root->GetComponentsInChildren(shadows, true);
  for (UI_TextShadow* s : shadows) s->MakeCopies();
}

void UI_TextShadow::MakeCopies() {
  if (face_) return;
  auto* own = gameObject()->GetComponent<plat::Text>();
  if (!own) return;
  // A copy of a shadowed node already has its edge and face.
  for (plat::GameObject* ch : gameObject()->children())
    if (auto* t = ch->GetComponent<plat::Text>()) {
      if (ch->name == kFaceName) face_.Reset(t);
      else if (ch->name == kEdgeName) edges_.emplace_back(t);
    }
  if (!face_) {
    // The face sits where the node's text was; the node's own text, now dark, is the drop shadow.
    const glm::vec2 face = -offset;
    if (outline > 0)
      for (glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
        edges_.emplace_back(AddCopy(kEdgeName, face + d * outline, shadowColor));
    face_.Reset(AddCopy(kFaceName, face, own->color));
    own->color = shadowColor;
  }
  Sync();  // the copies take the node's text now, not when a hidden label first shows
}

void UI_TextShadow::Sync() {
  const plat::Text* own = own_.get();
  if (!own) {
    own_.Reset(gameObject()->GetComponent<plat::Text>());
    own = own_.get();
    if (!own) return;
  }
  auto copy = [own](plat::Text* t) {
    if (!t) return;
    t->text = own->text;
    t->fontSize = own->fontSize;
    t->alignment = own->alignment;
  };
  for (auto& e : edges_) copy(e.get());
  copy(face_.get());
}

void UI_TextShadow::ReserveText(size_t bytes) {
  MakeCopies();
  if (auto* own = gameObject()->GetComponent<plat::Text>()) own->text.reserve(bytes);
  for (auto& e : edges_)
    if (plat::Text* t = e.get()) t->text.reserve(bytes);
  if (plat::Text* t = face_.get()) t->text.reserve(bytes);
}

// The game writes into the node's own text during the frame; the face catches up before drawing.
void UI_TextShadow::LateUpdate() { Sync(); }

}  // namespace ui

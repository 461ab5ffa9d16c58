// The browser's frame loop: one frame per animation frame the page draws. The page's test driver
// reads the game's state and finds buttons through the two functions at the end.
#include <emscripten.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/frame_loop.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"
#include "platform/web/text_field_web.h"

namespace plat {
namespace {

struct Page {
  std::function<bool()> frame;
  Scene* scene = nullptr;
  std::function<std::string()> state;
  std::string answer;  // the last text handed to the page
  const std::function<int()>* body = nullptr;
  int exitCode = 0;
};

Page& ThePage() {
  static Page page;
  return page;
}

void OneFrame() {
  Page& page = ThePage();
  if (!page.frame()) {
    emscripten_cancel_main_loop();
    EM_ASM({ if (typeof Module.brawlerEnded === 'function') Module.brawlerEnded(); });
    return;
  }
  if (page.scene) SyncTextField(*page.scene);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int RunProgram(const std::function<int()>& body) {
  // Never freed: the game's scene lives on it for the life of the page.
  constexpr size_t kStackBytes = 8u << 20;
  static char* const stack = static_cast<char*>(std::malloc(kStackBytes));
  Page& page = ThePage();
  page.body = &body;
  const uintptr_t top = (reinterpret_cast<uintptr_t>(stack) + kStackBytes) & ~uintptr_t(15);
  EM_ASM(
      {
        var old = stackSave();
        stackRestore($0);
        try {
          Module._brawler_run_program();
        } finally {
          stackRestore(old);
        }
      },
      top);
  return page.exitCode;
}

void ShareWithPage(Scene& scene, std::function<std::string()> state) {
  ThePage().scene = &scene;
  ThePage().state = std::move(state);
}

// The page keeps the game for as long as it is open.
bool CanLeaveWithoutTeardown() { return false; }

void LeaveProcess(int code) { std::exit(code); }

void RunFrames(std::function<bool()> frame) {
  ThePage().frame = std::move(frame);
  // 0: the browser's own frame rate; 1: leave the caller's stack as it is and never return.
  emscripten_set_main_loop(OneFrame, 0, 1);
}

}  // namespace plat

// The program's body, called by RunProgram once it has moved to the lasting stack.
extern "C" EMSCRIPTEN_KEEPALIVE void brawler_run_program() {
  plat::Page& page = plat::ThePage();
  page.exitCode = (*page.body)();
}

// The game's state as JSON text; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brawler_state_dump() {
  plat::Page& page = plat::ThePage();
  page.answer = page.state ? page.state() : std::string("{}");
  return page.answer.c_str();
}

// The centre of a shown, pressable button whose label reads `label` (letter case aside), as
// "x y" in drawable pixels from the bottom-left corner; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brawler_find_button(const char* label) {
  plat::Page& page = plat::ThePage();
  page.answer.clear();
  if (!page.scene) return page.answer.c_str();
  std::vector<plat::Button*> buttons;
  page.scene->FindObjectsOfType(buttons);
  for (plat::Button* b : buttons) {
    plat::GameObject* o = b->gameObject();
    const auto* text = o->GetComponentInChildren<plat::Text>();
    const auto* rect = o->GetComponent<plat::RectTransform>();
    if (!text || !rect || !o->activeInHierarchy() || !b->interactable || !b->enabled()) continue;
    std::string shown = text->text;
    while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.back()))) shown.pop_back();
    while (!shown.empty() && std::isspace(static_cast<unsigned char>(shown.front()))) shown.erase(0, 1);
    if (plat::Lower(shown) != plat::Lower(label)) continue;
    const glm::vec2 at = rect->WorldRect().center();
    page.answer = std::to_string(at.x) + " " + std::to_string(at.y);
    break;
  }
  return page.answer.c_str();
}

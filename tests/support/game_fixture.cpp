#include "support/game_fixture.h"

#include "flow/GameManager.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "ui/Pop_GradeChange.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupGetSkin.h"

namespace testing_support {

GameFixture::GameFixture(uint64_t seed) : resources(BRAWLER_ASSETS_DIR), scene(seed), scope(&scene) {
  fake.appEvents.autoInit = true;  // the social SDK starts as soon as it is asked
  scene.SetServices(fake.get());
  fake.audio.SetClock([this] { return scene.time().realtimeSinceStartup; });
  scene.SetResources(&resources);
  physics.Attach(scene);
}

GameFixture::~GameFixture() = default;

void GameFixture::Build() {
  root = scene.Instantiate("Scenes/Game");
  ASSERT_NE(root, nullptr) << resources.lastError();
}

void GameFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) scene.Frame(kFrame);
}

void GameFixture::Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

bool GameFixture::RunUntil(const std::function<bool()>& done, float limit) {
  const double end = scene.time().realtimeSinceStartup + limit;
  while (!done()) {
    if (scene.time().realtimeSinceStartup > end) return false;
    scene.Frame(kFrame);
  }
  return true;
}

namespace {
bool On(const plat::GameObject* o) { return o && o->activeInHierarchy(); }

// The button a player taps next on the popups after a result, if one is showing.
plat::GameObject* ResultPopupButton() {
  auto* uim = ui::UIManager::instance();
  if (ui::UIPlay* hud = uim->Play())
    if (ui::Pop_GradeChange* pop = hud->pop_gradeChange.get(); pop && On(pop->buttonNext.get()))
      return pop->buttonNext.get();
  if (plat::GameObject* popup = uim->Popup_GetSkin.get(); On(popup))
    if (auto* getSkin = popup->GetComponent<ui::UI_PopupGetSkin>())
      for (plat::GameObject* b : {getSkin->buttonSkip.get(), getSkin->buttonNext.get()})
        if (On(b)) return b;
  return nullptr;
}
}  // namespace

bool GameFixture::RunPassingResultPopups(const std::function<bool()>& done, float limit) {
  const double end = scene.time().realtimeSinceStartup + limit;
  while (!done()) {
    if (scene.time().realtimeSinceStartup > end) return false;
    if (plat::GameObject* button = ResultPopupButton()) {
      const glm::vec2 c = button->GetComponent<plat::RectTransform>()->WorldRect().center();
      plat::InputQueue& q = plat::EventSystem::Get(scene)->queue();
      q.PointerDown(8, c);
      q.PointerUp(8, c);
    }
    scene.Frame(kFrame);
  }
  return true;
}

void GameFixture::StartToLobby() {
  Build();
  ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10)) << "the lobby never showed";
}

}  // namespace testing_support

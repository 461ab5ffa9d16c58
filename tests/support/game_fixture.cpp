#include "support/game_fixture.h"

#include "flow/GameManager.h"
#include "ui/UIManager.h"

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

void GameFixture::StartToLobby() {
  Build();
  ASSERT_TRUE(RunUntil([] { return ui::UIManager::instance()->lobbyShown; }, 10)) << "the lobby never showed";
}

}  // namespace testing_support

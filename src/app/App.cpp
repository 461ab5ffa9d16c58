#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Components.h"
#include "core/game_scene.h"
#include "core/GameConfig.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/PlayModeDefault.h"
#include "match/GamePlayManager.h"
#include "platform/scene/camera.h"
#include "platform/desktop/data_folder.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/services/local_services.h"
#include "platform/scene/log.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/services/wall_clock.h"
#include "platform/desktop/window.h"
#include "ui/UIManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// What the command line asks of one run: start a mode once the lobby is up; with autoplay let
// computer control steer the human fighter, print the ranking and the reward when the match is
// decided and leave the result the way a player does (the next button); after the given game
// time leave a running match the way the pause menu's home button does; then quit.
class RunScript {
 public:
  static constexpr double kAutoplayLimit = 600;
  RunScript(const Options& o, plat::Scene& scene) : o_(o), scene_(scene) {}

  void AfterFrame() {
    auto* gm = flow::GameManager::instance();
    if (!gm) return;
    auto* uim = ui::UIManager::instance();
    auto* play = match::GamePlayManager::instance();
    if (o_.mode && !modeStarted_ && gm->startupFinished() && uim->lobbyShown) {
      modeStarted_ = true;
      gm->StartGame(*o_.mode);
      if (o_.autoplay)
        if (auto* me = play->GetPlayerMy()) me->SetAI();
    }
    if (!o_.popup.empty() && !popupOpened_ && gm->startupFinished() && uim->lobbyShown) {
      popupOpened_ = true;
      if (o_.popup == "tournament") uim->OnOpenPopupTournament();
      else if (o_.popup == "settings") uim->OnOpenPopupSetting();
      else if (o_.popup == "rate") uim->OpenRatePopup();
    }
    if (modeStarted_ && o_.autoplay && !resultLeft_ && uim->Play() && uim->Play()->resultShown) {
      if (resultAt_ < 0) resultAt_ = scene_.time().time;
      // The others fight on after the human is out: wait until the match is decided.
      auto* mode = dynamic_cast<match::PlayModeDefault*>(play->GetCurrentPlayMode());
      const bool decided = !mode || mode->playerDic.size() <= 1 || scene_.time().time > resultAt_ + 60;
      if (decided) {
        if (mode) PrintResult(*mode);
        resultLeft_ = true;
        // A stage result is left for the lobby, as its home button does: the next button would
        // start another stage instead of leaving.
        if (gm->GetCurrentGameMode() == core::GameMode::stage) play->EndGame();
        else play->OnNext();
        if (o_.seconds < 0) leaving_ = true;
      }
    }
    // An autoplayed match that is never decided is left after kAutoplayLimit seconds.
    const double stopAt = o_.seconds >= 0 ? o_.seconds : (o_.autoplay && modeStarted_ ? kAutoplayLimit : -1);
    if (stopAt >= 0 && !leaving_ && scene_.time().time >= stopAt) {
      if (o_.seconds < 0) plat::Warn("the match was not decided in {} s of game time", kAutoplayLimit);
      leaving_ = true;
      if (modeStarted_ && !uim->lobbyShown) {
        plat::Info("leaving the match");
        play->EndGame();
      }
    }
    const double limit = (stopAt >= 0 ? stopAt : scene_.time().time) + 10;
    if (leaving_ && (uim->lobbyShown || !gm->startupFinished() || scene_.time().time >= limit))
      scene_.RequestQuit();
  }

 private:
  static void PrintResult(const match::PlayModeDefault& mode) {
    // Best first: the survivor, then the fallen from the last one out to the first.
    std::vector<const fighters::Player*> order;
    for (auto& [index, p] : mode.playerDic) order.push_back(p);
    for (auto it = mode.playerDieList.rbegin(); it != mode.playerDieList.rend(); ++it)
      if (std::find(order.begin(), order.end(), *it) == order.end()) order.push_back(*it);
    std::printf("final ranking (%d fighters)\n", mode.totalPlayerNum);
    std::printf("%4s  %-20s %5s %10s\n", "rank", "name", "grade", "knock-outs");
    int rank = 1;
    for (const auto* p : order) {
      const auto& info = p->GetPlayerInfo();
      std::printf("%4d  %-20s %5d %10d%s\n", rank++, info.userName.c_str(), info.grade, p->attackCount,
                  p->playerIndex == 1 ? "  (you)" : "");
    }
    const auto& rewards = core::GameConfig::instance()->GameResultReward;
    const int r = mode.gameResult.myRank;
    const int gold = r >= 1 && r <= static_cast<int>(rewards.size()) ? rewards[r - 1].gold : 0;
    auto* user = data::UserDataManager::instance();
    std::printf("your rank: %d; reward: +%d exp, +%d gold; profile: grade %d, exp %d, gold %d, games %d\n", r,
                mode.gameResult.addExp, gold, user->GetGrade(), user->GetExp(), user->GetGold(),
                user->GetGameCount());
    std::fflush(stdout);
  }

  const Options& o_;
  plat::Scene& scene_;
  bool modeStarted_ = false;
  bool popupOpened_ = false;
  bool leaving_ = false;
  bool resultLeft_ = false;
  double resultAt_ = -1;
};

}  // namespace

int Run(const Options& o) {
  RegisterComponents();
  const fs::path assets = o.assetsDir.empty() ? fs::path(BRAWLER_ASSETS_DIR) : fs::path(o.assetsDir);
  if (!fs::is_directory(assets)) {
    plat::Error("the game data folder {} is missing", assets.string());
    return 2;
  }
  const fs::path data = o.dataDir.empty() ? plat::UserDataFolder() : fs::path(o.dataDir);
  std::string error;
  auto store = plat::SqliteSettingsStore::Open(data, &error);
  if (!store) {
    plat::Error("the settings store could not be opened: {}", error);
    return 2;
  }

  plat::SystemWallClock clock;
  plat::LocalServicesOptions serviceOptions;
  serviceOptions.adverts = plat::HouseAdvertConfig::FromSettings(*store);
  plat::LocalServices local(*store, clock, data, serviceOptions);

  plat::Resources resources(assets);
  plat::PhysicsWorld physics;  // declared before the scene: it must outlive it
  plat::Scene scene(o.seed);
  scene.SetServices(&local.services());
  scene.SetResources(&resources);
  core::GameSceneScope scope(&scene);
  physics.Attach(scene);

  std::unique_ptr<plat::Window> window;
  if (!o.headless) {
    if (!plat::HasDisplay()) {
      plat::Info("no display: running headless");
    } else {
      window = plat::Window::Open("Brawler", 1280, 720, &error);
      if (!window) plat::Warn("{}; running headless", error);
    }
  }
  if (!window) plat::Info("headless run, seed {}", o.seed);
  const std::unique_ptr<plat::AudioDevice> audio = plat::OpenAudioOutput(window != nullptr);
  local.services().audio = audio.get();
  const bool screenshot = !o.screenshotPath.empty();
  if (screenshot && !window) {
    plat::Error("a screenshot needs a window: no display could be opened");
    return 2;
  }
  std::unique_ptr<plat::Renderer> renderer;
  if (window) {
    renderer = plat::Renderer::Create(*window, &error);
    if (renderer) scene.SetDrawer(renderer.get());
    else if (screenshot) {
      plat::Error("nothing can be drawn: {}", error);
      return 2;
    } else {
      plat::Warn("nothing will be drawn: {}", error);
    }
  }

  if (!scene.Instantiate("Scenes/Game")) {
    plat::Error("the game scene could not be built: {}", resources.lastError());
    return 2;
  }

  RunScript script(o, scene);
  bool shotWritten = false;
  if (window) window->onBackKey = [] { ui::UIManager::instance()->GoToBack(); };
  while (!scene.quitRequested()) {
    if (window) {
      if (!window->PumpEvents(scene)) break;
      // A screenshot run takes fixed steps as fast as it can draw them.
      const double dt = screenshot ? 1.0 / 60.0 : window->PaceFrame(scene.time().targetFrameRate);
      if (!renderer) {
        auto* cam = scene.FindObjectOfType<plat::Camera>();
        window->Clear(cam ? cam->backgroundColor : glm::vec4(0.2f, 0.45f, 0.75f, 1));
      }
      scene.Frame(static_cast<float>(dt));  // draws the frame at its end
      if (screenshot && scene.time().time + 1e-9 >= o.screenshotAt) {
        // The back buffer still holds the frame just drawn.
        shotWritten = plat::render::SaveScreenshot(o.screenshotPath, window->drawableSize(), &error);
        if (shotWritten) plat::Info("screenshot of game time {:.3f} s written to {}", scene.time().time, o.screenshotPath);
        else plat::Error("{}", error);
        break;
      }
      if (screenshot && scene.time().realtimeSinceStartup > o.screenshotAt + 60) {
        plat::Error("game time stood still: no screenshot at {} s", o.screenshotAt);
        break;
      }
      window->Present();
    } else {
      scene.Frame(1.0f / 60.0f);  // headless: fixed frames, as fast as the machine allows
    }
    script.AfterFrame();
  }
  auto* gm = flow::GameManager::instance();
  const std::string startupError = gm ? gm->startupError() : std::string();
  scene.SendApplicationQuit();
  if (!startupError.empty()) {
    std::fprintf(stderr, "start-up stopped: %s\n", startupError.c_str());
    if (window) plat::ShowErrorDialog("Brawler cannot start", startupError, window.get());
    return 1;
  }
  if (screenshot && !shotWritten) return 1;
  return 0;
}

}  // namespace app

#include "app/App.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Components.h"
#include "app/FrameDriver.h"
#include "app/GameSceneBuild.h"
#include "app/HouseAdverts.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "core/GameConfig.h"
#include "core/game_scene.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "platform/desktop/data_folder.h"
#include "platform/desktop/frame_loop.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/window.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/local_services.h"
#include "platform/services/services.h"
#include "platform/store/data_folder_lock.h"
#include "platform/store/memory_settings_store.h"
#include "platform/store/sqlite_settings_store.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#if BRAWLER_ONLINE
#include "app/OnlineRun.h"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// What the command line asks of one run: start a mode once the lobby is up (refused when the
// profile's grade has not unlocked it, unless all modes are unlocked); with autoplay let computer
// control steer the human fighter, print the ranking and the reward when the match is decided and
// leave the result the way a player does (the next button); after the given game time leave a
// running match the way the pause menu's home button does; then quit.
class CommandLineRun {
 public:
  static constexpr double kAutoplayLimit = 600;
  CommandLineRun(const Options& o, plat::Scene& scene) : o_(o), scene_(scene) {}

  // Non-zero when the run could not do what was asked.
  int exitCode() const { return exitCode_; }

  void AfterFrame() {
    auto* gm = flow::GameManager::instance();
    if (!gm) return;
    auto* uim = ui::UIManager::instance();
    auto* play = match::GamePlayManager::instance();
    if (o_.checkOnly) {
      if (gm->startupFinished()) {
        std::printf("every table and template is sound\n");
        scene_.RequestQuit();
      }
      return;
    }
    if (o_.mode && !modeStarted_ && gm->startupFinished() && uim->lobbyShown) {
      modeStarted_ = true;
      if (!ModeUnlocked(*o_.mode)) return;
      if (o_.humans >= 2) {
        const core::PartyKind kind = *o_.mode == core::GameMode::teamSurvival ? core::PartyKind::coop
                                     : o_.humansOnly                          ? core::PartyKind::humansOnly
                                                                              : core::PartyKind::withComputers;
        core::Party party = core::Party::Default(o_.humans, kind);
        party.autoplay = o_.autoplay;
        play->SetParty(std::move(party));
      }
      gm->StartGame(*o_.mode);
      if (o_.autoplay)
        if (auto* me = play->GetPlayerMy()) me->SetAI();
    }
    if (!o_.popup.empty() && !popupOpened_ && gm->startupFinished() && uim->lobbyShown) {
      popupOpened_ = true;
      if (o_.popup == "tournament") uim->OnOpenPopupTournament();
      else if (o_.popup == "settings") uim->OnOpenPopupSetting();
      else if (o_.popup == "rate") uim->OpenRatePopup();
      else if (o_.popup == "skin") uim->OnOpenPopupSkin();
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
  // A mode the profile's grade has not unlocked is refused, as the lobby's entry refuses it.
  bool ModeUnlocked(core::GameMode mode) {
    const int need = ui::UIMain::UnlockGrade(mode);
    const int grade = data::UserDataManager::instance()->GetGrade();
    if (o_.unlockAll || grade >= need) return true;
    std::fprintf(stderr, "the %s mode unlocks at grade %d and this profile is grade %d; --unlock-all plays it anyway\n",
                 std::string(core::GameModeName(mode)).c_str(), need, grade);
    exitCode_ = 1;
    scene_.RequestQuit();
    return false;
  }

  static void PrintResult(const match::PlayModeDefault& mode) {
    // Best first: the survivor (the human, when it won), then the fallen from the last one out
    // to the first.
    // (A last one standing whose rank came after the result was shown is on neither list: it is
    // the fighter of the match that never went out.)
    std::vector<const fighters::Player*> order;
    for (auto& [index, p] : mode.playerDic) order.push_back(p);
    if (mode.myRank == 1)
      if (const fighters::Player* me = match::GamePlayManager::instance()->GetPlayerMy(); me && order.empty())
        order.push_back(me);
    if (order.empty())
      for (const fighters::Player* p : match::GamePlayManager::instance()->playerActiveList)
        if (std::find(mode.playerDieList.begin(), mode.playerDieList.end(), p) == mode.playerDieList.end())
          order.push_back(p);
    for (auto it = mode.playerDieList.rbegin(); it != mode.playerDieList.rend(); ++it)
      if (std::find(order.begin(), order.end(), *it) == order.end()) order.push_back(*it);
    std::printf("final ranking (%d fighters)\n", mode.totalPlayerNum);
    std::printf("%4s  %-20s %5s %10s\n", "rank", "name", "grade", "knock-outs");
    int rank = 1;
    for (const auto* p : order) {
      const auto& info = p->GetPlayerInfo();
      const std::string who = p->humanNumber > 0    ? "  (player " + std::to_string(p->humanNumber) + ")"
                              : p->playerIndex == 1 ? std::string("  (you)")
                                                    : std::string();
      std::printf("%4d  %-20s %5d %10d%s\n", rank++, info.userName.c_str(), info.grade, p->attackCount, who.c_str());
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
  int exitCode_ = 0;
};

// The window and its renderer, or nothing (headless) when none is wanted or none can be opened.
// A screenshot run that cannot draw fails: *failed is set.
std::unique_ptr<FrameDriver> OpenDriver(const Options& o, plat::Scene& scene, bool* failed) {
  std::string error;
  std::unique_ptr<plat::Window> window;
  if (!o.headless) {
    if (!plat::HasDisplay()) {
      plat::Info("no display: running headless");
    } else {
      window = plat::Window::Open("Brawler", o.windowWidth, o.windowHeight, &error);
      if (!window) plat::Warn("{}; running headless", error);
    }
  }
  const bool screenshot = !o.screenshotPath.empty();
  if (!window) {
    plat::Info("headless run, seed {}", o.seed);
    if (screenshot) {
      plat::Error("a screenshot needs a window: no display could be opened");
      *failed = true;
    }
    return std::make_unique<HeadlessDriver>();
  }
  std::unique_ptr<plat::Renderer> renderer = plat::Renderer::Create(*window, &error);
  if (renderer) {
    scene.SetDrawer(renderer.get());
  } else if (screenshot) {
    plat::Error("nothing can be drawn: {}", error);
    *failed = true;
  } else {
    plat::Warn("nothing will be drawn: {}", error);
  }
  // The back key (Escape) reaches the screens through the input queue, which the screen manager
  // reads each frame; the window's own callback stays unset so one press is one step back.
  return std::make_unique<WindowDriver>(std::move(window), std::move(renderer), o.screenshotPath, o.screenshotAt);
}

constexpr const char* kThrowawayNotice =
    "This game runs on a throwaway profile: nothing you win now is kept when it closes.";
constexpr const char* kUnusableFolderNotice =
    "Your progress cannot be kept: the game's save folder cannot be used. You can play, but nothing you win "
    "now is kept when the game closes";
constexpr const char* kDamagedStoreNotice =
    "Your save file was damaged, so a new one has been started. The damaged file has been kept so that it "
    "can be recovered";

// A folder of its own for a throwaway run's files, removed when the run ends.
struct ThrowawayFolder {
  fs::path path = fs::temp_directory_path() / ("brawler-throwaway-" + std::to_string(::getpid()));
  ThrowawayFolder() {
    std::error_code ec;
    fs::create_directories(path, ec);
  }
  ~ThrowawayFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A start that cannot go on: said on stderr and, for a windowed game, in a message over the
// game's window that the player reads and dismisses.
int StartFailed(const Options& o, const std::string& message, int code) {
  std::fprintf(stderr, "Brawler cannot start: %s\n", message.c_str());
  if (o.headless || o.checkOnly || !plat::HasDisplay()) return code;
  std::string error;
  std::unique_ptr<plat::Window> window = plat::Window::Open("Brawler", o.windowWidth, o.windowHeight, &error);
  plat::ShowErrorDialog("Brawler cannot start", message, window.get());
  return code;
}

}  // namespace

std::string AssetsFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = (exe.parent_path() / BRAWLER_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return BRAWLER_ASSETS_DIR;
}

int Run(const Options& given) {
  RegisterComponents();
  Options o = given;
  // A plain start on a machine without a display shows one match instead of an empty lobby.
  const bool demo = o.plainStart && !plat::HasDisplay();
  if (demo) {
    std::printf("no display: playing one computer-controlled normal match (nothing is saved)\n");
    std::fflush(stdout);
    o.headless = o.autoplay = true;
    o.mode = core::GameMode::normal;
  }
  if (o.checkOnly) o.headless = true;
  const fs::path assets = AssetsFolder(o.assetsDir);
  if (!fs::is_directory(assets)) {
    plat::Error("the game data folder {} is missing", assets.string());
    return 2;
  }
  plat::Info("shipped data from {}", assets.string());
  std::optional<Script> script;
  std::string error;
  if (!o.scriptPath.empty() && !(script = LoadScript(o.scriptPath, &error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  fs::path data = o.dataDir.empty() ? plat::UserDataFolder() : fs::path(o.dataDir);
  // A check, a demonstration or a throwaway run keeps its profile in memory: the player's own
  // stays untouched.
  std::unique_ptr<plat::SettingsStore> store;
  std::unique_ptr<plat::DataFolderLock> folderLock;
  std::optional<ThrowawayFolder> throwaway;
  std::string storeNotice;
  if (o.checkOnly || demo) {
    store = std::make_unique<plat::MemorySettingsStore>();
  } else if (o.throwawayProfile) {
    store = std::make_unique<plat::MemorySettingsStore>();
    data = throwaway.emplace().path;  // its events log too goes where nothing is kept
    storeNotice = kThrowawayNotice;
  } else {
    // Why the data folder cannot keep the player's progress, when it cannot.
    std::string unusable;
    std::error_code ec;
    if (data.empty()) unusable = "no folder can be had to keep it in";
    else if (fs::create_directories(data, ec); ec)
      unusable = "the data folder " + data.string() + " cannot be made (" + ec.message() + ")";
    plat::DataFolderLock::Outcome held = plat::DataFolderLock::Outcome::Failed;
    // One game per data folder: a second would write over the first one's saves.
    if (unusable.empty()) folderLock = plat::DataFolderLock::Take(data, &held, &error);
    if (held == plat::DataFolderLock::Outcome::HeldElsewhere)
      return StartFailed(o,
                         "Brawler is already running with the data folder " + data.string() +
                             ". Close it first, or start this copy with --throwaway-profile to play on a profile "
                             "that is not kept.",
                         3);
    if (unusable.empty() && held == plat::DataFolderLock::Outcome::Failed)
      unusable = "the data folder " + data.string() + " cannot be written (" + error + ")";
    fs::path setAside;
    if (unusable.empty() && !(store = plat::SqliteSettingsStore::Open(data, &error, &setAside)))
      unusable = "the save file cannot be opened (" + error + ")";
    if (!setAside.empty()) storeNotice = std::string(kDamagedStoreNotice) + " (" + setAside.filename().string() + ")";
    if (!unusable.empty()) {
      // A script or a headless run stops; a player at the window is told there and may play on a
      // profile that nothing keeps.
      if (o.headless || !plat::HasDisplay()) return StartFailed(o, "your progress cannot be kept: " + unusable, 2);
      plat::Error("your progress cannot be kept: {}; playing on a throwaway profile", unusable);
      store = std::make_unique<plat::MemorySettingsStore>();
      data = throwaway.emplace().path;
      storeNotice = std::string(kUnusableFolderNotice) + " (" + unusable + ")";
    }
  }

  ScriptClock clock;
  plat::LocalServicesOptions serviceOptions;
  serviceOptions.adverts = plat::HouseAdvertConfig::FromSettings(*store);
  plat::LocalServices local(*store, clock, data, serviceOptions);

  plat::Resources resources(assets);
  resources.ReadAhead({"Prefabs", "Scenes"}, "Scenes/Game");  // parsed while the window opens and the scene gets ready
  plat::PhysicsWorld physics;  // declared before the scene: it must outlive it
  plat::Scene scene(o.seed);
  scene.SetServices(&local.services());
  scene.SetResources(&resources);
  core::GameSceneScope scope(&scene);
  physics.Attach(scene);
  // A script or a state dump reads what the screen shows (labels over fighters included), so a
  // headless run with one works it out every frame as a window does.
  scene.SetWatched(script.has_value() || !o.dumpStatePath.empty());

  bool driverFailed = false;
  std::unique_ptr<FrameDriver> driver = OpenDriver(o, scene, &driverFailed);
  if (driverFailed) return 2;
  std::unique_ptr<plat::AudioDevice> audio = plat::OpenAudioOutput(driver->window() != nullptr);
  local.services().audio = audio.get();

  if (std::string why; !BuildGameScene(scene, &why)) {
    // Broken templates, or a game scene that does not hold the managers the game builds, are
    // start-up faults like any other: each one is named.
    std::vector<std::string> faults = resources.CheckAllTemplates({"Prefabs", "Scenes"});
    if (faults.empty()) faults.push_back(why);
    std::string all;
    for (const std::string& fault : faults) {
      std::fprintf(stderr, "start-up stopped: %s\n", fault.c_str());
      all += (all.empty() ? "" : "\n") + fault;
    }
    if (driver->window()) plat::ShowErrorDialog("Brawler cannot start", all, driver->window());
    return 1;
  }

  // What start-up had to do with the store is told with the profile's own notices.
  if (!storeNotice.empty()) data::UserDataManager::instance()->AddNotice(storeNotice);

  // In a window the house adverts are drawn and answered by the player; headless they answer
  // from the settings or a script.
  if (driver->window()) BindHouseAdverts(local.adverts, scene);
  AdvertPreview advertPreview(o.showAdvert);
  CommandLineRun run(o, scene);
#if BRAWLER_ONLINE
  std::optional<OnlineRun> online;
  online.emplace(o, scene);
#endif
  std::optional<ScriptPlayer> player;
  if (script) player.emplace(std::move(*script), scene, &clock, &local.adverts);
  plat::ShareWithPage(scene, [&] { return DumpState(scene).dump(); });
  plat::RunFrames([&] {
    if (scene.quitRequested()) return false;
    const std::optional<float> dt = driver->BeginFrame(scene);
    if (!dt) return false;
    if (player) {
      player->BeforeFrame(*dt);
      if (player->finished()) scene.RequestQuit();
    }
    scene.Frame(*dt);
    if (!driver->EndFrame(scene)) return false;
    run.AfterFrame();
#if BRAWLER_ONLINE
    if (online) online->AfterFrame();
#endif
    advertPreview.AfterFrame();
    return true;
  });
  const int code = [&] {
    // A dump that cannot be written fails the run, as the script's dump step does.
    bool dumpFailed = false;
    if (!o.dumpStatePath.empty()) {
      if (WriteStateDump(scene, o.dumpStatePath, &error)) {
        plat::Info("state written to {}", o.dumpStatePath);
      } else {
        std::fprintf(stderr, "%s\n", error.c_str());
        dumpFailed = true;
      }
    }
    auto* gm = flow::GameManager::instance();
    const std::string startupError = gm ? gm->startupError() : std::string();
    scene.SendApplicationQuit();
    if (!startupError.empty()) {
      for (const std::string& fault : gm->startupFaults())
        std::fprintf(stderr, "start-up stopped: %s\n", fault.c_str());
      if (driver->window()) plat::ShowErrorDialog("Brawler cannot start", startupError, driver->window());
      return 1;
    }
    if (player && player->failed()) {
      std::fprintf(stderr, "script stopped: %s\n", player->error().c_str());
      return 1;
    }
    if (player && player->finished() && !o.screenshotPath.empty() && !driver->succeeded()) {
      std::fprintf(stderr, "the script ended at game time %.2f s, before --at-seconds %.2f: no screenshot written\n",
                   scene.time().time, o.screenshotAt);
      return 1;
    }
    if (!driver->succeeded() || dumpFailed) return 1;
#if BRAWLER_ONLINE
    if (online && online->exitCode()) return online->exitCode();
#endif
    return run.exitCode();
  }();
  // What must outlast the process is finished here; the rest is left to the system, which takes it
  // back faster than freeing it piece by piece (a leak-checking build still tears down).
  if (plat::CanLeaveWithoutTeardown()) {
    local.services().audio = nullptr;
    audio.reset();  // the sound device stops and lets its output go
    store.reset();  // closes the save file
    folderLock.reset();
    throwaway.reset();  // removes its folder
    plat::LeaveProcess(code);
  }
  return code;
}

}  // namespace app

// The cost of one frame of a running match (physics, fighters, computer control, play mode) and
// the heap allocations a frame makes once the match runs. Headless, seeded, on one core.
//
//   build/frame_bench                       # both cases
//   build/frame_bench --benchmark_filter=30 # the stress case only
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/Components.h"
#include "core/game_scene.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/GamePlayManager.h"
#include "match/PlayModeDefault.h"
#include "platform/services/local_services.h"
#include "platform/scene/log.h"
#include "platform/store/memory_settings_store.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/services/wall_clock.h"
#include "ui/UIManager.h"

// Every heap allocation of the program is counted.
static std::atomic<uint64_t> g_allocations{0};
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One game, headless, with everything a match needs.
class Game {
 public:
  explicit Game(int fighters)
      : data_(std::filesystem::temp_directory_path() / "brawler_bench"),
        local_(store_, clock_, data_),
        resources_(BRAWLER_ASSETS_DIR),
        scene_(42),
        scope_(&scene_),
        fighters_(fighters) {
    scene_.SetServices(&local_.services());
    scene_.SetResources(&resources_);
    physics_.Attach(scene_);
    app::RegisterComponents();
    scene_.Instantiate("Scenes/Game");
    while (!ui::UIManager::instance()->lobbyShown) scene_.Frame(kFrame);
    StartMatch();
  }

  void StartMatch() {
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    auto* play = match::GamePlayManager::instance();
    play->GetPlayerMy()->SetAI();
    // The stress case: more computer fighters than a stage has start places, in a ring.
    auto* mode = static_cast<match::PlayModeDefault*>(play->GetCurrentPlayMode());
    for (int k = static_cast<int>(play->playerActiveList.size()); k < fighters_; ++k) {
      plat::GameObject* o = play->AllocEnemy();
      o->SetActive(true);
      auto* p = o->GetComponent<fighters::Player>();
      const float a = 6.2832f * k / fighters_;
      match::PlayerInfo info{1, "Stress", 1, 1};
      p->Init(k + 1, info, {4.5f * std::cos(a), 1, 4.5f * std::sin(a)});
      p->ResetPlayer();
      p->Ready(true);
      p->SetAI();
      p->team = k;
      mode->allocPlayerList.push_back(p);
      mode->playerDic[k + 1] = p;
      play->AddPlayer(p);
    }
    mode->totalPlayerNum = static_cast<int>(mode->playerDic.size());
    for (int i = 0; i < 30; ++i) scene_.Frame(kFrame);  // past the first frames of a match
  }

  // A match that is decided is left and a new one started (outside the measured frames).
  bool NeedsRestart() const { return !match::GamePlayManager::instance()->IsGameStart(); }
  void Restart() {
    match::GamePlayManager::instance()->EndGame();
    scene_.Frame(kFrame);
    StartMatch();
  }
  void Frame() { scene_.Frame(kFrame); }

 private:
  std::filesystem::path data_;
  plat::MemorySettingsStore store_;
  plat::FixedWallClock clock_;
  plat::LocalServices local_;
  plat::Resources resources_;
  plat::PhysicsWorld physics_;
  plat::Scene scene_;
  core::GameSceneScope scope_;
  int fighters_;
};

void MatchFrame(benchmark::State& state) {
  plat::SetLogLevel("off");
  Game game(static_cast<int>(state.range(0)));
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    if (game.NeedsRestart()) {
      state.PauseTiming();
      game.Restart();
      state.ResumeTiming();
    }
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    game.Frame();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}

BENCHMARK(MatchFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

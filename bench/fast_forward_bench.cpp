// How much faster than real time a headless run plays: seeded whole matches of each mode, from
// the lobby to the result, computer control steering every fighter, in fixed 1/60 s frames.
// Prints game seconds per wall second for each mode and over all of them.
//
//   build/fast_forward_bench            # three seeds of each mode
//   build/fast_forward_bench --seeds 5
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_game.h"
#include "platform/scene/log.h"

namespace {

struct Match {
  double gameSeconds = 0, wallSeconds = 0;
  bool decided = false;
};

// One match of the mode; the clock runs over its frames only (not the start-up to the lobby).
Match Play(core::GameMode mode, uint64_t seed) {
  bench::Engine engine(seed);
  engine.StartToLobby();
  plat::Scene& scene = engine.scene();
  flow::GameManager::instance()->StartGame(mode);
  if (auto* me = match::GamePlayManager::instance()->GetPlayerMy()) me->SetAI();
  auto* hud = ui::UIManager::instance()->Play();
  const double start = scene.time().time;
  const auto t0 = std::chrono::steady_clock::now();
  Match m;
  while (scene.time().time - start < 300) {
    scene.Frame(bench::kFrame);
    if (hud && hud->resultShown) {
      m.decided = true;
      break;
    }
  }
  m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  m.gameSeconds = scene.time().time - start;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 3;
  if (argc == 3 && !std::strcmp(argv[1], "--seeds")) seeds = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--seeds N]\n", argv[0]);
    return 2;
  }
  plat::SetLogLevel("off");
  const core::GameMode modes[] = {core::GameMode::normal, core::GameMode::tournament, core::GameMode::stage,
                                  core::GameMode::towerDefence, core::GameMode::teamSurvival};
  std::printf("%-13s %8s %12s %12s %14s\n", "mode", "matches", "game s", "wall s", "x real time");
  double allGame = 0, allWall = 0;
  for (core::GameMode mode : modes) {
    double game = 0, wall = 0;
    int undecided = 0;
    for (int s = 1; s <= seeds; ++s) {
      const Match m = Play(mode, static_cast<uint64_t>(s));
      game += m.gameSeconds;
      wall += m.wallSeconds;
      undecided += !m.decided;
    }
    allGame += game;
    allWall += wall;
    std::printf("%-13s %8d %12.1f %12.3f %13.0fx%s\n", std::string(core::GameModeName(mode)).c_str(), seeds, game, wall, game / wall,
                undecided ? "  (some matches not decided in 300 s)" : "");
  }
  std::printf("%-13s %8d %12.1f %12.3f %13.0fx\n", "all", seeds * 5, allGame, allWall, allGame / allWall);
  if (allGame / allWall < 300)
    std::printf("under 300x: a match frame of 10 fighters costs about %.0f us (see frame_bench for where it goes)\n",
                1e6 * allWall / (allGame * 60));
  return 0;
}

// How much faster than real time a headless run plays: seeded whole matches of each mode, from
// the lobby to the result, computer control steering every fighter, in fixed 1/60 s frames.
// Prints game seconds per wall second for each mode and over all of them, the heap allocations
// per match frame (every malloc-family call, C++ `new` and Bullet's own included, in the frames
// between a match's start and its end, the frames that start or end it left out), and for a
// mode under 300x its frame cost and how much of it is Bullet's own step.
//
//   build/fast_forward_bench            # three seeds of each mode
//   build/fast_forward_bench --seeds 5
//   build/fast_forward_bench --where stage   # also where that mode's match frames allocate
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "alloc_count.h"
#include "alloc_sites.h"
#include "bench_game.h"
#include "platform/scene/log.h"

namespace {

struct Match {
  double gameSeconds = 0, wallSeconds = 0, bulletSeconds = 0;
  int frames = 0;
  int matchFrames = 0;        // frames inside a match (started before and after)
  uint64_t allocations = 0;   // made in those frames
  bool decided = false;
};

// One match of the mode; the clock runs over its frames only (not the start-up to the lobby).
Match Play(core::GameMode mode, uint64_t seed, bool where) {
  bench::Engine engine(seed);
  engine.StartToLobby();
  plat::Scene& scene = engine.scene();
  flow::GameManager::instance()->StartGame(mode);
  if (auto* me = match::GamePlayManager::instance()->GetPlayerMy()) me->SetAI();
  auto* hud = ui::UIManager::instance()->Play();
  const double start = scene.time().time;
  const double bulletBefore = engine.physics().bulletSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  Match m;
  auto* play = match::GamePlayManager::instance();
  while (scene.time().time - start < 300) {
    const bool inMatch = play->IsGameStart();
    const uint64_t before = bench::Allocations();
    const int sitesBefore = bench::g_siteCount;
    if (where && inMatch) bench::g_onAllocation = bench::RecordSite;
    scene.Frame(bench::kFrame);
    bench::g_onAllocation = nullptr;
    ++m.frames;
    if (inMatch && play->IsGameStart() && !(hud && hud->resultShown)) {
      ++m.matchFrames;
      m.allocations += bench::Allocations() - before;
    } else if (where) {
      bench::ForgetSitesSince(sitesBefore);  // the frame that ended the match is not counted
    }
    if (hud && hud->resultShown) {
      m.decided = true;
      break;
    }
  }
  m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  m.gameSeconds = scene.time().time - start;
  m.bulletSeconds = engine.physics().bulletSeconds() - bulletBefore;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 3;
  const char* whereMode = nullptr;  // --where: that mode only, with its allocation sites
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) {
      seeds = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--where") && i + 1 < argc) {
      whereMode = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--seeds N] [--where MODE]\n", argv[0]);
      return 2;
    }
  }
  plat::SetLogLevel("off");
  const core::GameMode modes[] = {core::GameMode::normal, core::GameMode::tournament, core::GameMode::stage,
                                  core::GameMode::towerDefence, core::GameMode::teamSurvival};
  std::printf("%-13s %8s %12s %12s %14s %14s\n", "mode", "matches", "game s", "wall s", "x real time", "allocs/frame");
  double allGame = 0, allWall = 0;
  std::string under;  // what is left in the modes under 300x
  for (core::GameMode mode : modes) {
    const std::string name(core::GameModeName(mode));
    const bool where = whereMode && name == whereMode;
    if (whereMode && !where) continue;
    double game = 0, wall = 0, bullet = 0;
    int undecided = 0, frames = 0, matchFrames = 0;
    uint64_t allocations = 0;
    for (int s = 1; s <= seeds; ++s) {
      const Match m = Play(mode, static_cast<uint64_t>(s), where);
      game += m.gameSeconds;
      wall += m.wallSeconds;
      bullet += m.bulletSeconds;
      frames += m.frames;
      matchFrames += m.matchFrames;
      allocations += m.allocations;
      undecided += !m.decided;
    }
    allGame += game;
    allWall += wall;
    std::printf("%-13s %8d %12.1f %12.3f %13.0fx %14.3f%s\n", name.c_str(), seeds, game, wall, game / wall,
                matchFrames ? static_cast<double>(allocations) / matchFrames : 0.0,
                undecided ? "  (some matches not decided in 300 s)" : "");
    if (where && matchFrames > 0) bench::PrintSites(matchFrames);
    if (game / wall < 300 && frames > 0) {
      char line[256];
      std::snprintf(line, sizeof line,
                    "  %s: a frame costs %.0f us (300x needs %.0f us), of it Bullet's own step %.0f us: "
                    "without the game's share it would play %.0fx\n",
                    name.c_str(), 1e6 * wall / frames, 1e6 * game / frames / 300, 1e6 * bullet / frames,
                    bullet > 0 ? game / bullet : 0.0);
      under += line;
    }
  }
  std::printf("%-13s %8d %12.1f %12.3f %13.0fx\n", "all", seeds * 5, allGame, allWall, allGame / allWall);
  if (!under.empty())
    std::printf("under 300x (frame_bench --where and perf show the game's share):\n%s", under.c_str());
  return 0;
}

// Start-up to a lobby ready to play, inside the process: the engine and the services made, the
// game scene built from the shipped assets and its frames run until the lobby shows. The process
// ends right after, so timing the whole process gives process start to lobby ready.
//
//   build/startup_bench          # one start-up, its figures
//   build/startup_bench --runs 20  # the same in-process start-up again and again: min and median
//   build/startup_bench --where    # also where the time went: one more start-up timed at the
//                                  # game's own start-up milestones, the skin popup's first
//                                  # opening and the first match start after it, and the
//                                  # templates read and checked alone on this thread;
//                                  # then a first tower-defence match start after another start-up
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_game.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The start-up milestones the game logs ("start-up: …"), with when they came.
std::vector<std::pair<Clock::time_point, std::string>> g_milestones;

void Milestone(plat::LogLevel, std::string_view text, void*) {
  if (text.starts_with("start-up: ")) g_milestones.emplace_back(Clock::now(), std::string(text.substr(10)));
}

// One more start-up, the time between the game's milestones.
void WhereTheTimeGoes() {
  g_milestones.clear();
  plat::SetLogHook(Milestone, nullptr);
  const auto t0 = Clock::now();
  bench::Engine engine(1);
  const auto t1 = Clock::now();
  app::BuildGameScene(engine.scene());
  const auto t2 = Clock::now();
  while (!ui::UIManager::instance()->lobbyShown) engine.scene().Frame(bench::kFrame);
  const auto t3 = Clock::now();
  plat::SetLogHook(nullptr, nullptr);
  std::printf("where one start-up's %.1f ms go:\n", Ms(t0, t3));
  std::printf("  %6.2f ms  engine and services (the template files start being read ahead)\n", Ms(t0, t1));
  std::printf("  %6.2f ms  game scene built and awake (its templates checked, the sounds decoded)\n",
              Ms(t1, t2));
  auto at = t2;
  std::string from = "first frame";
  for (const auto& [when, what] : g_milestones) {
    std::printf("  %6.2f ms  %s, up to \"%s\"\n", Ms(at, when), from.c_str(), what.c_str());
    at = when;
    from = "\"" + what + "\"";
  }
  std::printf("  %6.2f ms  %s, up to the lobby shown\n", Ms(at, t3), from.c_str());
  // The skin popup's first opening makes the list's character models, which start-up leaves to it.
  const auto s0 = Clock::now();
  ui::UIManager::instance()->OnOpenPopupSkin();
  engine.scene().Frame(bench::kFrame);
  std::printf("  (then the skin popup's first opening and its frame, the list's models made: %.2f ms)\n",
              Ms(s0, Clock::now()));
  ui::UIManager::instance()->ClosePopup();
  engine.scene().Frame(bench::kFrame);
  // The first match start builds the fighters' pool, which start-up leaves to it.
  const auto m0 = Clock::now();
  flow::GameManager::instance()->StartGame(core::GameMode::normal);
  engine.scene().Frame(bench::kFrame);
  std::printf("  (then the first match start and its frame, the fighters' pool built: %.2f ms)\n", Ms(m0, Clock::now()));

  // Between "social SDK and adverts" and "tables loaded": every template checked, the tables read,
  // the fighter and stage data checked (each stage built once). The templates alone, read here:
  plat::Resources res(BRAWLER_ASSETS_DIR);
  const auto c0 = Clock::now();
  const size_t faults = res.CheckAllTemplates({"Prefabs", "Scenes"}).size();
  std::printf("  (every template read, parsed and checked on one thread, alone: %.2f ms, %zu faults)\n", Ms(c0, Clock::now()),
              faults);
}

// A wave mode's first match start, after a start-up of its own: besides the fighters' pool it
// stocks the fighters, their models and their name labels for every wave of the mode.
void FirstWaveMatchStart() {
  bench::Engine engine(1);
  engine.StartToLobby();
  const auto m0 = Clock::now();
  flow::GameManager::instance()->StartGame(core::GameMode::towerDefence);
  engine.scene().Frame(bench::kFrame);
  std::printf("  (a first tower-defence match start instead, and its frame: %.2f ms)\n", Ms(m0, Clock::now()));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 1;
  bool where = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      runs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--where")) {
      where = true;
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--where]\n", argv[0]);
      return 2;
    }
  }
  plat::SetLogLevel("off");
  std::vector<double> build, scene, first, total;
  int frames = 0;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = Clock::now();
    bench::Engine engine(1);
    const auto t1 = Clock::now();
    app::BuildGameScene(engine.scene());
    const auto t2 = Clock::now();
    engine.scene().Frame(bench::kFrame);  // start-up proper: tables, profile, the stage data check
    const auto t3 = Clock::now();
    frames = 1;
    while (!ui::UIManager::instance()->lobbyShown) {
      engine.scene().Frame(bench::kFrame);
      ++frames;
    }
    const auto t4 = Clock::now();
    build.push_back(Ms(t0, t1));
    scene.push_back(Ms(t1, t2));
    first.push_back(Ms(t2, t3));
    total.push_back(Ms(t0, t4));
  }
  auto figures = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return std::pair{v.front(), v[v.size() / 2]};
  };
  auto line = [&](const char* what, const std::vector<double>& v) {
    const auto [lo, med] = figures(v);
    std::printf("%-34s min %6.2f ms, median %6.2f ms\n", what, lo, med);
    return lo;
  };
  std::printf("%d start-up%s, the lobby ready after %d frames of 1/60 s\n", runs, runs == 1 ? "" : "s", frames);
  line("engine and services", build);
  line("game scene built", scene);
  const double firstMin = line("first frame", first);
  const double totalMin = line("to lobby ready", total);
  if (totalMin > 20) {
    std::printf("over 20 ms: the first frame (templates, tables, the data checks, the screens) %.1f ms, the %d frames\n"
                "of the opening after it %.1f ms\n",
                firstMin, frames - 1, totalMin - firstMin - figures(build).first - figures(scene).first);
    if (!where) std::printf("(--where: where the time goes)\n");
  }
  if (where) {
    WhereTheTimeGoes();
    FirstWaveMatchStart();
  }
  return 0;
}

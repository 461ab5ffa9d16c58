// Start-up to a lobby ready to play, inside the process: the engine and the services made, the
// game scene built from the shipped assets and its frames run until the lobby shows. The process
// ends right after, so timing the whole process gives process start to lobby ready.
//
//   build/startup_bench          # one start-up, its figures
//   build/startup_bench --runs 20  # the same in-process start-up again and again: min and median
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_game.h"
#include "platform/scene/log.h"

int main(int argc, char** argv) {
  int runs = 1;
  if (argc == 3 && !std::strcmp(argv[1], "--runs")) runs = std::max(1, std::atoi(argv[2]));
  else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
    return 2;
  }
  plat::SetLogLevel("off");
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::vector<double> build, scene, first, total;
  int frames = 0;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = Clock::now();
    bench::Engine engine(1);
    const auto t1 = Clock::now();
    engine.scene().Instantiate("Scenes/Game");
    const auto t2 = Clock::now();
    engine.scene().Frame(bench::kFrame);  // start-up proper: tables, profile, the stage data check
    const auto t3 = Clock::now();
    frames = 1;
    while (!ui::UIManager::instance()->lobbyShown) {
      engine.scene().Frame(bench::kFrame);
      ++frames;
    }
    const auto t4 = Clock::now();
    build.push_back(ms(t0, t1));
    scene.push_back(ms(t1, t2));
    first.push_back(ms(t2, t3));
    total.push_back(ms(t0, t4));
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
  if (totalMin > 20)
    std::printf("over 20 ms: the first frame (tables and the stage data check) %.1f ms, the %d frames of the\n"
                "opening after it %.1f ms\n",
                firstMin, frames - 1, totalMin - firstMin - figures(build).first - figures(scene).first);
  return 0;
}

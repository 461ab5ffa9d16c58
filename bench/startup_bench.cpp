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
  std::vector<double> build, total;
  int frames = 0;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    bench::Engine engine(1);
    const auto t1 = std::chrono::steady_clock::now();
    frames = engine.StartToLobby();
    const auto t2 = std::chrono::steady_clock::now();
    build.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    total.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
  }
  auto figures = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return std::pair{v.front(), v[v.size() / 2]};
  };
  const auto [buildMin, buildMed] = figures(build);
  const auto [totalMin, totalMed] = figures(total);
  std::printf("engine and services: min %.2f ms, median %.2f ms\n", buildMin, buildMed);
  std::printf("to lobby ready (%d frames): min %.2f ms, median %.2f ms over %d start-up%s\n", frames, totalMin,
              totalMed, runs, runs == 1 ? "" : "s");
  return 0;
}

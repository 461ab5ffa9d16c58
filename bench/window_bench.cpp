// The windowed frame: a normal match of 10 computer-controlled fighters drawn at 1280x720, each
// frame's time from the start of its step to the end of its present, over 1200 frames after a
// warm-up. Prints the median and the 95th percentile, the frame split into the step with its draw
// calls, the rasterising and the present, and the CPU time of all the process's threads a frame.
// Needs a display:
//
//   LIBGL_ALWAYS_SOFTWARE=true xvfb-run -a -s "-screen 0 1280x720x24" build/window_bench [FIGHTERS]
//       [--frames N] [--new-match-every N] [--shot FILE]
//
// --new-match-every starts a new match every N frames (besides when one is over or 20 s old) and
// prints the first frames of each new match on their own. --shot writes the last measured frame
// as a PNG: the match is seeded and stepped in fixed frames, so two builds draw the same picture
// and their looks can be compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench_game.h"
#include "platform/desktop/window.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/log.h"

namespace {

// CPU seconds the whole process (every thread: the renderer's too) has used so far.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double P95(const std::vector<double>& sorted) { return sorted[sorted.size() * 95 / 100]; }

}  // namespace

int main(int argc, char** argv) {
  int fighters = 10, frames = 1200, newMatchEvery = 0;
  std::string shot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--new-match-every" && i + 1 < argc) newMatchEvery = std::max(0, std::atoi(argv[++i]));
    else if (a == "--shot" && i + 1 < argc) shot = argv[++i];
    else if (!a.empty() && a[0] != '-') fighters = std::max(1, std::atoi(a.c_str()));
    else {
      std::fprintf(stderr, "usage: window_bench [FIGHTERS] [--frames N] [--new-match-every N] [--shot FILE]\n");
      return 2;
    }
  }
  plat::SetLogLevel("off");
  std::string error;
  auto window = plat::Window::Open("Brawler bench", 1280, 720, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 2;
  }
  auto renderer = plat::Renderer::Create(*window, &error);
  if (!renderer) {
    std::fprintf(stderr, "no renderer: %s\n", error.c_str());
    return 2;
  }
  // The frames of the opening and of a match's lead-in run undrawn: drawn and never shown, they
  // would pile up in the renderer and all be rasterised in the next shown frame.
  bench::Game game(fighters);
  game.scene().SetDrawer(renderer.get());
  std::vector<double> ms, stepMs, rasterMs, presentMs, firstMs;
  constexpr int kWarmUp = 120;
  const glm::ivec2 size = window->drawableSize();
  double cpuStart = 0;
  bool newMatch = false;
  for (int i = 0; i < kWarmUp + frames; ++i) {
    if (i == kWarmUp) cpuStart = CpuSeconds();
    if (game.NeedsRestart() || (newMatchEvery > 0 && i > 0 && i % newMatchEvery == 0)) {
      game.scene().SetDrawer(nullptr);
      game.Restart();
      game.scene().SetDrawer(renderer.get());
      newMatch = true;
    }
    const auto t0 = std::chrono::steady_clock::now();
    window->PumpEvents(game.scene());
    game.Frame();  // draws at its end
    const auto drawn = std::chrono::steady_clock::now();
    window->FinishDrawing();
    const auto rasterised = std::chrono::steady_clock::now();
    const bool shotFrame = i + 1 == kWarmUp + frames && !shot.empty();  // not timed: the read back stalls
    if (shotFrame && !plat::render::SaveScreenshot(shot, size, &error))
      std::fprintf(stderr, "no screenshot: %s\n", error.c_str());
    window->Present();
    const auto t1 = std::chrono::steady_clock::now();
    game.KeepEveryoneInPlay();
    if (i < kWarmUp || shotFrame) continue;
    ms.push_back(Ms(t1 - t0));
    stepMs.push_back(Ms(drawn - t0));
    rasterMs.push_back(Ms(rasterised - drawn));
    presentMs.push_back(Ms(t1 - rasterised));
    if (newMatch) firstMs.push_back(ms.back());
    newMatch = false;
  }
  const double cpuMs = 1000 * (CpuSeconds() - cpuStart) / std::max(1, frames);
  if (ms.empty()) return 0;
  for (auto* v : {&ms, &stepMs, &rasterMs, &presentMs, &firstMs}) std::sort(v->begin(), v->end());
  std::printf("%dx%d, %d fighters, %zu frames: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n", size.x,
              size.y, fighters, ms.size(), ms[ms.size() / 2], P95(ms), ms.back());
  auto line = [](const char* what, const std::vector<double>& v) {
    std::printf("  %-52s median %6.2f ms, 95th percentile %6.2f ms\n", what, v[v.size() / 2], P95(v));
  };
  line("step and draw calls (vertices, triangle set-up):", stepMs);
  line("rasterising (the renderer's threads shade pixels):", rasterMs);
  line("present (the copy to the window):", presentMs);
  std::printf("  CPU time of all the process's threads: %.2f ms a frame (steadier than the wall clock on a busy\n"
              "  machine)\n",
              cpuMs);
  if (!firstMs.empty())
    std::printf("  first frame of each of %zu new matches: median %.2f ms, max %.2f ms\n", firstMs.size(),
                firstMs[firstMs.size() / 2], firstMs.back());
  if (P95(ms) >= 16.7)
    std::printf("95th percentile over 16.7 ms: most of the time is the software renderer's threads shading the\n"
                "pixels of the stage floor and the sea (fewer when other programs leave them fewer cores), then\n"
                "on this thread the shapes' vertices and triangle set-up inside the draw calls; the game's own\n"
                "frame is well under a millisecond (build/frame_bench)\n");
  return 0;
}

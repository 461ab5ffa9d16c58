// The windowed frame: a normal match of 10 computer-controlled fighters drawn at 1280x720, each
// frame's time from the start of its step to the end of its present, over 1200 frames after a
// warm-up. Prints the median and the 95th percentile. Needs a display:
//
//   LIBGL_ALWAYS_SOFTWARE=true xvfb-run -a -s "-screen 0 1280x720x24" build/window_bench [FIGHTERS]
//       [--frames N] [--shot FILE]
//
// --shot writes the last measured frame as a PNG: the match is seeded and stepped in fixed frames,
// so two builds draw the same picture and their looks can be compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_game.h"
#include "platform/desktop/window.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/log.h"

int main(int argc, char** argv) {
  int fighters = 10, frames = 1200;
  std::string shot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--shot" && i + 1 < argc) shot = argv[++i];
    else if (!a.empty() && a[0] != '-') fighters = std::max(1, std::atoi(a.c_str()));
    else {
      std::fprintf(stderr, "usage: window_bench [FIGHTERS] [--frames N] [--shot FILE]\n");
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
  bench::Game game(fighters, renderer.get());
  std::vector<double> ms, stepMs, presentMs;
  constexpr int kWarmUp = 120;
  const glm::ivec2 size = window->drawableSize();
  for (int i = 0; i < kWarmUp + frames; ++i) {
    if (game.NeedsRestart()) game.Restart();
    const auto t0 = std::chrono::steady_clock::now();
    window->PumpEvents(game.scene());
    game.Frame();  // draws at its end
    const auto drawn = std::chrono::steady_clock::now();
    const bool shotFrame = i + 1 == kWarmUp + frames && !shot.empty();  // not timed: the read back stalls
    if (shotFrame && !plat::render::SaveScreenshot(shot, size, &error))
      std::fprintf(stderr, "no screenshot: %s\n", error.c_str());
    window->Present();
    const auto t1 = std::chrono::steady_clock::now();
    game.KeepEveryoneInPlay();
    if (i < kWarmUp || shotFrame) continue;
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    stepMs.push_back(std::chrono::duration<double, std::milli>(drawn - t0).count());
    presentMs.push_back(std::chrono::duration<double, std::milli>(t1 - drawn).count());
  }
  if (ms.empty()) return 0;
  for (auto* v : {&ms, &stepMs, &presentMs}) std::sort(v->begin(), v->end());
  auto p95 = [](const std::vector<double>& v) { return v[v.size() * 95 / 100]; };
  std::printf("%dx%d, %d fighters, %zu frames: median %.2f ms, 95th percentile %.2f ms, max %.2f ms\n", size.x,
              size.y, fighters, ms.size(), ms[ms.size() / 2], p95(ms), ms.back());
  std::printf("  step and draw calls: median %.2f ms, 95th percentile %.2f ms; present (the software renderer\n"
              "  rasterising the frame, then the copy to the window): median %.2f ms, 95th percentile %.2f ms\n",
              stepMs[stepMs.size() / 2], p95(stepMs), presentMs[presentMs.size() / 2], p95(presentMs));
  if (p95(ms) >= 16.7)
    std::printf("95th percentile over 16.7 ms: the time is the software renderer's (its rasteriser threads shading\n"
                "the pixels, and on this thread the shapes' vertices and triangle set-up inside the draw calls);\n"
                "the game's own frame is well under a millisecond (build/frame_bench)\n");
  return 0;
}

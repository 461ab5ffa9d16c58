// Assembles the game: services, resources, the game scene from assets, and runs it headless or
// in a window.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/GameTypes.h"

namespace app {

struct Options {
  bool headless = false;
  std::string dataDir;   // empty: the per-user data folder
  std::string assetsDir; // empty: the folder built with the program
  uint64_t seed = 1;
  double seconds = -1;   // game time to run, then quit; negative: until closed
  std::optional<core::GameMode> mode;
  bool autoplay = false;  // computer control steers the human fighter; the result is printed and left
  std::string popup;      // "tournament", "settings" or "rate": opened once the lobby is up
  std::string logLevel = "info";
  // Windowed runs: draw the frame at game time `screenshotAt` into this PNG, then quit. Such a
  // run steps its clock by 1/60 s a frame, so a seeded run always gives the same picture.
  std::string screenshotPath;
  double screenshotAt = 0;
};

// Runs the game; returns the process exit code.
int Run(const Options& options);

}  // namespace app

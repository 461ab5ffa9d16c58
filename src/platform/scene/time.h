// Frame time as game code reads it: scaled and unscaled frame length, time scale, real time.
#pragma once
#include <cstdint>

namespace plat {

struct Time {
  float deltaTime = 0;             // scaled length of this frame (0 while timeScale is 0)
  float unscaledDeltaTime = 0;     // real length of this frame
  float timeScale = 1;
  double time = 0;                 // scaled game time since start-up
  double realtimeSinceStartup = 0; // real time since start-up (the driver's clock when headless)
  float fixedDeltaTime = 0.02f;    // length of one physics step
  double fixedTime = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;        // -1: as fast as the display allows
};

}  // namespace plat

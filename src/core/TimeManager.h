// The game's clock: real and scaled game time since start-up, the wall clock as whole seconds
// and days since 1 January 2019, and how long the application stayed in the background.
#pragma once
#include <functional>

#include "core/singleton.h"
#include "platform/scene/routine.h"

namespace core {

// 2019-01-01 00:00:00 as seconds since 1970 (read in the same zone as the clock it is compared with).
inline constexpr double kClockEpoch = 1546300800.0;

class TimeManager : public SceneSingleton<TimeManager> {
  BRAWLER_COMPONENT(TimeManager)
 public:
  float gameTime = 0;        // real seconds since the clock started (time scale ignored)
  float scaledGameTime = 0;  // game seconds (stands still while the time scale is 0)
  double pauseTime = 0;      // wall-clock seconds when the application last went to the background
  double pausedTime = 0;     // length of the last stay in the background

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  static int GetCurrentTime();
  // The same moment with the fraction of a second kept.
  static double GetCurrentTimeExact();
  static int GetCurrentDay();
  static int GetCurrentDayUTC();
  // 0 Sunday … 6 Saturday, local.
  static int GetCurrentDayofWeek();
  static int GetNextDayRemainTime();

  float GetGameTime() const { return gameTime; }
  float GetScaledGameTime() const { return scaledGameTime; }
  // The same in double. Take differences of this one: a difference of two float readings is
  // rounded by how long the session has run.
  double GetScaledGameTimeExact() const { return scaledGameTimeSum_; }
  double GetPausedTime() const { return pausedTime; }

 private:
  // The sums are kept in double: a float sum stops growing by a frame's length after days.
  double gameTimeSum_ = 0;
  double scaledGameTimeSum_ = 0;
};

// The one-shot delay every manager and screen starts on itself: waits `seconds` of game time
// (standing still while a match is paused with time scale 0), then calls `then`.
plat::Routine ShowWait(float seconds, std::function<void()> then);

}  // namespace core

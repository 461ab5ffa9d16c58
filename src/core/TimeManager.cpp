#include "core/TimeManager.h"

#include <cmath>

#include "platform/services/wall_clock.h"

namespace core {

namespace {
const plat::WallClock& Clock() {
  static plat::SystemWallClock system;
  const plat::Services& s = GameServices();
  return s.clock ? *s.clock : system;
}
int SecondsSinceEpoch(double t) { return static_cast<int>(std::floor(t - kClockEpoch)); }
}  // namespace

void TimeManager::Awake() {
  SceneSingleton::Awake();
  gameTime = time().unscaledDeltaTime;
}

void TimeManager::Update() {
  gameTime += time().unscaledDeltaTime;
  scaledGameTime += time().deltaTime;
}

void TimeManager::OnApplicationPause(bool paused) {
  if (paused) pauseTime = GetCurrentTime();
  else pausedTime = GetCurrentTime() - pauseTime;
}

int TimeManager::GetCurrentTime() { return SecondsSinceEpoch(Clock().LocalNow()); }
int TimeManager::GetCurrentDay() { return GetCurrentTime() / 86400; }
int TimeManager::GetCurrentDayUTC() { return SecondsSinceEpoch(Clock().UtcNow()) / 86400; }

int TimeManager::GetCurrentDayofWeek() {
  // 1 January 2019 was a Tuesday (2).
  const int d = GetCurrentDay();
  return ((d % 7) + 7 + 2) % 7;
}

int TimeManager::GetNextDayRemainTime() {
  const int now = GetCurrentTime();
  const int next = now + 86400;
  return next - now - (next % 86400);
}

}  // namespace core

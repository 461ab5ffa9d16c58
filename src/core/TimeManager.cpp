/*
 * Sums frame times in Update and turns a wall clock into seconds and days since the epoch. The
 * sums need a live component; the wall-clock functions are static.
 */
#include "core/TimeManager.h"

#include <cmath>

#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/services/wall_clock.h"

namespace core {

namespace {
const plat::WallClock& Clock() {
  static plat::SystemWallClock system;
  // The clock functions are static: they read the clock of the scene the managers live in.
  plat::Scene* scene = GameScene();
  // With no scene, services or clock to ask, the system clock answers.
  const plat::Services* services = scene ? scene->services() : nullptr;
  return services && services->clock ? *services->clock : system;
}
// Floor rather than a bare cast, so moments before the epoch round down too: -0.5 gives -1.
int SecondsSinceEpoch(double t) { return static_cast<int>(std::floor(t - kClockEpoch)); }
}  // namespace

void TimeManager::Awake() {
  SceneSingleton::Awake();
  gameTimeSum_ = time().unscaledDeltaTime;
  gameTime = static_cast<float>(gameTimeSum_);
}

void TimeManager::Update() {
  gameTimeSum_ += time().unscaledDeltaTime;
  scaledGameTimeSum_ += time().deltaTime;
  gameTime = static_cast<float>(gameTimeSum_);
  scaledGameTime = static_cast<float>(scaledGameTimeSum_);
}

void TimeManager::OnApplicationPause(bool paused) {
  if (paused) pauseTime = GetCurrentTime();
  else pausedTime = GetCurrentTime() - pauseTime;
}

double TimeManager::GetCurrentTimeExact() { return Clock().LocalNow() - kClockEpoch; }

int TimeManager::GetCurrentTime() { return SecondsSinceEpoch(Clock().LocalNow()); }
int TimeManager::GetCurrentDay() { return GetCurrentTime() / 86400; }
int TimeManager::GetCurrentDayUTC() { return SecondsSinceEpoch(Clock().UtcNow()) / 86400; }

int TimeManager::GetCurrentDayofWeek() {
  // 1 January 2019 was a Tuesday (2).
  const int d = GetCurrentDay();
  // The added 7 keeps negative days in range; day 5 gives (5 + 7 + 2) % 7 = 0, a Sunday.
  return ((d % 7) + 7 + 2) % 7;
}

int TimeManager::GetNextDayRemainTime() {
  const int now = GetCurrentTime();
  const int next = now + 86400;
  // At 100000 s, next is 186400, 13600 s into its day, which leaves 72800. Exactly at midnight the
  // answer is 86400.
  return next - now - (next % 86400);
}

plat::Routine ShowWait(float seconds, std::function<void()> then) {
  co_await plat::WaitForSeconds{seconds};
  if (then) then();
}

}  // namespace core

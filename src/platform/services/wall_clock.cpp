/*
 * Reads the machine's clock and asks the C library for the time zone offset at a given moment.
 */
#include "platform/services/wall_clock.h"

#include <chrono>
#include <ctime>

namespace plat {

double SystemWallClock::UtcNow() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::LocalOffsetSeconds(double utc) const {
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  localtime_r(&t, &local);
  // Includes daylight saving time when it applies at that moment.
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace plat

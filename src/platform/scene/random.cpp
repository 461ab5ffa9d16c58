#include "platform/scene/random.h"

namespace plat {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection sampling keeps the draw uniform and the same on every platform.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t x;
  do { x = engine_(); } while (x >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps so both ends of [0, 1] can be drawn.
  const uint32_t bits = static_cast<uint32_t>(engine_() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace plat

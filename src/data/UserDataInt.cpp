#include "data/UserDataInt.h"

#include <algorithm>
#include <limits>

#include "platform/scene/random.h"

namespace data {

namespace {
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
}  // namespace

UserDataInt UserDataInt::CreateMasked(plat::Random& random) {
  UserDataInt d;
  const int r = random.Range(100, 10000);  // 100 to 9999: the upper bound is exclusive
  d.randValue = r;
  d.value = -r;
  return d;
}

void UserDataInt::Add(int delta) {
  // Both the amount and value must stay ints: amount in [kMin, kMax] and amount - randValue too.
  const int64_t lo = std::max(kMin, kMin + randValue);
  const int64_t hi = std::min(kMax, kMax + randValue);
  const int64_t amount = std::clamp(static_cast<int64_t>(Get()) + delta, lo, hi);
  value = static_cast<int>(amount - randValue);
}

bool UserDataInt::SumFits(int64_t v, int64_t r) {
  const int64_t s = v + r;
  return s >= kMin && s <= kMax;
}

}  // namespace data

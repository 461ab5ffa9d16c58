// A float's bits as a whole number, for comparing values exactly (the browser build's standard
// library has no std::bit_cast).
#pragma once
#include <cstdint>
#include <cstring>

namespace plat {

inline uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The same bits, number by number, for a glm vector or quaternion (a value just worked out is
// compared as the numbers it was written as, not as wider words that would wait for several
// stores to land).
template <class V>
bool SameBits(const V& a, const V& b) {
  bool same = true;
  for (int i = 0; i < V::length(); ++i) same &= FloatBits(a[i]) == FloatBits(b[i]);
  return same;
}

}  // namespace plat

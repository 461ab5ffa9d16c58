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

}  // namespace plat

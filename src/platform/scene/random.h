// A seeded random generator: a seed reproduces its draws. The scene keeps two, the match's own and
// one for what is only shown around play (scene.h).
#pragma once
#include <cstdint>
#include <random>

namespace plat {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // Integer draw over the half-open range [min, max); a range with max <= min answers min.
  int Range(int min, int maxExclusive);
  // Float draw over the closed range [min, max]: min + (max - min) * u, u in [0, 1];
  // a reversed range interpolates the same way.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();

 private:
  std::mt19937_64 engine_;
};

}  // namespace plat

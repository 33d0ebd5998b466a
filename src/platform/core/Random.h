#pragma once
// The game's one seeded random source: the same seed and input give the same game.
#include <cstdint>

namespace ql {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint64_t next();
  // [0, 1)
  float value();
  // [minInclusive, maxExclusive); returns min when max <= min.
  int range(int minInclusive, int maxExclusive);
  // [min, max]
  float range(float min, float max);

 private:
  uint64_t s_[4]{};
};

}  // namespace ql

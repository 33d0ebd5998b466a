#pragma once
// The game's random generators, all seeded: the same seed and input give the same game.
#include <cstdint>

namespace ql {

// splitmix64: a tiny generator whose every seed, zero included, gives a full-quality stream. It
// seeds Random and drives the sound synthesizers.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed = 0) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

// The game's own stream (xoshiro256**, seeded through splitmix64).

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

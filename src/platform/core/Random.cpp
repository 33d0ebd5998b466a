/*
 * Produces the random stream from four 64-bit state words and maps its outputs to floats and
 * bounded integers.
 */
#include "platform/core/Random.h"

namespace ql {

static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::setSeed(uint64_t seed) {
  SplitMix64 seeds(seed);
  for (auto& s : s_) s = seeds.next();
}

uint64_t Random::next() {  // xoshiro256**
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened before subtracting, because INT_MAX - INT_MIN does not fit an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

float Random::range(float lo, float hi) {
  if (hi <= lo) return lo;
  return lo + (hi - lo) * (static_cast<float>(next() >> 40) / static_cast<float>((1ull << 24) - 1));
}

}  // namespace ql

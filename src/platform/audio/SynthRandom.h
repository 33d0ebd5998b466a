#pragma once
// The synthesizers' random source: the game's splitmix64 stream with its own number-to-float
// mapping, so a clip comes out sample for sample the same on every machine and library
// (the standard distributions differ between library versions).
#include <cstdint>
#include <string_view>

#include "platform/core/Random.h"

namespace ql {

class SynthRandom {
 public:
  explicit SynthRandom(std::uint64_t seed);
  // Seed from a name, so every clip has its own stream whatever order clips are made in.
  static std::uint64_t seedFor(std::string_view name);

  std::uint64_t next();
  float uniform();                  // [0, 1)
  float range(float lo, float hi);  // [lo, hi)
  float bipolar();                  // [-1, 1), white noise
  int below(int n);                 // [0, n) for n >= 1; 0 otherwise

 private:
  SplitMix64 stream_;
};

}  // namespace ql

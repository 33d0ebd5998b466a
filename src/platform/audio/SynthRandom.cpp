#include "platform/audio/SynthRandom.h"

namespace ql {

SynthRandom::SynthRandom(std::uint64_t seed) : state_(seed) {}

std::uint64_t SynthRandom::seedFor(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t SynthRandom::next() {
  // splitmix64: every seed, zero included, gives a full-quality stream.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

float SynthRandom::uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

float SynthRandom::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

float SynthRandom::bipolar() { return uniform() * 2.0f - 1.0f; }

int SynthRandom::below(int n) {
  if (n <= 1) return 0;
  return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

}  // namespace ql

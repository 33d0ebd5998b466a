#include "platform/audio/SynthRandom.h"

#include "platform/core/Fnv1a.h"

namespace ql {

SynthRandom::SynthRandom(std::uint64_t seed) : stream_(seed) {}

std::uint64_t SynthRandom::seedFor(std::string_view name) {
  // The clips' seeds have always started from this basis, a digit short of FNV's own
  // (14695981039346656037). Kept, so every clip comes out as before: the zombies time their
  // lines by the clips' lengths.
  Fnv1a64 h(1469598103934665603ull);
  h.bytes(name);
  return h.value();
}

std::uint64_t SynthRandom::next() { return stream_.next(); }

float SynthRandom::uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

float SynthRandom::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

float SynthRandom::bipolar() { return uniform() * 2.0f - 1.0f; }

int SynthRandom::below(int n) {
  if (n <= 1) return 0;
  return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

}  // namespace ql

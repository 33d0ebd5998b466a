/*
 * Builds layered noise from the bottom up: a hash gives each lattice corner a value, noise blends
 * four corners, and fbm sums noise at doubling frequencies. No state is kept, so equal arguments
 * give equal results.
 */
#include "platform/render/TextureNoise.h"

#include <cmath>

namespace ql::texnoise {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float rand01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(hash(x, y, seed) & 0xffffffu) / static_cast<float>(0x1000000);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

float noise(float u, float v, int cu, int cv, std::uint32_t seed) {
  const float x = u * static_cast<float>(cu), y = v * static_cast<float>(cv);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
  // The second modulo brings negatives into range: with 4 cells, -1 becomes 3 and 4 becomes 0.
  auto c = [&](int i, int j) { return rand01(((i % cu) + cu) % cu, ((j % cv) + cv) % cv, seed); };
  const float a = c(x0, y0) + (c(x0 + 1, y0) - c(x0, y0)) * fx;
  const float b = c(x0, y0 + 1) + (c(x0 + 1, y0 + 1) - c(x0, y0 + 1)) * fx;
  return a + (b - a) * fy;
}

float noise(float u, float v, int cells, std::uint32_t seed) { return noise(u, v, cells, cells, seed); }

float fbm(float u, float v, int cu, int cv, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += noise(u, v, cu << o, cv << o, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
    total += amp;
    amp *= 0.5f;
  }
  // Dividing by the summed weights, 0.875 for three octaves, restores the full range; octaves must
  // be at least 1.
  return sum / total;
}

float fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
  return fbm(u, v, cells, cells, octaves, seed);
}

}  // namespace ql::texnoise

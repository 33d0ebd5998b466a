#pragma once
// The lattice noise the texture generators paint with: a hash of a cell, value noise that wraps
// at the unit square's edges (whole cells only, or a repeating texture shows a seam) and its
// octaves. Fixed arithmetic, so every build paints the same texels.
#include <cstdint>

namespace ql::texnoise {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// 0..1 from a cell's hash.
float rand01(std::int32_t x, std::int32_t y, std::uint32_t seed);
float smooth(float t);
// Value noise with cu x cv lattice cells across the unit square, 0..1.
float noise(float u, float v, int cu, int cv, std::uint32_t seed);
float noise(float u, float v, int cells, std::uint32_t seed);
// Octaves of noise from cu x cv cells up, 0..1.
float fbm(float u, float v, int cu, int cv, int octaves, std::uint32_t seed);
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed);

}  // namespace ql::texnoise

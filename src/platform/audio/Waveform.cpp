/*
 * Oscillator and level helpers for the synthesizers. The sine is read from a table built on first
 * use; the saw and square start as plain steps and have blep smooth their jumps. Phases count in
 * turns, and apart from sineTurns, which wraps its own, they must already lie in [0, 1).
 */
#include "platform/audio/Waveform.h"

#include <array>
#include <cmath>

#include "platform/core/Math.h"

namespace ql {

namespace {

constexpr int kTableSize = 4096;

// The extra last entry lets sineTurns read i + 1 at the top index.
const std::array<float, kTableSize + 1>& sineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
    return t;
  }();
  return table;
}

// Nonzero only within one step dt of the wrap. With dt 0.1 and t 0.05 it gives -0.25, lifting the
// saw from -0.9 to -0.65.
float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

float sineTurns(float phase) {
  float p = phase - std::floor(phase);
  float x = p * kTableSize;
  int i = static_cast<int>(x);
  if (i < 0 || i >= kTableSize) i = 0;  // p is in [0, 1); guards rounding at the top
  float f = x - static_cast<float>(i);
  const auto& t = sineTable();
  float a = t[static_cast<std::size_t>(i)];
  float b = t[static_cast<std::size_t>(i) + 1];
  return a + (b - a) * f;
}

float sawBlep(float phase, float dt) { return 2.0f * phase - 1.0f - blep(phase, dt); }

float squareBlep(float phase, float dt) {
  float v = phase < 0.5f ? 1.0f : -1.0f;
  float p2 = phase + 0.5f;
  if (p2 >= 1.0f) p2 -= 1.0f;
  return v + blep(phase, dt) - blep(p2, dt);
}

// At the clamp limit of 3 this gives 3 * 36 / 108 = 1, so output stays within -1 to 1.
float softClip(float x) {
  // Rational tanh approximation, exact enough for a limiter and monotonic on [-3, 3].
  float c = clampf(x, -3.0f, 3.0f);
  float c2 = c * c;
  return c * (27.0f + c2) / (27.0f + 9.0f * c2);
}

void normalizePeak(std::vector<float>& samples, float peak) {
  float m = 0.0f;
  for (float s : samples)
    if (std::isfinite(s)) m = std::fmax(m, std::fabs(s));
  if (m < 1e-9f) return;
  float k = peak / m;
  for (float& s : samples) s = std::isfinite(s) ? s * k : 0.0f;
}

}  // namespace ql

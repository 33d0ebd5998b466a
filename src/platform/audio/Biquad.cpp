/*
 * Runs a second-order filter whose normalized coefficients come from set() and whose last two
 * inputs and outputs carry over from one process() call to the next, so one object serves one
 * continuous signal.
 */
#include "platform/audio/Biquad.h"

#include <cmath>

#include "platform/core/Math.h"

namespace ql {

Biquad::Biquad(Shape shape, float frequency, float q, float sampleRate) {
  set(shape, frequency, q, sampleRate);
}

void Biquad::set(Shape shape, float frequency, float q, float sampleRate) {
  // The ceiling, 9922.5 Hz at a 22050 Hz rate, keeps w0 below pi, so sin(w0) and with it alpha
  // stay positive.
  float f = clampf(frequency, 10.0f, 0.45f * sampleRate);
  float w0 = 2.0f * kPi * f / sampleRate;
  float c = std::cos(w0);
  float alpha = std::sin(w0) / (2.0f * std::fmax(q, 0.05f));
  float a0 = 1.0f + alpha;
  float b0 = 0, b1 = 0, b2 = 0;
  switch (shape) {
    case Shape::LowPass:
      b0 = (1.0f - c) * 0.5f;
      b1 = 1.0f - c;
      b2 = b0;
      break;
    case Shape::HighPass:
      b0 = (1.0f + c) * 0.5f;
      b1 = -(1.0f + c);
      b2 = b0;
      break;
    case Shape::BandPass:
      b0 = alpha;
      b1 = 0.0f;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here spares process() a division per sample.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0f * c / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Biquad::process(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values move first; the other order would overwrite x1_ before x2_ has taken it.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void Biquad::reset() { x1_ = x2_ = y1_ = y2_ = 0.0f; }

}  // namespace ql

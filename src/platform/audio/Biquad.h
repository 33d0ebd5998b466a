#pragma once
// Second-order filter (the usual cookbook low-pass, high-pass and band-pass shapes), the one
// tool that shapes noise and tones into every synthesized clip.
namespace ql {

class Biquad {
 public:
  enum class Shape { LowPass, HighPass, BandPass };
  Biquad() = default;
  // frequency in Hz, kept inside 10 Hz to 0.45 x sampleRate; q [Limit: > 0].
  Biquad(Shape shape, float frequency, float q, float sampleRate);
  // Changes the shape without clearing the state, for sweeps.
  void set(Shape shape, float frequency, float q, float sampleRate);
  float process(float x);
  void reset();

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace ql

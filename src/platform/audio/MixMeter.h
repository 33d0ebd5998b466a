#pragma once
// Measures a rendered mix: the loudest sample, how many samples reached full scale (clipped),
// the RMS level, and the loudness of short windows, so a recording of a level can show that
// nothing clips and that the effects stand above the music. Input is interleaved stereo float.
#include <span>
#include <vector>

namespace ql {

struct MixFigures {
  float peak = 0.0f;        // largest magnitude
  long long clipped = 0;    // samples at or beyond full scale
  double rms = 0.0;         // over the whole recording
  long long frames = 0;     // stereo frames measured
  long long peakFrame = 0;  // where the peak is, in frames from the start
};

class MixMeter {
 public:
  // windowFrames: length of one short-term window [Limit: >= 1].
  explicit MixMeter(int windowFrames);

  void add(std::span<const float> stereo);
  const MixFigures& figures() const { return figures_; }
  // RMS of each complete window so far, in order.
  const std::vector<float>& windows() const { return windows_; }

  // 20 log10(rms), with silence floored at -120 dB.
  static float decibels(double rms);
  // Where effects (rendered alone) are at their loudest, by how much they stand above the music
  // (rendered alone) in the same windows: the median, over the `loudest` share of effect windows
  // [Limit: 0 to 1], of effect dB minus music dB. Both meters must share the window length and
  // have measured the same run; windows with silent effects are left out.
  static float effectsOverMusic(const MixMeter& effects, const MixMeter& music, float loudest);

 private:
  int window_;
  MixFigures figures_;
  double sum_ = 0.0;
  double windowSum_ = 0.0;
  int windowFill_ = 0;
  std::vector<float> windows_;
};

}  // namespace ql

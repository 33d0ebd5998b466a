/*
 * Gathers level figures from stereo audio that may arrive in pieces. add() carries its sums and
 * the partly filled window from call to call, so block sizes need not match the window length.
 * Each full window leaves one RMS value, and effectsOverMusic() pairs those values by index from
 * two meters.
 */
#include "platform/audio/MixMeter.h"

#include <algorithm>
#include <cmath>

namespace ql {

MixMeter::MixMeter(int windowFrames) : window_(std::max(1, windowFrames)) {}

void MixMeter::add(std::span<const float> stereo) {
  // An unpaired last sample is skipped, so callers must pass whole frames.
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    double frame = 0.0;
    for (std::size_t c = 0; c < 2; ++c) {
      const float x = std::isfinite(stereo[i + c]) ? stereo[i + c] : 1.0f;  // a NaN counts as a fault
      const float a = std::fabs(x);
      // The strict comparison keeps the first frame that reached the peak.
      if (a > figures_.peak) {
        figures_.peak = a;
        figures_.peakFrame = figures_.frames;
      }
      if (a >= 1.0f) ++figures_.clipped;
      frame += static_cast<double>(x) * x;
    }
    sum_ += frame;
    windowSum_ += frame;
    ++figures_.frames;
    if (++windowFill_ == window_) {
      // Both channels are pooled, hence the factor 2: a constant 0.5 on both sides gives 0.5.
      windows_.push_back(static_cast<float>(std::sqrt(windowSum_ / (2.0 * window_))));
      windowSum_ = 0.0;
      windowFill_ = 0;
    }
  }
  figures_.rms = figures_.frames ? std::sqrt(sum_ / (2.0 * static_cast<double>(figures_.frames))) : 0.0;
}

float MixMeter::decibels(double rms) {
  // 1e-6 is exactly -120 dB, so the floor joins the curve without a jump.
  return rms > 1e-6 ? static_cast<float>(20.0 * std::log10(rms)) : -120.0f;
}

float MixMeter::effectsOverMusic(const MixMeter& effects, const MixMeter& music, float loudest) {
  const std::size_t n = std::min(effects.windows_.size(), music.windows_.size());
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < n; ++i)
    if (effects.windows_[i] > 1e-4f) order.push_back(i);
  if (order.empty()) return -120.0f;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return effects.windows_[a] > effects.windows_[b]; });
  const float share = std::clamp(loudest, 0.0f, 1.0f);
  // A share of 0.1 over 24 windows rounds 2.4 to 2; at least one window is kept.
  const std::size_t keep = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::lround(share * static_cast<float>(order.size()))));
  std::vector<float> diffs;
  for (std::size_t k = 0; k < keep && k < order.size(); ++k)
    diffs.push_back(decibels(effects.windows_[order[k]]) - decibels(music.windows_[order[k]]));
  // Only the middle element needs its sorted place. With an even count this is the upper of the
  // two middle values: index 2 of 4.
  std::nth_element(diffs.begin(), diffs.begin() + static_cast<std::ptrdiff_t>(diffs.size() / 2), diffs.end());
  return diffs[diffs.size() / 2];
}

}  // namespace ql

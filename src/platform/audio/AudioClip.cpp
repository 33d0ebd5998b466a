/*
 * Holds mono PCM under a process-wide serial and converts float samples into it.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cmath>

namespace ql {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
constexpr int kFallbackRate = 22050;
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate >= 8000 && sampleRate <= 192000 ? sampleRate : kFallbackRate),
      samples_(std::move(samples)),
      serial_(nextSerial.fetch_add(1)) {}

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, std::span<const float> samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (float s : samples) {
    // Must precede the clamp: fmin(1, NaN) gives 1, so a NaN would come out at full scale.
    if (!std::isfinite(s)) s = 0.0f;
    float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, while 32768
    // would overflow at 1.
    pcm.push_back(static_cast<std::int16_t>(std::lround(c * 32767.0f)));
  }
  return AudioClip(std::move(name), sampleRate, std::move(pcm));
}

float AudioClip::durationSeconds() const {
  return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_);
}

}  // namespace ql

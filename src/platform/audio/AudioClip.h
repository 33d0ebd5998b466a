#pragma once
// A sound as the audio layer plays it: mono 16-bit PCM at one sample rate. Clips are immutable
// and shared (std::shared_ptr<const AudioClip>): a voice that plays a clip keeps it alive.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ql {

class AudioClip {
 public:
  // sampleRate in Hz [Limit: 8000 to 192000; other values are replaced by 22050].
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
  // Converts float samples (nominally -1 to 1) with rounding; values outside are clamped and
  // NaN or infinite values become silence, so a faulty synthesis cannot wrap around.
  static AudioClip fromFloat(std::string name, int sampleRate, std::span<const float> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::span<const std::int16_t> samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size(); }
  float durationSeconds() const;
  // Unique for the life of the process; backends key their uploaded buffers by it because a
  // freed clip's address may be reused by the next one.
  std::uint64_t serial() const { return serial_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
  std::uint64_t serial_;
};

}  // namespace ql

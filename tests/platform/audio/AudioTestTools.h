#pragma once
// Small helpers shared by the audio tests.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipCatalogue.h"
#include "platform/audio/SfxSynth.h"

namespace ql::test {

// This test program's clips, in the catalogue once: three effects of the synthesizer and a
// second of tone standing in for music.
inline bool registerTestClips() {
  using Make = std::vector<float> (SfxSynth::*)(std::uint64_t) const;
  auto effect = [](Make m) {
    return [m](int rate, std::uint64_t seed) { return (SfxSynth(rate).*m)(seed); };
  };
  static const bool done = ClipCatalogue::add({
      {"click", false, effect(&SfxSynth::emptyClick)},
      {"tap", false, effect(&SfxSynth::buttonTap)},
      {"step_1", false, effect(&SfxSynth::footstep)},
      {"music", true,
       [](int rate, std::uint64_t) {
         std::vector<float> s(static_cast<std::size_t>(rate));
         for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
         return s;
       }},
  });
  return done;
}

// A steady sine, the easiest signal to compare levels with.
inline std::shared_ptr<const AudioClip> tone(const char* name, float seconds, float freq = 440.0f,
                                             int rate = 22050) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(2.0f * 3.14159265f * freq * static_cast<float>(i) / static_cast<float>(rate));
  return std::make_shared<const AudioClip>(AudioClip::fromFloat(name, rate, s));
}

// Root mean square of interleaved stereo; channel 0 left, 1 right, -1 both.
inline float rms(const std::vector<float>& stereo, int channel = -1) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < stereo.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
    sum += static_cast<double>(stereo[i]) * stereo[i];
    ++n;
  }
  return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

}  // namespace ql::test

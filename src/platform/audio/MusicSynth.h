#pragma once
// Looping background music: a four-chord progression with pad, bass, an arpeggio and drums, in
// the key, tempo and colour of each map. A track is a whole number of bars and every note's
// tail wraps around to the start, so the loop has no seam.
#include <cstdint>
#include <vector>

namespace ql {

enum class MusicTheme { Menu, Hospital, Train, CityNight, Industrial };

class MusicSynth {
 public:
  explicit MusicSynth(int sampleRate);
  // variant 1 to 3 picks the progression and patterns; other values wrap into that range.
  // Mono float, 8 to 20 s long, peak below full scale.
  std::vector<float> track(MusicTheme theme, int variant, std::uint64_t seed) const;

 private:
  int rate_;
};

}  // namespace ql

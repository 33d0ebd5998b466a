#pragma once
// Looping background music: a four-chord progression with pad, bass, an arpeggio and drums, in
// the key, tempo and colour of a style the caller gives. A track is a whole number of bars and
// every note's tail wraps around to the start, so the loop has no seam.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ql {

// Semitones of the seven scale degrees above the tonic.
using MusicScale = std::array<int, 7>;

// 16 steps per bar: 'x' a full hit, 'o' a soft one, '.' rest.
struct MusicGroove {
  std::string_view kick, snare, hat, bass;
};

struct MusicStyle {
  enum class Pad { Saw, Triangle };
  enum class Lead { Pluck, Bell };
  int root;  // MIDI note of the tonic in the bass octave
  MusicScale scale;
  float bpm;
  std::array<std::array<int, 4>, 3> progressions;  // scale degrees from 0, one chord each
  std::array<MusicGroove, 3> grooves;              // one per variant, like the progressions
  Pad pad;
  float padCutoff;
  float padAttack;
  Lead lead;
  int leadSteps;  // arpeggio notes per bar: 4, 8 or 16
  float leadGain;
  bool clank;  // metal hits with the snare
  float bassDrive;
};

// One part of a level's layered piece. Every layer of a style made from one seed has the same
// tempo and length, so layers started together stay together as they loop.
enum class MusicLayer { Bed, Lead, Shimmer, Surge };

class MusicSynth {
 public:
  explicit MusicSynth(int sampleRate);
  // variant 1 to 3 picks the progression and patterns; other values wrap into that range.
  // Mono float, 8 to 20 s long, peak below full scale.
  std::vector<float> track(const MusicStyle& style, int variant, std::uint64_t seed) const;
  // One layer of the style's piece: the bed (drums, bass and pad), the arpeggio, the chords
  // an octave up, or the fight layer
  // (driving drums and bass) that comes in when the fighting does. Mono float, peak below full
  // scale, the same length for every layer of one seed.
  std::vector<float> layer(const MusicStyle& style, MusicLayer part, std::uint64_t seed) const;

 private:
  int rate_;
};

}  // namespace ql

#pragma once
// A small fixed set of positional voices shared by one family of sounds (bullet impacts, the
// zombies' voices). It bounds how many of them sound at once: a new sound takes a free voice, or
// the voice of a less important sound (farther away, then older), or is dropped. At most
// `perFrame` sounds start in one frame, each later one quieter than the one before it, so a
// shotgun's pellets make one hit with a little body rather than eight stacked at full volume.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Math.h"

namespace ql {

class AudioDevice;

struct PoolSound {
  Vec3 position;              // world, metres
  float volume = 1.0f;        // [Limit: 0 to 1]
  float pitch = 1.0f;         // [Limit: 0.05 to 3]
  float minDistance = 1.0f;   // full volume up to here (metres)
  float maxDistance = 30.0f;  // silent from here on (linear fall between)
  float priority = 0.0f;      // lower is more important (distance to the listener, say)
};

struct VoicePoolSettings {
  int voices = 6;              // [Limit: 1 to 32]
  int perFrame = 3;            // sounds started in one frame [Limit: >= 1]
  float sameFrameGain = 0.6f;  // each further sound of a frame is this much quieter [Limit: 0 to 1]
  bool steal = true;           // a more important sound takes the least important voice
};

class VoicePool {
 public:
  VoicePool(AudioDevice& device, VoicePoolSettings settings, const char* label);

  // The voice the sound plays on, or -1 when it was dropped (no clip, over the frame's budget,
  // or every voice busy with something at least as important).
  int play(std::shared_ptr<const AudioClip> clip, const PoolSound& sound);
  // Moves a sounding voice (its source follows a walking zombie); other slots are left alone.
  void move(int voice, Vec3 position);
  void stop(int voice);
  bool sounding(int voice) const;
  int soundingCount() const;
  // Once per frame, before the frame's plays: opens the frame's budget.
  void beginFrame();
  int size() const { return static_cast<int>(slots_.size()); }

 private:
  struct Slot {
    AudioVoice voice;
    float priority = 0.0f;
    unsigned long long started = 0;  // play number, for "older"
  };
  int pick(float priority) const;

  VoicePoolSettings settings_;
  std::vector<Slot> slots_;
  int startedThisFrame_ = 0;
  unsigned long long plays_ = 0;
};

}  // namespace ql

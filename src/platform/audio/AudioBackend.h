#pragma once
// The mixer behind the audio layer. Three implementations: OpenAL Soft on the default device,
// OpenAL Soft on its loopback device (renders into memory, for tests), and a null backend that
// records what was played (headless runs and tests). Game code reaches it only through
// AudioDevice and AudioVoice; everything here is called on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace ql {

// One line of diagnostics for the engine's log (the audio layer never prints on its own).
using AudioLogFn = std::function<void(std::string_view)>;

// A source of the mix. 0 never names a source.
using SourceId = std::uint32_t;

enum class RollOff {
  Linear,       // gain 1 up to minDistance, falling linearly to 0 at maxDistance; silent beyond
  Logarithmic,  // gain minDistance / distance, no further fall beyond maxDistance
};

// Everything a source component sets on its sound; pushed whole every frame.
struct SourceSettings {
  std::shared_ptr<const AudioClip> clip;  // what play() plays; may be empty
  float volume = 1.0f;                    // [Limit: 0 to 1]
  float pitch = 1.0f;                     // playback speed [Limit: 0.05 to 3]
  bool loop = false;
  float spatialBlend = 0.0f;  // 0 = 2D (no panning, no distance), 1 = fully positional
  float dopplerLevel = 1.0f;  // 0 = no Doppler shift [Limit: 0 to 5]
  // No effect chain is modelled yet; the switches are kept so a scene's settings survive.
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  float minDistance = 1.0f;    // metres, [Limit: >= 0]
  float maxDistance = 500.0f;  // metres, [Limit: >= minDistance]
  RollOff rollOff = RollOff::Logarithmic;
  bool playOnAwake = true;  // read by the owning component when it wakes
  bool music = false;       // music stays audible when sound effects are muted
  Vec3 position;            // world, metres
  Vec3 velocity;            // world, metres per second (Doppler)
};

struct ListenerState {
  Vec3 position;
  Quat rotation;  // the listener looks along rotation * +z with rotation * +y up
  Vec3 velocity;
};

struct MixSettings {
  float masterVolume = 1.0f;  // [Limit: 0 to 1]
  float musicVolume = 1.0f;   // sources flagged music [Limit: 0 to 1]
  bool effectsMuted = false;  // silences every source that is not music
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // Something can hear this mix (false for the null backend): managers that only shape what is
  // heard (impact pools, the zombies' chorus, music layers) stand aside when nobody listens.
  virtual bool audible() const { return true; }

  // Calls with an id that was never created, or was destroyed, do nothing.
  virtual SourceId createSource() = 0;
  virtual void destroySource(SourceId id) = 0;
  // Settings take effect at once for playing voices (gain, pitch, position). A new clip while the
  // source plays stops it, as a source plays one clip at a time.
  virtual void setSource(SourceId id, const SourceSettings& settings) = 0;
  // Starts the source's clip from the beginning (restarting it if it plays).
  virtual void play(SourceId id) = 0;
  // Plays `clip` once, overlapping whatever the source already plays, at the source's settings
  // with the volume multiplied by volumeScale [Limit: >= 0]. Loop does not apply.
  virtual void playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;
  // Stops the clip and every one-shot of the source.
  virtual void stop(SourceId id) = 0;
  virtual void pause(SourceId id) = 0;
  virtual void unpause(SourceId id) = 0;
  // The source's own clip (not its one-shots) is playing and not paused.
  virtual bool isPlaying(SourceId id) const = 0;
  // One-shots of the source still sounding (paused ones count).
  virtual int oneShotCount(SourceId id) const = 0;

  virtual void setListener(const ListenerState& listener) = 0;
  virtual void setMix(const MixSettings& mix) = 0;
  // Once per frame, after the components pushed their settings: moves voices relative to the
  // listener and retires finished ones. dtSeconds is the unscaled frame time.
  virtual void update(float dtSeconds) = 0;

  // Only the loopback device renders on request: `frames` stereo frames of the mix, interleaved
  // left/right floats. Other backends return an empty buffer.
  virtual bool canRender() const { return false; }
  virtual std::vector<float> render(int frames);
  virtual int outputSampleRate() const { return 0; }
};

}  // namespace ql

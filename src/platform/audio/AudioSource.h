#pragma once
// A sound on an object: a named clip, its mix settings, play / one-shot / stop. It owns one voice
// of the engine's audio device and pushes its settings and world position every frame. Without a
// device service (tests, tools) the null device is installed, which records what played.
#include <string>

#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace ql {

class AudioDevice;
class ClipLibrary;
class Engine;

enum class AudioRolloff { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
 public:
  std::string clip;  // a clip of the clip library ("gunshot_rifle", "music_menu"...)
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool music = false;  // stays audible when sound effects are off
  float spatialBlend = 0.0f;
  float dopplerLevel = 1.0f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloff rolloffMode = AudioRolloff::Logarithmic;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  bool isPlaying() const;
  int oneShotCount() const;

  // Run time only, not scene data: a manager that voices this source's one-shots itself (under
  // a budget of its own) sets deferOneShots; PlayOneShot then only counts the request and keeps
  // its clip and volume for the manager to read.
  bool deferOneShots = false;
  unsigned oneShotsAsked() const { return asked_; }
  const std::string& lastOneShot() const { return lastAsked_; }
  float lastOneShotVolume() const { return lastAskedVolume_; }

 private:
  void push();
  bool ensureVoice();
  AudioVoice voice_;
  bool wokeToPlay_ = false;
  unsigned asked_ = 0;  // wraps; readers compare for a change
  std::string lastAsked_;
  float lastAskedVolume_ = 1.0f;
};

// The engine's audio device and clip library as services, with the per-frame device update.
// Installs the null device and a memory-only library when called with no device.
AudioDevice& installAudioServices(Engine& engine, AudioDevice* device = nullptr,
                                  const std::string& cacheDir = {});

}  // namespace ql

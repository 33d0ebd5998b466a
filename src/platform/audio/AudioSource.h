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

 private:
  void push();
  bool ensureVoice();
  AudioVoice voice_;
  bool wokeToPlay_ = false;
};

// The engine's audio device and clip library as services, with the per-frame device update.
// Installs the null device and a memory-only library when called with no device.
AudioDevice& installAudioServices(Engine& engine, AudioDevice* device = nullptr,
                                  const std::string& cacheDir = {});

}  // namespace ql

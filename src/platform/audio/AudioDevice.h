#pragma once
// The audio output of the program: one per process, held by the application. It owns the
// backend, the listener (moved by the camera each frame) and the mix (master and music volume,
// the sound-effects mute), and hands out voices to the audio source components.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioVoice.h"

namespace ql {

class AudioDevice {
 public:
  explicit AudioDevice(std::unique_ptr<AudioBackend> backend, AudioLogFn log = {});
  // OpenAL on the default output; without one, the null backend and one log line.
  static AudioDevice openDefault(AudioLogFn log = {});
  // OpenAL's loopback device (no sound card needed); the null backend and one log line when
  // OpenAL cannot provide it (then canRender() is false).
  static AudioDevice openLoopback(int sampleRate, AudioLogFn log = {});
  static AudioDevice openNull(AudioLogFn log = {});

  ~AudioDevice();
  AudioDevice(AudioDevice&&) noexcept;
  AudioDevice& operator=(AudioDevice&&) noexcept;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  std::string_view backendName() const;
  // False on the null device (headless runs): nothing is heard, so nothing need be shaped.
  bool audible() const;
  // label names the voice in log lines (the object's name, say).
  AudioVoice createVoice(std::string label = {});

  void setListener(const ListenerState& listener);
  const ListenerState& listener() const { return listener_; }
  void setMasterVolume(float volume);
  void setMusicVolume(float volume);
  // The settings' "Sound" off: every source not flagged as music falls silent.
  void setEffectsMuted(bool muted);
  const MixSettings& mix() const { return mix_; }

  // Once per frame after the components pushed their settings; unscaled frame time.
  void update(float dtSeconds);

  bool canRender() const;
  // `frames` stereo frames, interleaved left/right (loopback only, else empty).
  std::vector<float> render(int frames);
  int outputSampleRate() const;

  AudioBackend& backend() { return *backend_; }

 private:
  std::shared_ptr<AudioBackend> backend_;
  AudioLogFn log_;
  ListenerState listener_;
  MixSettings mix_;
};

}  // namespace ql

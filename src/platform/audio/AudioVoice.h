#pragma once
// One source of the mix, owned by the component that sounds it (an audio source on an object).
// The component pushes its settings, position included, every frame with apply(); the handle
// frees its source when destroyed. A handle outliving its AudioDevice, or a default-constructed
// one, does nothing.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace ql {

class AudioVoice {
 public:
  AudioVoice() = default;
  AudioVoice(std::weak_ptr<AudioBackend> backend, SourceId id, std::string label, AudioLogFn log);
  ~AudioVoice();
  AudioVoice(AudioVoice&& other) noexcept;
  AudioVoice& operator=(AudioVoice&& other) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  bool valid() const;
  SourceId id() const { return id_; }
  // Out-of-range values are clamped (one log line per voice, naming the label).
  void apply(const SourceSettings& settings);
  const SourceSettings& settings() const { return settings_; }

  void play();
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  void stop();
  void pause();
  void unpause();
  bool isPlaying() const;
  int oneShotCount() const;

 private:
  void release();

  std::weak_ptr<AudioBackend> backend_;
  SourceId id_ = 0;
  std::string label_;
  AudioLogFn log_;
  SourceSettings settings_;
  bool warned_ = false;
};

}  // namespace ql

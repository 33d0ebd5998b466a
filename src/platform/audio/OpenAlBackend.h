#pragma once
// OpenAL Soft behind the AudioBackend interface. Every source is placed relative to the listener
// and attenuated by our own rules (AudioMath), so partial spatial blends and the null backend's
// report agree with what is heard. Voices come from a bounded pool of OpenAL sources.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace ql {

class OpenAlBackend final : public AudioBackend {
 public:
  // The system's default output device; nullptr when there is none, with the reason in whyNot.
  static std::unique_ptr<OpenAlBackend> openDefault(AudioLogFn log, std::string* whyNot);
  // The ALC_SOFT_loopback device: mixes only when render() asks, stereo float at sampleRate Hz.
  // Needs no sound card. nullptr (with the reason) when the extension or format is missing.
  static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, AudioLogFn log, std::string* whyNot);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view name() const override;
  SourceId createSource() override;
  void destroySource(SourceId id) override;
  void setSource(SourceId id, const SourceSettings& settings) override;
  void play(SourceId id) override;
  void playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
  void stop(SourceId id) override;
  void pause(SourceId id) override;
  void unpause(SourceId id) override;
  bool isPlaying(SourceId id) const override;
  int oneShotCount(SourceId id) const override;
  void setListener(const ListenerState& listener) override;
  void setMix(const MixSettings& mix) override;
  void update(float dtSeconds) override;
  bool canRender() const override;
  std::vector<float> render(int frames) override;
  int outputSampleRate() const override;

  // OpenAL sources in use by voices right now (the pool's high-water mark is bounded).
  int activeVoices() const;

 private:
  struct Impl;
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql

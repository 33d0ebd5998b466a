/*
 * Opens a backend, falling back to the null one, and passes the program's calls on to it. The
 * device holds the backend through a shared pointer while its voices hold weak ones, so voices go
 * dead with the device instead of dangling. Listener and mix values are cleaned and stored here
 * first, so the getters return what the backend was given.
 */
#include "platform/audio/AudioDevice.h"

#include <cmath>

#include "platform/audio/AudioMath.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"

namespace ql {

// A null backend is replaced, so the other methods can use backend_ unchecked until the device is
// moved from.
AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend, AudioLogFn log)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), log_(std::move(log)) {}

AudioDevice AudioDevice::openDefault(AudioLogFn log) {
  std::string why;
  // The log is passed as a copy here because it is still needed below, for the device or the
  // fallback message.
  auto al = OpenAlBackend::openDefault(log, &why);
  if (al) return AudioDevice(std::move(al), std::move(log));
  if (log) log("audio: " + why + ", playing silently");
  return AudioDevice(std::make_unique<NullAudioBackend>(), std::move(log));
}

AudioDevice AudioDevice::openLoopback(int sampleRate, AudioLogFn log) {
  std::string why;
  auto al = OpenAlBackend::openLoopback(sampleRate, log, &why);
  if (al) return AudioDevice(std::move(al), std::move(log));
  if (log) log("audio: " + why + ", playing silently");
  return AudioDevice(std::make_unique<NullAudioBackend>(), std::move(log));
}

AudioDevice AudioDevice::openNull(AudioLogFn log) {
  return AudioDevice(std::make_unique<NullAudioBackend>(), std::move(log));
}

AudioDevice::~AudioDevice() = default;
// A move hands over the same backend object, so voices created earlier stay valid.
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;

std::string_view AudioDevice::backendName() const { return backend_->name(); }

bool AudioDevice::audible() const { return backend_->audible(); }

AudioVoice AudioDevice::createVoice(std::string label) {
  return AudioVoice(backend_, backend_->createSource(), std::move(label), log_);
}

void AudioDevice::setListener(const ListenerState& listener) {
  auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  ListenerState l = listener;
  // A bad position keeps the last good one, so the listener does not jump to the origin for a
  // frame.
  if (!finite(l.position)) l.position = listener_.position;
  if (!finite(l.velocity)) l.velocity = {};
  l.rotation = l.rotation.normalized();
  // One sum tests all four components, since a NaN or infinity in any of them makes the total
  // non-finite.
  if (!std::isfinite(l.rotation.x + l.rotation.y + l.rotation.z + l.rotation.w))
    l.rotation = Quat::identity();
  listener_ = l;
  backend_->setListener(listener_);
}

void AudioDevice::setMasterVolume(float volume) {
  mix_.masterVolume = volume;
  // Cleaned before it is stored: 1.7 becomes 1, and NaN becomes 1 as well.
  mix_ = sanitizeMix(mix_);
  backend_->setMix(mix_);
}

void AudioDevice::setMusicVolume(float volume) {
  mix_.musicVolume = volume;
  mix_ = sanitizeMix(mix_);
  backend_->setMix(mix_);
}

void AudioDevice::setEffectsMuted(bool muted) {
  mix_.effectsMuted = muted;
  backend_->setMix(mix_);
}

void AudioDevice::update(float dtSeconds) { backend_->update(std::isfinite(dtSeconds) ? dtSeconds : 0.0f); }

bool AudioDevice::canRender() const { return backend_->canRender(); }

std::vector<float> AudioDevice::render(int frames) { return backend_->render(frames); }

int AudioDevice::outputSampleRate() const { return backend_->outputSampleRate(); }

}  // namespace ql

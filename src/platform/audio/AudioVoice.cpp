/*
 * Owns one source of a backend and destroys it when the voice goes away. The backend is held
 * weakly and locked for each call, so a voice may outlive its device: calls then do nothing and
 * queries return false or 0. Settings and one-shot scales are cleaned here before the backend gets
 * them.
 */
#include "platform/audio/AudioVoice.h"

#include <cmath>

#include "platform/audio/AudioMath.h"

namespace ql {

AudioVoice::AudioVoice(std::weak_ptr<AudioBackend> backend, SourceId id, std::string label, AudioLogFn log)
    : backend_(std::move(backend)), id_(id), label_(std::move(label)), log_(std::move(log)) {}

AudioVoice::~AudioVoice() { release(); }

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : backend_(std::move(other.backend_)),
      id_(other.id_),
      label_(std::move(other.label_)),
      log_(std::move(other.log_)),
      settings_(std::move(other.settings_)),
      warned_(other.warned_) {
  // Moving an integer leaves it unchanged, so the id is cleared by hand; the source then has one
  // owner and is destroyed once.
  other.id_ = 0;
  other.backend_.reset();
}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
  if (this != &other) {
    // Gives up the source held so far, which would otherwise stay in its backend with no owner.
    // The self-check above keeps a voice from destroying its own source here.
    release();
    backend_ = std::move(other.backend_);
    id_ = other.id_;
    label_ = std::move(other.label_);
    log_ = std::move(other.log_);
    settings_ = std::move(other.settings_);
    warned_ = other.warned_;
    other.id_ = 0;
    other.backend_.reset();
  }
  return *this;
}

void AudioVoice::release() {
  // A backend that is already gone took its sources with it, and id 0 names none, so repeated
  // calls are harmless.
  if (auto b = backend_.lock(); b && id_ != 0) b->destroySource(id_);
  backend_.reset();
  id_ = 0;
}

bool AudioVoice::valid() const { return id_ != 0 && !backend_.expired(); }

void AudioVoice::apply(const SourceSettings& settings) {
  settings_ = settings;
  std::string fault = sanitizeSettings(settings_);
  // Settings arrive every frame, so a lasting fault is logged once per voice; the values are still
  // corrected each time.
  if (!fault.empty() && !warned_) {
    warned_ = true;
    if (log_) log_("audio: source '" + label_ + "': " + fault);
  }
  if (auto b = backend_.lock()) b->setSource(id_, settings_);
}

void AudioVoice::play() {
  if (auto b = backend_.lock()) b->play(id_);
}

void AudioVoice::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  // Negative and non-finite scales become silence, but there is no upper limit here.
  if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
  if (auto b = backend_.lock()) b->playOneShot(id_, std::move(clip), volumeScale);
}

void AudioVoice::stop() {
  if (auto b = backend_.lock()) b->stop(id_);
}

void AudioVoice::pause() {
  if (auto b = backend_.lock()) b->pause(id_);
}

void AudioVoice::unpause() {
  if (auto b = backend_.lock()) b->unpause(id_);
}

bool AudioVoice::isPlaying() const {
  auto b = backend_.lock();
  return b && b->isPlaying(id_);
}

int AudioVoice::oneShotCount() const {
  auto b = backend_.lock();
  return b ? b->oneShotCount(id_) : 0;
}

}  // namespace ql

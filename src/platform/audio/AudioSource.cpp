/*
 * Connects a scene object's sound fields to a voice of the engine's audio device. The voice is
 * made on the first play request, and push() then copies the fields to it before each play and
 * again every LateUpdate. The device and clip library are engine services, installed on demand if
 * nobody did so earlier. A draw hook advances the device once per frame.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

AudioDevice& installAudioServices(Engine& engine, AudioDevice* device, const std::string& cacheDir) {
  // The first installation wins: later calls return that device and ignore both other arguments.
  if (AudioDevice* existing = engine.service<AudioDevice>()) return *existing;
  Log* log = &engine.log();
  auto logFn = [log](std::string_view l) { log->write(l); };
  // The caller's device is moved from, so use the returned reference afterwards.
  auto dev = std::make_shared<AudioDevice>(device ? std::move(*device) : AudioDevice::openNull(logFn));
  AudioDevice& ref = engine.setService(dev);
  engine.setService(std::make_shared<ClipLibrary>(cacheDir, logFn));
  Engine* e = &engine;
  // Looks the device up on each draw, so the hook does nothing if the service is absent.
  engine.addDrawHook([e] {
    if (AudioDevice* d = e->service<AudioDevice>()) d->update(e->time().unscaledDeltaTime);
  });
  return ref;
}

bool AudioSource::ensureVoice() {
  if (voice_.valid()) return true;
  AudioDevice& dev = installAudioServices(engine());
  voice_ = dev.createVoice(gameObject().name);
  return voice_.valid();
}

// Latched here and cleared by the first OnEnable, so disabling and enabling the object again does
// not restart the clip.
void AudioSource::Awake() { wokeToPlay_ = playOnAwake; }

void AudioSource::OnEnable() {
  if (wokeToPlay_ && !clip.empty()) Play();
  wokeToPlay_ = false;
}

void AudioSource::OnDisable() {
  if (voice_.valid()) voice_.stop();
}

void AudioSource::push() {
  if (!ensureVoice()) return;
  // Starts from the voice's last settings to keep the clip it already holds. The library is asked
  // only when the wanted name differs from that clip's name, not on every frame.
  SourceSettings s = voice_.settings();
  ClipLibrary* lib = engine().service<ClipLibrary>();
  if (lib && !clip.empty() && (!s.clip || s.clip->name() != clip)) s.clip = lib->clip(clip);
  if (clip.empty()) s.clip.reset();
  // Muting sends volume 0 rather than stopping, so the sound can become audible again partway
  // through.
  s.volume = mute ? 0.0f : volume;
  s.pitch = pitch;
  s.loop = loop;
  s.spatialBlend = spatialBlend;
  s.dopplerLevel = dopplerLevel;
  s.bypassEffects = bypassEffects;
  s.bypassListenerEffects = bypassListenerEffects;
  s.bypassReverbZones = bypassReverbZones;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  // Mapped by name because the two enums number their values in opposite order; a cast would swap
  // the curves.
  s.rollOff = rolloffMode == AudioRolloff::Linear ? RollOff::Linear : RollOff::Logarithmic;
  s.playOnAwake = playOnAwake;
  s.music = music;
  s.position = transform().position();
  voice_.apply(s);
}

void AudioSource::LateUpdate() {
  // Sources that have never been asked to play get no voice from this.
  if (voice_.valid()) push();
}

void AudioSource::Play() {
  // Pushed first so the voice has the current clip and volume when it starts.
  push();
  if (voice_.valid()) voice_.play();
}

void AudioSource::Stop() {
  if (voice_.valid()) voice_.stop();
}

void AudioSource::Pause() {
  if (voice_.valid()) voice_.pause();
}

void AudioSource::UnPause() {
  if (voice_.valid()) voice_.unpause();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  // Recorded before the deferral check, since a deferring manager reads the request from these
  // fields.
  ++asked_;
  lastAsked_ = clipName;
  // Includes the source's volume, unlike the scale passed to the voice below, whose settings
  // already carry it. With volume 0.5 and scale 0.8 this records 0.4; passing 0.4 on as the scale
  // would apply the volume twice and give 0.2.
  lastAskedVolume_ = mute ? 0.0f : volumeScale * volume;
  if (deferOneShots) return;
  push();
  ClipLibrary* lib = engine().service<ClipLibrary>();
  if (!voice_.valid() || !lib) return;
  if (auto c = lib->clip(clipName)) voice_.playOneShot(c, mute ? 0.0f : volumeScale);
}

bool AudioSource::isPlaying() const { return voice_.valid() && voice_.isPlaying(); }
int AudioSource::oneShotCount() const { return voice_.valid() ? voice_.oneShotCount() : 0; }

QL_REFLECT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("music", &AudioSource::music);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("dopplerLevel", &AudioSource::dopplerLevel);
  t.field("bypassEffects", &AudioSource::bypassEffects);
  t.field("bypassListenerEffects", &AudioSource::bypassListenerEffects);
  t.field("bypassReverbZones", &AudioSource::bypassReverbZones);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.field("rolloffMode", &AudioSource::rolloffMode);
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
}

}  // namespace ql

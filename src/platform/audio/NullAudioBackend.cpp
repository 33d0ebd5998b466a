/*
 * Keeps every sound source as plain state in a map and never touches a sound device. A play is
 * first logged through record() with the gain the listener would hear, and then becomes a
 * countdown in seconds of clip time. update() runs those countdowns and drops what has ended,
 * while stop(), a changed clip or destroySource() can end sounds sooner. The logged gain uses the
 * listener and mix stored at that moment, so set both before playing. An unknown id is ignored by
 * the commands and reads as false or zero in the queries.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioMath.h"

namespace ql {

namespace {
// Matches the OpenAL backend, so a test of voice stealing holds for both.
constexpr std::size_t kMaxShotsPerSource = 8;
}  // namespace

SourceId NullAudioBackend::createSource() {
  SourceId id = next_++;
  // Indexing creates the entry with default settings, so play() already finds the id before any
  // setSource().
  sources_[id];
  return id;
}

void NullAudioBackend::destroySource(SourceId id) { sources_.erase(id); }

void NullAudioBackend::setSource(SourceId id, const SourceSettings& settings) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  Source& s = it->second;
  // A different clip ends the source's own voice only; one-shots run on, since each holds its own
  // clip.
  if (s.settings.clip != settings.clip) s.playing = false;
  s.settings = settings;
}

void NullAudioBackend::record(SourceId id, const Source& s, const AudioClip* clip, float scale,
                              bool oneShot) {
  PlayRecord r;
  r.source = id;
  r.clip = clip ? clip->name() : std::string();
  r.volume = s.settings.volume;
  r.volumeScale = scale;
  r.pitch = s.settings.pitch;
  r.spatialBlend = s.settings.spatialBlend;
  r.position = s.settings.position;
  r.oneShot = oneShot;
  r.music = s.settings.music;
  r.gain = voiceGain(s.settings, mix_, listener_, scale);
  // A deque so the oldest leaves cheaply; its blocks are freed as they empty, so the record stays
  // the same size however long the game runs.
  if (plays_.size() >= kPlayLogLimit) plays_.pop_front();
  plays_.push_back(std::move(r));
  // Keeps counting past the log's limit: after 1030 plays the deque holds 1024 records and this
  // reads 1030.
  ++recorded_;
}

void NullAudioBackend::play(SourceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  Source& s = it->second;
  // Logged before the clip test, so playing a source without a clip still leaves a record.
  record(id, s, s.settings.clip.get(), 1.0f, false);
  if (!s.settings.clip) return;
  s.playing = true;
  s.paused = false;
  s.remaining = s.settings.clip->durationSeconds();
}

void NullAudioBackend::playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  auto it = sources_.find(id);
  if (it == sources_.end() || !clip) return;
  Source& s = it->second;
  record(id, s, clip.get(), volumeScale, true);
  // New shots go to the back, so the front is the oldest and a ninth shot replaces it.
  if (s.shots.size() >= kMaxShotsPerSource) s.shots.erase(s.shots.begin());
  // Must be read before the next line moves the clip away.
  float remaining = clip->durationSeconds();
  s.shots.push_back({std::move(clip), volumeScale, remaining});
}

void NullAudioBackend::stop(SourceId id) {
  auto it = sources_.find(id);
  if (it == sources_.end()) return;
  it->second.playing = false;
  it->second.paused = false;
  it->second.shots.clear();
}

void NullAudioBackend::pause(SourceId id) {
  auto it = sources_.find(id);
  // One flag holds the whole source: update() skips it, which freezes its one-shots too.
  if (it != sources_.end()) it->second.paused = true;
}

void NullAudioBackend::unpause(SourceId id) {
  auto it = sources_.find(id);
  if (it != sources_.end()) it->second.paused = false;
}

bool NullAudioBackend::isPlaying(SourceId id) const {
  auto it = sources_.find(id);
  return it != sources_.end() && it->second.playing && !it->second.paused;
}

int NullAudioBackend::oneShotCount(SourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? 0 : static_cast<int>(it->second.shots.size());
}

float NullAudioBackend::currentGain(SourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? 0.0f : voiceGain(it->second.settings, mix_, listener_, 1.0f);
}

void NullAudioBackend::update(float dtSeconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(dtSeconds > 0.0f)) return;
  for (auto& [id, s] : sources_) {
    if (s.paused) continue;
    // Pitch speeds up the clip: at pitch 2 a frame of 0.5 s uses up 1 s of it. A looping clip is
    // not counted down, so only a command ends it.
    float clipTime = dtSeconds * s.settings.pitch;
    if (s.playing && !s.settings.loop) {
      s.remaining -= clipTime;
      if (s.remaining <= 0.0f) s.playing = false;
    }
    for (Voice& v : s.shots) v.remaining -= clipTime;
    std::erase_if(s.shots, [](const Voice& v) { return v.remaining <= 0.0f; });
  }
}

}  // namespace ql

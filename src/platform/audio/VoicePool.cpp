/*
 * Shares a fixed array of voices among competing one-shot sounds. play checks the frame's budget,
 * asks pick for a slot, then records the priority and play number that later picks compare. A slot
 * is busy only while its voice still reports one-shots, so a finished sound frees it without any
 * call. Without beginFrame each frame, play refuses everything once perFrame sounds have started.
 */
#include "platform/audio/VoicePool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace ql {

VoicePool::VoicePool(AudioDevice& device, VoicePoolSettings settings, const char* label)
    : settings_(settings) {
  settings_.voices = std::clamp(settings_.voices, 1, 32);
  settings_.perFrame = std::max(1, settings_.perFrame);
  settings_.sameFrameGain = std::clamp(settings_.sameFrameGain, 0.0f, 1.0f);
  slots_.resize(static_cast<std::size_t>(settings_.voices));
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i].voice = device.createVoice(std::string(label) + " " + std::to_string(i));
}

void VoicePool::beginFrame() { startedThisFrame_ = 0; }

bool VoicePool::sounding(int voice) const {
  if (voice < 0 || voice >= size()) return false;
  return slots_[static_cast<std::size_t>(voice)].voice.oneShotCount() > 0;
}

int VoicePool::soundingCount() const {
  int n = 0;
  for (int i = 0; i < size(); ++i) n += sounding(i) ? 1 : 0;
  return n;
}

// A silent slot wins at once, whatever the priority. With all busy at 5, 12 and 12, the older 12
// is the victim: a newcomer at 11.9 takes it, one at 12 gets -1 because a tie doesn't steal.
int VoicePool::pick(float priority) const {
  int victim = -1;
  for (int i = 0; i < size(); ++i) {
    if (!sounding(i)) return i;
    const Slot& s = slots_[static_cast<std::size_t>(i)];
    if (victim < 0) {
      victim = i;
      continue;
    }
    const Slot& v = slots_[static_cast<std::size_t>(victim)];
    // The least important: farthest, and among equals the oldest.
    if (s.priority > v.priority || (s.priority == v.priority && s.started < v.started)) victim = i;
  }
  if (!settings_.steal || victim < 0) return -1;
  return priority < slots_[static_cast<std::size_t>(victim)].priority ? victim : -1;
}

int VoicePool::play(std::shared_ptr<const AudioClip> clip, const PoolSound& sound) {
  if (!clip || startedThisFrame_ >= settings_.perFrame) return -1;
  // NaN would make the comparisons in pick false, so a non-finite priority counts as very far
  // away.
  const float priority = std::isfinite(sound.priority) ? sound.priority : 1e9f;
  const int i = pick(priority);
  if (i < 0) return -1;
  Slot& s = slots_[static_cast<std::size_t>(i)];
  s.voice.stop();
  SourceSettings set;
  // At a gain of 0.6 the frame's sounds start at 1, 0.6 and 0.36 of their volume; dropped ones
  // don't count.
  set.volume = sound.volume * std::pow(settings_.sameFrameGain, static_cast<float>(startedThisFrame_));
  set.pitch = sound.pitch;
  set.spatialBlend = 1.0f;
  set.dopplerLevel = 0.0f;
  set.minDistance = sound.minDistance;
  set.maxDistance = std::max(sound.minDistance, sound.maxDistance);
  set.rollOff = RollOff::Linear;
  set.playOnAwake = false;
  set.position = sound.position;
  s.voice.apply(set);
  s.voice.playOneShot(std::move(clip), 1.0f);
  s.priority = priority;
  s.started = ++plays_;
  ++startedThisFrame_;
  return i;
}

void VoicePool::move(int voice, Vec3 position) {
  if (!sounding(voice)) return;
  AudioVoice& v = slots_[static_cast<std::size_t>(voice)].voice;
  SourceSettings set = v.settings();
  set.position = position;
  v.apply(set);
}

void VoicePool::stop(int voice) {
  if (voice < 0 || voice >= size()) return;
  slots_[static_cast<std::size_t>(voice)].voice.stop();
}

}  // namespace ql

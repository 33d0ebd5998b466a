/*
 * Works out how loud a voice is and where it sits relative to the listener, as pure functions of
 * the settings passed in. voiceGain multiplies the source's volume, the mix and the distance
 * attenuation, while the two listener-local functions turn world vectors into the listener's
 * frame. They do not check their input, so settings go through the sanitize functions first.
 */
#include "platform/audio/AudioMath.h"

#include <cmath>

namespace ql {

float distanceGain(RollOff rollOff, float minDistance, float maxDistance, float distance) {
  if (distance <= minDistance) return 1.0f;
  if (rollOff == RollOff::Linear) {
    if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
    // With min 2 and max 10, a source 4 m away gets 1 - 2/8 = 0.75. The test above keeps a
    // zero-width range from dividing by zero.
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
  }
  // With a zero minimum the quotient would be 0 at every distance, so only a source exactly at the
  // listener is heard.
  if (minDistance <= 0.0f) return 0.0f;
  // With min 1 and max 500, 4 m gives 0.25, and everything past 500 m stays at 0.002.
  return minDistance / std::fmin(distance, maxDistance);
}

float mixGain(const MixSettings& mix, bool music) {
  // Music ignores the effects mute, and effects ignore the music volume.
  float group = music ? mix.musicVolume : (mix.effectsMuted ? 0.0f : 1.0f);
  return mix.masterVolume * group;
}

float voiceGain(const SourceSettings& s, const MixSettings& mix, const ListenerState& listener,
                float volumeScale) {
  float att = distanceGain(s.rollOff, s.minDistance, s.maxDistance, distance(s.position, listener.position));
  // An attenuation of 0.25 at blend 0.5 gives 0.625, halfway between unattenuated and fully
  // attenuated.
  float spatial = lerpf(1.0f, att, s.spatialBlend);
  return s.volume * volumeScale * mixGain(mix, s.music) * spatial;
}

Vec3 listenerLocalPosition(const SourceSettings& s, const ListenerState& listener) {
  if (s.spatialBlend <= 0.0f) return {};
  Vec3 local = listener.rotation.inverse() * (s.position - listener.position);
  float d = local.length();
  // The lower bound also protects the division by d below.
  if (d < 1e-4f || s.spatialBlend >= 1.0f) return local;
  // Partly positional: keep the distance, turn the direction towards straight ahead, which the
  // stereo mix renders as the centre.
  Vec3 dir = lerp(Vec3::forward(), local / d, s.spatialBlend).normalized();
  // A source directly behind at blend 0.5 cancels against forward and leaves no direction. A unit
  // vector has squared length 1, so a value under 0.5 means there was nothing to normalize.
  if (dir.sqrLength() < 0.5f) dir = Vec3::forward();
  return dir * d;
}

Vec3 listenerLocalVelocity(const SourceSettings& s, const ListenerState& listener) {
  float k = s.dopplerLevel * s.spatialBlend;
  if (k <= 0.0f) return {};
  return listener.rotation.inverse() * ((s.velocity - listener.velocity) * k);
}

namespace {

// Keeps v within [lo, hi]; NaN takes the fallback. Records the first fault in `fault`.
void fix(float& v, float lo, float hi, float fallback, const char* what, std::string& fault) {
  float fixed = std::isnan(v) ? fallback : clampf(v, lo, hi);
  // NaN compares unequal to everything, so it is reported too.
  if (fixed != v && fault.empty())
    fault = std::string(what) + " " + std::to_string(v) + " out of range, using " + std::to_string(fixed);
  v = fixed;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::string sanitizeSettings(SourceSettings& s) {
  std::string fault;
  fix(s.volume, 0.0f, 1.0f, 1.0f, "volume", fault);
  fix(s.pitch, 0.05f, 3.0f, 1.0f, "pitch", fault);
  fix(s.spatialBlend, 0.0f, 1.0f, 0.0f, "spatial blend", fault);
  fix(s.dopplerLevel, 0.0f, 5.0f, 1.0f, "Doppler level", fault);
  fix(s.minDistance, 0.0f, 1e6f, 1.0f, "min distance", fault);
  // Needs the minimum already fixed, as that is the lower bound here: min 800 with max 500 gives
  // max 800.
  fix(s.maxDistance, s.minDistance, 1e6f, std::fmax(500.0f, s.minDistance), "max distance", fault);
  if (!finite(s.position)) {
    if (fault.empty()) fault = "position is not finite, using the origin";
    s.position = {};
  }
  if (!finite(s.velocity)) {
    if (fault.empty()) fault = "velocity is not finite, using zero";
    s.velocity = {};
  }
  return fault;
}

MixSettings sanitizeMix(MixSettings mix) {
  std::string ignored;
  fix(mix.masterVolume, 0.0f, 1.0f, 1.0f, "master volume", ignored);
  fix(mix.musicVolume, 0.0f, 1.0f, 1.0f, "music volume", ignored);
  return mix;
}

}  // namespace ql

#pragma once
// The gain and placement rules that every backend shares, so the null backend reports exactly
// what OpenAL is told to play.
#include <string>

#include "platform/audio/AudioBackend.h"

namespace ql {

// Distance attenuation alone, 0 to 1.
float distanceGain(RollOff rollOff, float minDistance, float maxDistance, float distance);
// Master, music and effects-mute factor for a source.
float mixGain(const MixSettings& mix, bool music);
// Final gain of one voice of a source heard by the listener: volume, mix, and the distance
// attenuation weighted by the spatial blend; volumeScale is the one-shot's scale (1 otherwise).
float voiceGain(const SourceSettings& s, const MixSettings& mix, const ListenerState& listener,
                float volumeScale);
// The source's position in the listener's frame (x right, y up, z ahead), for panning. A 2D
// source sits at the listener; a partly positional one is pulled towards straight ahead.
Vec3 listenerLocalPosition(const SourceSettings& s, const ListenerState& listener);
// Source velocity relative to the listener in the listener's frame, scaled by Doppler level and
// spatial blend.
Vec3 listenerLocalVelocity(const SourceSettings& s, const ListenerState& listener);
// Replaces out-of-range or non-finite values by the nearest valid one (NaN by the default).
// Returns a description of the first fault, or an empty string when the settings were valid.
std::string sanitizeSettings(SourceSettings& s);
MixSettings sanitizeMix(MixSettings mix);

}  // namespace ql

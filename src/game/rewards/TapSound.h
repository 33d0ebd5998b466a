#pragma once
// The button tap of the reward screens. "Music" governs it: 0 plays at full volume, 1 silences it,
// any other value leaves the volume the scene gave the source.
namespace ql {

class AudioSource;
class PrefsStore;

void setTapVolumeFromMusic(AudioSource* tap, const PrefsStore& prefs);
void playTap(AudioSource* tap);

}  // namespace ql

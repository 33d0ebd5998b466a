#pragma once
// The audio settings as the menu screens apply them.
namespace ql {

class AudioSource;
class Engine;

// "Music" 0: both sources at full volume; 1: both silent; any other value leaves them as the
// scene set them. Returns whether the value was one of the two. Either source may be null.
bool applyMusicVolumes(int music, AudioSource* tapSound, AudioSource* menuMusic);

// "Sound" 1 mutes every sound that is not music, through the engine's audio device;
// 0 unmutes; other values change nothing.
void applySoundSetting(Engine& engine, int sound);

}  // namespace ql

#include "game/menus/MenuAudio.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace ql {

bool applyMusicVolumes(int music, AudioSource* tapSound, AudioSource* menuMusic) {
  if (music != 0 && music != 1) return false;
  const float volume = music == 0 ? 1.0f : 0.0f;
  if (tapSound) tapSound->volume = volume;
  if (menuMusic) menuMusic->volume = volume;
  return true;
}

void applySoundSetting(Engine& engine, int sound) {
  if (sound != 0 && sound != 1) return;
  // The app installs the real device before the first scene; tools and tests get the null one.
  installAudioServices(engine).setEffectsMuted(sound == 1);
}

}  // namespace ql

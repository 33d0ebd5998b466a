/*
 * Sets the tap's volume and plays it in separate calls, each doing nothing for a null source.
 */
#include "game/rewards/TapSound.h"

#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

void setTapVolumeFromMusic(AudioSource* tap, const PrefsStore& prefs) {
  if (!tap) return;
  int music = prefs.getInt(keys::Music);
  if (music == 0)
    tap->volume = 1.0f;
  else if (music == 1)
    tap->volume = 0.0f;
}

// Never reads the setting, so a changed one is heard only after setTapVolumeFromMusic runs again.
void playTap(AudioSource* tap) {
  if (tap) tap->Play();
}

}  // namespace ql

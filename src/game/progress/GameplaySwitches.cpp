/*
 * Reads two stored switches, each with its own answer for a missing value.
 */
#include "game/progress/GameplaySwitches.h"

#include "game/progress/PrefKeys.h"

namespace ql {

bool autoFireOn(const PrefsStore& prefs, bool touchScreen) {
  // The -1 marks an unset key, which then falls through to touchScreen.
  const int v = prefs.getInt(keys::AutoFire, -1);
  if (v == 0 || v == 1) return v == 1;
  return touchScreen;
}

bool screenShakeOn(const PrefsStore& prefs) { return prefs.getInt(keys::ScreenShake, 1) != 0; }

}  // namespace ql

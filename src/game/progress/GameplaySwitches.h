#pragma once
// What the two stored play switches of the settings panel mean, read the same way by the panel
// and by the level: "AutoFire" 1 or 0 (anything else, or nothing stored, follows the device: on for
// a touch screen, where aiming and tapping fire at once is hard) and "ScreenShake" 0 or 1
// (anything but 0 is on).
#include "platform/prefs/PrefsStore.h"

namespace ql {

bool autoFireOn(const PrefsStore& prefs, bool touchScreen);
bool screenShakeOn(const PrefsStore& prefs);

}  // namespace ql

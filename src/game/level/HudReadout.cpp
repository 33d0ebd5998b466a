/*
 * Each late update pulls current values from the player, the weapon set and the kill tally through
 * their static instances and writes them to the HUD. A source that is absent leaves its widgets
 * showing what they last had.
 */
#include "game/level/HudReadout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

namespace {
// Assigns only a changed string, so a steady value leaves the widget untouched.
void put(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.get(); text && text->text != s) text->text = s;
}
// Rounds up, so 0.2 hit points still read 1 rather than 0. Non-finite values are caught first
// because they cannot be cast to int.
int shown(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::ceil(v), 0.0f, 1e6f));
}
}  // namespace

void HudReadout::LateUpdate() {
  if (PlayerVitals* p = PlayerVitals::instance.get()) {
    put(hitPoints, std::to_string(shown(p->hitPoints)));
    if (Image* bar = hitPointsBar.get())
      bar->fillAmount =
          p->maximumHitPoints > 0 ? std::clamp(p->hitPoints / p->maximumHitPoints, 0.0f, 1.0f) : 0.0f;
  }
  if (WeaponSet* set = WeaponSet::instance.get()) {
    // Stays empty with no weapon in hand, which clears both texts.
    std::string a;
    if (WeaponUnit* w = set->CurrentWeaponBehaviorComponent.get()) {
      a = w->isgrenade
              ? std::to_string(std::max(0, w->ammo))
              : std::to_string(std::max(0, w->bulletsLeft)) + " / " + std::to_string(std::max(0, w->ammo));
    }
    put(ammo, a);
    put(ammoShadow, a);
  }
  if (GameManager* gm = GameManager::instance.get()) {
    int target = 0;
    int level = prefs().getInt(keys::CurrentLevel, 0);
    std::string k = std::to_string(gm->killcount);
    // Reads "12 / 40" with a target and just "12" without one.
    if (gm->targetFor(level, target)) k += " / " + std::to_string(target);
    put(kills, k);
  }
}

QL_REFLECT(HudReadout) {
  t.field("hitPoints", &HudReadout::hitPoints);
  t.field("hitPointsBar", &HudReadout::hitPointsBar);
  t.field("ammo", &HudReadout::ammo);
  t.field("ammoShadow", &HudReadout::ammoShadow);
  t.field("kills", &HudReadout::kills);
}

}  // namespace ql

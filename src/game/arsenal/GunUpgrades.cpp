/*
 * Keeps one upgrade track in step with the prefs store. InitUpgrades must run first, since it
 * composes the key the other methods use. When nothing is stored under it, the level in memory
 * stands, because it is passed as the default.
 */
#include "game/arsenal/GunUpgrades.h"

#include "game/progress/PrefKeys.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

void GunUpgrades::InitUpgrades(PrefsStore& prefs) {
  _gunUpgradeID = keys::upgradeKey(_gunID);
  _upgradeCurrentLevel = prefs.getInt(_gunUpgradeID, _upgradeCurrentLevel);
  _gunHasUpgrade = _upgradeCurrentLevel != _upgradeMaxLevel;
}

bool GunUpgrades::gunHasUpgrade(PrefsStore& prefs) {
  _upgradeCurrentLevel = prefs.getInt(_gunUpgradeID, _upgradeCurrentLevel);
  _gunHasUpgrade = _upgradeCurrentLevel != _upgradeMaxLevel;
  return _gunHasUpgrade;
}

int GunUpgrades::gunUpgradeLevel(PrefsStore& prefs) {
  _upgradeCurrentLevel = prefs.getInt(_gunUpgradeID, _upgradeCurrentLevel);
  return _upgradeCurrentLevel;
}

void GunUpgrades::setGunUpgradeLevel(PrefsStore& prefs, int value) {
  _upgradeCurrentLevel = value;
  prefs.setInt(_gunUpgradeID, value);
}

// Asking gunHasUpgrade refreshes the level from the store before the price is chosen.
int GunUpgrades::gunUpgradePrice(PrefsStore& prefs) { return gunHasUpgrade(prefs) ? _gunUpgradePrice : 0; }

}  // namespace ql

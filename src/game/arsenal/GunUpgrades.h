#pragma once
// One upgrade track of a gun as list data: its level lives under "upgrade" + gun id.
#include <string>

namespace ql {

class PrefsStore;

struct GunUpgrades {
  int _gunID = 0;
  std::string _gunUpgradeID;  // the composed key, set by InitUpgrades
  int _upgradeCurrentLevel = 1;
  int _upgradeMaxLevel = 5;
  int _gunUpgradePrice = 0;
  bool _gunHasUpgrade = false;

  void InitUpgrades(PrefsStore& prefs);
  bool gunHasUpgrade(PrefsStore& prefs);
  int gunUpgradeLevel(PrefsStore& prefs);
  void setGunUpgradeLevel(PrefsStore& prefs, int value);
  int gunUpgradePrice(PrefsStore& prefs);  // 0 at the highest level
};

}  // namespace ql

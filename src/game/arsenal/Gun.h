#pragma once
// One entry of the arsenal list (a base gun or a skin). The stored per-gun keys are the truth;
// the stats and prices here are copies that the arsenal's refreshes re-read.
#include <climits>
#include <string>
#include <vector>

#include "game/arsenal/GunSkins.h"
#include "game/arsenal/GunUpgrades.h"
#include "platform/core/Component.h"

namespace ql {

class Guns;
class GunUIRefrences;
class ScrollRect_Control;
class Slider;
class Text;
struct GunEntry;

class Gun : public Component {
 public:
  int _gunID = 0;  // 0..41, equal to the entry's place in the arsenal list
  std::string _gunName;
  std::string _tileName;  // what the list tile says: a skin's own name ("Woodland"); empty: _gunName
  int _gunPrice = 0;      // default of the stored price
  bool _isEquipped = false;
  bool _isUnlocked = false;  // not read: unlocking follows the stored price
  bool _isActive = false;    // this entry is the shown one
  Ref<GameObject> _Gunskin;  // preview model, shown while the entry is selected

  int GunDamage = 0, GunAccuracy = 0, GunReload = 0, GunMagzine = 0;
  Ref<Text> GunDamagetext, GunAccuracytext, GunReloadtext, GunMagzinetext;
  Ref<Slider> GunDamageSlider, GunAccuracySlider, GunReloadSlider, GunMagzineSlider;

  int GunAmoo = 0;
  Ref<Text> GunAmootext;
  Ref<GameObject> GunAmoobutton;
  int GunUpgradePrice = 0;
  int GunUpgradeNo = 0;  // presses of buy/upgrade this visit; never stored
  std::string gunIconMain, gunIconSmall;
  Ref<GameObject> GunMainIcon;  // not used

  std::vector<GunSkins> _skins;           // list data, filled from the gun table
  std::vector<GunUpgrades> _gunUpgrades;  // list data, filled from the gun table
  Ref<GunUIRefrences> _gunUIRefrences;
  Ref<Guns> _gunsController;
  Ref<ScrollRect_Control> _ScrollRect_Control;

  void Start() override;

  void InitGun();
  void UpdateUI();
  void OnButtonClick();

  int gunID() const { return _gunID; }
  const std::string& gunName() const { return _gunName; }
  GameObject* gunskin() const { return _Gunskin.get(); }
  int gunPrice();  // stored "price" + id, default _gunPrice
  void setGunPrice(int value);
  bool isUnlocked();        // stored price 0 or less
  bool isEquipped() const;  // stored "CurrentEquipedGun" (0 when missing) is this entry
  void setIsEquipped(bool value);

  // Takes the entry's scene values from a row of the gun table; the skin and upgrade records of
  // a base gun come from its two skin rows.
  void applyTableRow(const GunEntry& row, const GunEntry* skinA, const GunEntry* skinB);

 private:
  int priceCap_ = INT_MAX;  // the table's price; a stored price never reads above it
};

}  // namespace ql

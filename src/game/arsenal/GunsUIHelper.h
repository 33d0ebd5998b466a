#pragma once
// The arsenal screen's shared widgets, written by the `Guns` controller for the shown entry.
#include "platform/core/Component.h"

namespace ql {

class Button;
class Image;
class Text;

class GunsUIHelper : public Component {
 public:
  Ref<Text> txtGunNameTitle;
  Ref<Text> txtGunPrice;         // price, next upgrade price, or empty at the cap
  Ref<Text> txtUpgradePriceBtn;  // caption of the buy/upgrade button, which is its parent object
  Ref<GameObject> _ammoObj;      // ammunition panel
  Ref<Button> btnEquiped;
  Ref<GameObject> guns_skins;  // the shown entry's preview model
  Ref<GameObject> GunSpecs;    // stats panel
  Ref<GameObject> dlgBuyWithGold;
  Ref<Text> txtGoldNeeded;
  Ref<GameObject> dlgCoinsStore;
  // Kept for the screen's layout; no code reads them.
  Ref<Text> txtGunAmmo;
  Ref<Text> txtGunAmmoPrice;
  Ref<Text> txtGunUpgradePrice;
  Ref<Image> imgGunIconMain;
  Ref<GameObject> spownimage;
  Ref<Button> btnGunPrice;
};

}  // namespace ql

/*
 * Publishes the arsenal screen's widget references by string name to the type registry, and holds
 * no behaviour of its own.
 */
#include "game/arsenal/GunsUIHelper.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql {

// The string is the key and the member pointer is its target, so renaming a member leaves the key
// as it was. Data that uses a name stops matching if the string itself is edited.
QL_REFLECT(GunsUIHelper) {
  t.field("txtGunNameTitle", &GunsUIHelper::txtGunNameTitle);
  t.field("txtGunPrice", &GunsUIHelper::txtGunPrice);
  t.field("txtUpgradePriceBtn", &GunsUIHelper::txtUpgradePriceBtn);
  t.field("_ammoObj", &GunsUIHelper::_ammoObj);
  t.field("btnEquiped", &GunsUIHelper::btnEquiped);
  t.field("guns_skins", &GunsUIHelper::guns_skins);
  t.field("GunSpecs", &GunsUIHelper::GunSpecs);
  t.field("dlgBuyWithGold", &GunsUIHelper::dlgBuyWithGold);
  t.field("txtGoldNeeded", &GunsUIHelper::txtGoldNeeded);
  t.field("dlgCoinsStore", &GunsUIHelper::dlgCoinsStore);
  t.field("txtGunAmmo", &GunsUIHelper::txtGunAmmo);
  t.field("txtGunAmmoPrice", &GunsUIHelper::txtGunAmmoPrice);
  t.field("txtGunUpgradePrice", &GunsUIHelper::txtGunUpgradePrice);
  t.field("imgGunIconMain", &GunsUIHelper::imgGunIconMain);
  t.field("spownimage", &GunsUIHelper::spownimage);
  t.field("btnGunPrice", &GunsUIHelper::btnGunPrice);
}

}  // namespace ql

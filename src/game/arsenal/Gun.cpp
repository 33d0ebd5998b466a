/*
 * Fills one entry of the arsenal list from a gun table row, draws its tile and passes a tap on to
 * the list. The price and the equipped state are read from the store at each query, so _gunPrice
 * and _isEquipped are only copies. applyTableRow has to come before the price queries, because it
 * sets the id that forms the store key and the cap that bounds the result.
 */
#include "game/arsenal/Gun.h"

#include <algorithm>
#include <string>

#include "game/arsenal/GunTable.h"
#include "game/arsenal/GunUIRefrences.h"
#include "game/arsenal/Guns.h"
#include "game/arsenal/ScrollRect_Control.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

void Gun::Start() {
  _gunsController = Ref<Guns>(getComponentInParent<Guns>());
  _ScrollRect_Control = Ref<ScrollRect_Control>(getComponentInParent<ScrollRect_Control>());
  UpdateUI();
}

void Gun::InitGun() { UpdateUI(); }

// Each widget is optional, and without the reference holder nothing is drawn. The highlight
// follows _isActive, while the equipped label asks the store, so a change to either shows only
// after another call.
void Gun::UpdateUI() {
  GunUIRefrences* ui = _gunUIRefrences.get();
  if (!ui) return;
  if (Image* i = ui->imgGunActiveImage.get()) i->setEnabled(_isActive);
  if (Image* i = ui->imgGunNameActive.get()) i->setEnabled(_isActive);
  // A skin's small tile sits under its gun: its own word fits there, the full name does not.
  if (Text* t = ui->txtGunName.get()) {
    if (_tileName.empty())
      LocalizedText::show(*t, "gun." + std::to_string(_gunID), {}, _gunName);
    else
      LocalizedText::show(*t, "skin." + _tileName, {}, _tileName);
  }
  if (Text* t = ui->txtGunEquiped.get()) LocalizedText::show(*t, isEquipped() ? "arsenal.equipped" : "");
  if (Image* i = ui->imgGunIcon.get()) {
    i->sprite = gunIconSmall;
    i->SetNativeSize();
  }
}

void Gun::OnButtonClick() {
  if (Guns* g = _gunsController.get()) g->ActiveGun(_gunID);
  if (ScrollRect_Control* s = _ScrollRect_Control.get()) s->ButtonClicked(_gunID);
}

// With a table price of 500, a stored 900 reads as 500 and a stored -20 as 0. The inner max keeps
// the upper bound from falling below the lower one, which std::clamp requires. The result also
// becomes the default for the next read if the key is missing.
int Gun::gunPrice() {
  // A damaged store may hold any number: the price stays between free and the table's price.
  _gunPrice = std::clamp(prefs().getInt(keys::priceKey(_gunID), _gunPrice), 0, std::max(0, priceCap_));
  return _gunPrice;
}

// The value is stored as given; the limits apply when gunPrice reads it back.
void Gun::setGunPrice(int value) {
  _gunPrice = value;
  prefs().setInt(keys::priceKey(_gunID), value);
}

bool Gun::isUnlocked() { return gunPrice() <= 0; }

bool Gun::isEquipped() const { return prefs().getInt(keys::CurrentEquipedGun, 0) == _gunID; }

// The label does not follow this flag: CurrentEquipedGun must be stored before the call for the
// redraw to show the change.
void Gun::setIsEquipped(bool value) {
  _isEquipped = value;
  UpdateUI();
}

// Resets the price copy to the table's default without touching the store, and does not redraw.
void Gun::applyTableRow(const GunEntry& row, const GunEntry* skinA, const GunEntry* skinB) {
  _gunID = row.id;
  _gunName = row.name;
  _tileName = row.skinId;
  _gunPrice = row.price;
  priceCap_ = row.price;
  GunDamage = row.damage;
  GunAccuracy = row.accuracy;
  GunReload = row.reload;
  GunMagzine = row.magzine;
  GunAmoo = row.ammo;
  GunUpgradePrice = row.upgradePrice;
  GunUpgradeNo = row.upgradeNo;
  gunIconMain = row.iconMain;
  gunIconSmall = row.iconSmall;
  _skins.clear();
  // A null skin is skipped. The record carries the base gun's id, not the skin row's, since the
  // skin's store key is built from it.
  for (const GunEntry* s : {skinA, skinB})
    if (s) _skins.push_back(GunSkins{row.id, s->skinId, s->price, s->iconSmall, false});
  _gunUpgrades.clear();
  // Skin entries get no upgrade record of their own.
  if (!GunTable::isSkin(row.id))
    _gunUpgrades.push_back(GunUpgrades{row.id, {}, 1, 5, row.upgradePrice, true});
}

QL_REFLECT(Gun) {
  t.field("_gunID", &Gun::_gunID);
  t.field("_gunName", &Gun::_gunName);
  t.field("_gunPrice", &Gun::_gunPrice);
  t.field("_isEquipped", &Gun::_isEquipped);
  t.field("_isUnlocked", &Gun::_isUnlocked);
  t.field("_isActive", &Gun::_isActive);
  t.field("_Gunskin", &Gun::_Gunskin);
  t.field("GunDamage", &Gun::GunDamage);
  t.field("GunAccuracy", &Gun::GunAccuracy);
  t.field("GunReload", &Gun::GunReload);
  t.field("GunMagzine", &Gun::GunMagzine);
  t.field("GunDamagetext", &Gun::GunDamagetext);
  t.field("GunAccuracytext", &Gun::GunAccuracytext);
  t.field("GunReloadtext", &Gun::GunReloadtext);
  t.field("GunMagzinetext", &Gun::GunMagzinetext);
  t.field("GunDamageSlider", &Gun::GunDamageSlider);
  t.field("GunAccuracySlider", &Gun::GunAccuracySlider);
  t.field("GunReloadSlider", &Gun::GunReloadSlider);
  t.field("GunMagzineSlider", &Gun::GunMagzineSlider);
  t.field("GunAmoo", &Gun::GunAmoo);
  t.field("GunAmootext", &Gun::GunAmootext);
  t.field("GunAmoobutton", &Gun::GunAmoobutton);
  t.field("GunUpgradePrice", &Gun::GunUpgradePrice);
  t.field("GunUpgradeNo", &Gun::GunUpgradeNo);
  t.field("gunIconMain", &Gun::gunIconMain);
  t.field("gunIconSmall", &Gun::gunIconSmall);
  t.field("GunMainIcon", &Gun::GunMainIcon);
  t.field("_gunUIRefrences", &Gun::_gunUIRefrences);
  t.field("_gunsController", &Gun::_gunsController);
  t.field("_ScrollRect_Control", &Gun::_ScrollRect_Control);
  t.method("InitGun", &Gun::InitGun);
  t.method("OnButtonClick", &Gun::OnButtonClick);
}

}  // namespace ql

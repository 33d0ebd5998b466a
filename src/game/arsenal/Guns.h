#pragma once
// The arsenal screen's controller: browses the 42 list entries, shows the shown entry's name,
// price, stats and ammunition, equips it (the level loadout reads "currActiveGun"), and runs the
// money actions: buy, upgrade, pay a shortfall with gold bricks, buy ammunition. Every balance
// change goes through the wallet.
#include <string>
#include <vector>

#include "game/arsenal/GunTable.h"
#include "platform/core/Component.h"

namespace ql {

class AudioSource;
class Gun;
class GunsUIHelper;
class MyCoinManager;
class ScrollRect_Control;

class Guns : public Component {
 public:
  static constexpr int kUpgradeStep = 10;       // added to each stat per upgrade
  static constexpr int kUpgradePriceStep = 50;  // added to the next upgrade's price
  static constexpr int kPressCap = 6;           // presses of buy/upgrade per visit
  static constexpr int kCoinsPerBrick = 100;
  static constexpr int kAmmoPrice = 5;

  std::vector<Ref<Gun>> _myGuns;  // element i is the entry with _gunID i
  Ref<GameObject> _gunsParent;    // not used
  Ref<GunsUIHelper> _gunsUIHelper;
  Ref<ScrollRect_Control> _scrollRect_Control;
  Ref<GameObject> gunicon;  // template of the large icon
  Ref<GameObject> guniconparent;
  Ref<GameObject> currentIcon;
  Ref<AudioSource> tap_sound;
  int lastActiveGun = 0;
  int currActiveGun = 0;  // the shown entry; the equipped one is the stored "currActiveGun"

  // The balance table under the assets folder whose rows become the entries' starting values;
  // empty keeps the scene's values (and sells no ammunition).
  std::string balanceTable = "config/guns.json";
  Ref<GameObject> storePanel;  // what the coin-store dialog's store button opens

  void Awake() override;
  void Start() override;

  void ActiveGun(int number);
  void Update_gun();
  void UpdateUI();
  void Equipebtn();
  void DequipeGun(int number);
  void instantiate_weaponicon();
  void Upgrade_Buy();
  void BuyWithGold();
  void UpgradeAmoo();
  void Update_Amoo();
  void closegold_fn();
  void closestore_fn();
  void openstore_fn();

  // Entry i of the list, or nullptr outside the list (or for an empty slot).
  Gun* gun(int i) const;
  const GunTable& table() const { return table_; }

 private:
  void playTap();
  MyCoinManager* wallet();
  // The buy/upgrade step after the press counters; true when the gun was bought or upgraded.
  bool buyOrUpgrade(Gun& g, MyCoinManager& w);
  void offerGold(long long shortfall);
  void showCoinStore();
  bool damageAtCap(int entry) const;
  // A stored stat, level or upgrade price of an entry, brought into what the table allows: from
  // the entry's starting value to what upgrades up to the top level add (without a table, only
  // below zero is out of range).
  int storedInRange(int entry, std::string_view suffix) const;
  GameObject* upgradeButtonObject() const;
  GunTable table_;
};

}  // namespace ql

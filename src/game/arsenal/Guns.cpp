/*
 * Runs the arsenal screen: browsing the list, showing stats, equipping, and paying for guns,
 * upgrades and ammunition. Awake fills the entries from the balance table, then Start prepares
 * them and opens the stored gun through ActiveGun. currActiveGun names the entry the button
 * handlers work on; the prefs store keeps the lasting values, and the entry's fields mirror them
 * for display. A purchase runs from Upgrade_Buy into buyOrUpgrade; if coins fall short but gold
 * would cover the rest, a dialog is offered, and BuyWithGold changes bricks into coins and runs
 * buyOrUpgrade again.
 */
#include "game/arsenal/Guns.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/arsenal/Gun.h"
#include "game/arsenal/GunsUIHelper.h"
#include "game/arsenal/ScrollRect_Control.h"
#include "game/progress/CompactNumber.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPath.h"
#include "platform/core/ContentDamage.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

namespace {

// Sums are worked out in long long and brought back through here, because overflow of a signed int
// is undefined. INT_MAX + 5 becomes INT_MAX.
int clampInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Adds to a stored counter without wrapping.
int bump(PrefsStore& p, const std::string& key, int by) {
  // The cast comes before the addition so that the sum itself is done in the wide type. A missing
  // key counts as 0, so the first bump stores just the step.
  int v = clampInt(static_cast<long long>(p.getInt(key, 0)) + by);
  p.setInt(key, v);
  return v;
}

// An unset reference is skipped, so a scene may leave a label out.
void show(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->text = s;
}

// A caption from the language tables, kept in the player's language.
void say(const Ref<Text>& t, std::string key, std::vector<std::string> args = {}, std::string fallback = {}) {
  if (Text* text = t.get()) LocalizedText::show(*text, std::move(key), std::move(args), std::move(fallback));
}

// The label gets the shortened form of the number, the slider the full value.
void showStat(int value, const Ref<Text>& text, const Ref<Slider>& slider) {
  show(text, compactNumber(value));
  if (Slider* s = slider.get()) s->setValue(static_cast<float>(value));
}

void setActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// nullptr stands both for an index outside the list and for an empty reference inside it, so
// callers need a single test.
Gun* Guns::gun(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= _myGuns.size()) return nullptr;
  return _myGuns[static_cast<size_t>(i)].get();
}

void Guns::Awake() {
  // An empty path turns the table off without a message; a file that fails to load is reported
  // below. In both cases the entries keep their scene values.
  if (balanceTable.empty()) return;
  std::string err;
  table_ = GunTable::fromFile(assetFile(engine().assetsDir(), balanceTable), &err);
  if (!table_.loaded()) {
    reportContentDamage(engine(), "Guns: " + err + "; the entries keep their scene values");
    return;
  }
  // A list of another length is logged but still used: the loop runs over the table's ids, and
  // gun(i) skips those the list does not hold.
  if (_myGuns.size() != static_cast<size_t>(GunTable::kEntries))
    logLine("Guns: the list holds " + std::to_string(_myGuns.size()) + " entries, the gun table 42");
  for (int i = 0; i < GunTable::kEntries; ++i) {
    Gun* g = gun(i);
    if (!g) continue;
    // The position in the list doubles as the id in the table and in the stored keys, so an entry
    // whose id differs gets no row.
    if (g->_gunID != i) {
      logLine("Guns: list entry " + std::to_string(i) + " carries gun id " + std::to_string(g->_gunID));
      continue;
    }
    // A base gun also receives the rows of its two skins: for gun 3 these are 14 + 6 = 20 and 21.
    // A skin gets nullptr for both.
    bool base = !GunTable::isSkin(i);
    g->applyTableRow(*table_.entry(i), base ? table_.entry(GunTable::kBaseGuns + 2 * i) : nullptr,
                     base ? table_.entry(GunTable::kBaseGuns + 2 * i + 1) : nullptr);
  }
}

void Guns::Start() {
  if (AudioSource* tap = tap_sound.get()) {
    // The stored value works as a mute switch: 0 means full volume, 1 silence, and another value
    // leaves the volume as the scene set it.
    int music = prefs().getInt(keys::Music, 0);
    if (music == 0) tap->volume = 1.0f;
    if (music == 1) tap->volume = 0.0f;
  }
  engine().setTimeScale(1.0f);
  // The entries are prepared before ActiveGun below, which shows their fields and writes them to
  // the store.
  for (auto& r : _myGuns)
    if (Gun* g = r.get()) g->InitGun();
  int equipped = prefs().getInt(keys::currActiveGun, 0);
  if (!gun(equipped)) {
    // A stored index from a damaged store: open on the first entry rather than on nothing.
    logLine("Guns: stored currActiveGun " + std::to_string(equipped) + " is no list entry; showing 0");
    equipped = 0;
  }
  ActiveGun(equipped);
  // The start button is set before InitScrollRect so that the call can use it. A stored entry 23
  // opens the row at (23 - 14) / 2 = 4.
  if (ScrollRect_Control* s = _scrollRect_Control.get()) {
    // The row holds the 14 base guns; a skin opens it at its base gun.
    s->_startButton = GunTable::baseGunOf(equipped);
    s->InitScrollRect();
  }
}

void Guns::playTap() {
  if (AudioSource* tap = tap_sound.get()) tap->Play();
}

// Logs the missing wallet itself, so callers just stop on nullptr, before coins or gold are
// touched.
MyCoinManager* Guns::wallet() {
  MyCoinManager* w = MyCoinManager::Instance.get();
  if (!w) logLine("Guns: no wallet in this scene; the action is refused");
  return w;
}

// The button is found through its caption: the caption's parent object is taken to be the button.
// Putting another object between the two in the scene would break this.
GameObject* Guns::upgradeButtonObject() const {
  GunsUIHelper* ui = _gunsUIHelper.get();
  Text* caption = ui ? ui->txtUpgradePriceBtn.get() : nullptr;
  return caption ? caption->gameObject().parent() : nullptr;
}

bool Guns::damageAtCap(int entry) const {
  // Without a table highestLevel gives 0, which would make each gun look fully upgraded, so 80
  // stands in for it.
  int top = table_.loaded() ? table_.highestLevel() : 80;
  return prefs().getInt(keys::gunKey(entry, keys::Damage), 0) >= top;
}

// Limits a stored number to what upgrades could have made of it. With a top level of 80, a step of
// 10 and a starting damage of 30, there is room for (80 - 30) / 10 = 5 upgrades, so damage stays
// within 30 to 80, and an accuracy starting at 45 within 45 to 95. Without a table row the range
// is 0 to INT_MAX.
int Guns::storedInRange(int entry, std::string_view suffix) const {
  const std::string key = keys::gunKey(entry, suffix);
  const int stored = prefs().getInt(key, 0);
  long long lo = 0, hi = INT_MAX;
  if (const GunEntry* row = table_.entry(entry)) {
    // A gun that starts above the top level would give a negative count; max makes it 0, and the
    // range shrinks to the starting value.
    const long long upgrades = std::max(0, table_.highestLevel() - row->damage) / kUpgradeStep;
    long long start = 0, step = kUpgradeStep;
    if (suffix == keys::Damage) start = row->damage;
    if (suffix == keys::Accuracy) start = row->accuracy;
    if (suffix == keys::Reload) start = row->reload;
    if (suffix == keys::Magzine) start = row->magzine;
    // The upgrade price rises as many times as the stats do, but by its own step.
    if (suffix == keys::Upgrade) {
      start = row->upgradePrice;
      step = kUpgradePriceStep;
    }
    lo = std::max(0LL, start);
    hi = std::max(lo, start + upgrades * step);
  }
  // The correction affects the returned value alone. The store changes when a caller writes that
  // value back, as Update_gun does.
  const int v = clampInt(std::clamp<long long>(stored, lo, hi));
  if (v != stored)
    logLine("Guns: stored " + key + " " + std::to_string(stored) + " is out of range; reading " +
            std::to_string(v));
  return v;
}

void Guns::ActiveGun(int number) {
  playTap();
  Gun* g = gun(number);
  if (!g) {
    logLine("Guns: no list entry " + std::to_string(number));
    return;
  }
  // The old selection is remembered because UpdateUI hides that gun's skin panel. Choosing the
  // same gun twice makes both indices equal, which works because the last entry is switched off
  // before the new one is switched on.
  lastActiveGun = currActiveGun;
  currActiveGun = number;
  if (Gun* last = gun(lastActiveGun)) {
    last->_isActive = false;
    last->UpdateUI();
  }
  g->_isActive = true;
  g->UpdateUI();
  // Stats and ammunition are loaded first, since UpdateUI shows the upgrade price and the
  // ammunition panel that these two calls bring up to date.
  Update_gun();
  Update_Amoo();
  UpdateUI();
  instantiate_weaponicon();
}

void Guns::Update_gun() {
  const int i = currActiveGun;
  Gun* g = gun(i);
  if (!g) return;
  PrefsStore& p = prefs();
  logLine("currActiveGun: " + std::to_string(i));
  show(g->GunDamagetext, std::to_string(g->GunDamage));
  // buyOrUpgrade raises this counter. While it is 0, the entry's own fields count and are written
  // to the store below as its first values; after that the store decides.
  if (p.getInt(keys::gunKey(i, keys::FirstTimeActive), 0) != 0) {
    g->GunDamage = storedInRange(i, keys::Damage);
    g->GunAccuracy = storedInRange(i, keys::Accuracy);
    g->GunReload = storedInRange(i, keys::Reload);
    g->GunMagzine = storedInRange(i, keys::Magzine);
    g->GunUpgradePrice = storedInRange(i, keys::Upgrade);
  }
  // Holds references into the entry, so assigning to value in the loop changes the gun's own
  // field.
  struct Stat {
    std::string_view suffix;
    int& value;
    const Ref<Text>& text;
    const Ref<Slider>& slider;
  };
  Stat stats[] = {{keys::Damage, g->GunDamage, g->GunDamagetext, g->GunDamageSlider},
                  {keys::Accuracy, g->GunAccuracy, g->GunAccuracytext, g->GunAccuracySlider},
                  {keys::Reload, g->GunReload, g->GunReloadtext, g->GunReloadSlider},
                  {keys::Magzine, g->GunMagzine, g->GunMagzinetext, g->GunMagzineSlider}};
  for (Stat& s : stats) {
    std::string key = keys::gunKey(i, s.suffix);
    // Writing back also makes a value that storedInRange corrected last beyond this visit.
    p.setInt(key, s.value);
    s.value = p.getInt(key, s.value);
    showStat(s.value, s.text, s.slider);
  }
  GunsUIHelper* ui = _gunsUIHelper.get();
  if (ui) show(ui->txtGunPrice, std::to_string(g->GunUpgradePrice));
  std::string upKey = keys::gunKey(i, keys::Upgrade);
  p.setInt(upKey, g->GunUpgradePrice);
  g->GunUpgradePrice = p.getInt(upKey, g->GunUpgradePrice);
  if (ui) show(ui->txtGunPrice, std::to_string(g->GunUpgradePrice));
  if (GunTable::isSkin(i)) {
    // A skin shows its base gun's stats as the base gun's entry holds them.
    if (Gun* k = gun(GunTable::baseGunOf(i))) {
      showStat(k->GunDamage, k->GunDamagetext, k->GunDamageSlider);
      showStat(k->GunAccuracy, k->GunAccuracytext, k->GunAccuracySlider);
      showStat(k->GunReload, k->GunReloadtext, k->GunReloadSlider);
      showStat(k->GunMagzine, k->GunMagzinetext, k->GunMagzineSlider);
    }
  }
}

void Guns::UpdateUI() {
  const int i = currActiveGun;
  Gun* g = gun(i);
  GunsUIHelper* ui = _gunsUIHelper.get();
  if (!g || !ui) return;
  say(ui->txtGunNameTitle, "gun." + std::to_string(i), {}, g->gunName());
  ui->guns_skins = g->_Gunskin;
  // Hiding comes before showing: when the same gun is selected again, the other order would leave
  // its skin panel hidden.
  if (Gun* last = gun(lastActiveGun)) setActive(last->_Gunskin, false);
  setActive(g->_Gunskin, true);
  show(ui->txtGunPrice, std::to_string(g->gunPrice()));

  GameObject* upgradeObj = upgradeButtonObject();
  Button* upgradeBtn = upgradeObj ? upgradeObj->getComponent<Button>() : nullptr;
  const bool unlocked = g->isUnlocked();
  if (GunTable::isSkin(i)) {
    logLine("Skins");
    // For a skin this button serves for buying, so it disappears once the skin is owned.
    if (upgradeObj) upgradeObj->setActive(!unlocked);
    setActive(g->GunAmoobutton, false);
  } else {
    logLine(unlocked && i == 0 ? "Default" : "orignal");
    if (upgradeObj) upgradeObj->setActive(true);
    setActive(g->GunAmoobutton, true);
    setActive(ui->GunSpecs, true);
  }

  Button* equip = ui->btnEquiped.get();
  if (unlocked) {
    if (equip) equip->gameObject().setActive(!g->isEquipped());
    // The button is shared by the entries and may still be disabled from a maxed gun viewed
    // before, so both branches enable it again.
    if (upgradeBtn) upgradeBtn->interactable = true;
    say(ui->txtUpgradePriceBtn, "arsenal.upgrade");
    show(ui->txtGunPrice, std::to_string(g->GunUpgradePrice));
    // Browsing past a locked gun hid the ammunition panel; an owned gun or skin brings it back,
    // with its own stock (Update_Amoo has just shown it).
    setActive(ui->_ammoObj, true);
  } else {
    if (equip) equip->gameObject().setActive(false);
    if (upgradeBtn) upgradeBtn->interactable = true;
    say(ui->txtUpgradePriceBtn, "arsenal.buy");
    show(ui->txtGunPrice, std::to_string(g->gunPrice()));
    setActive(ui->_ammoObj, false);
  }

  // Upgrades stop at the highest level the loadout knows, on every visit; the press counter
  // caps a single visit.
  if (g->GunUpgradeNo >= kPressCap || (unlocked && damageAtCap(i))) {
    // This has to come after the branches above, because it replaces the caption and price they
    // have just set.
    logLine("MAXIMIZD");
    if (upgradeBtn) upgradeBtn->interactable = false;
    say(ui->txtUpgradePriceBtn, "arsenal.maxed");
    show(ui->txtGunPrice, "");
  }
}

void Guns::Equipebtn() {
  PrefsStore& p = prefs();
  p.setInt(keys::currActiveGun, currActiveGun);
  // The old index must be read before the next line overwrites it. With gun 3 equipped and 7
  // chosen, the current one becomes 7, the last one 3, and entry 3 loses its mark before 7 gets
  // it. Equipping the same gun again therefore leaves it marked.
  int previous = p.getInt(keys::CurrentEquipedGun, 0);
  p.setInt(keys::CurrentEquipedGun, currActiveGun);
  p.setInt(keys::LastEquipedGun, previous);
  DequipeGun(p.getInt(keys::LastEquipedGun, 0));
  if (Gun* g = gun(currActiveGun)) g->setIsEquipped(true);
  UpdateUI();
}

void Guns::DequipeGun(int number) {
  if (Gun* g = gun(number)) g->setIsEquipped(false);
}

void Guns::instantiate_weaponicon() {
  // The old icon goes first and its reference is cleared, so an early return below leaves no icon
  // instead of the previous gun's.
  if (GameObject* old = currentIcon.get()) engine().destroy(*old);
  currentIcon.reset();
  const GameObject* tmpl = gunicon.get();
  Gun* g = gun(currActiveGun);
  if (!tmpl || !g) return;
  GameObject* copy = engine().instantiate(*tmpl, guniconparent.get());
  if (!copy) return;
  currentIcon = Ref<GameObject>(copy);
  if (Image* img = copy->getComponentInChildren<Image>(true)) {
    img->sprite = g->gunIconMain;
    // The native size follows the sprite, so the sprite has to be assigned first.
    img->SetNativeSize();
  }
}

// Leaves the offer open for the player to answer. With 100 coins to a brick, a shortfall of 250
// asks for (250 + 99) / 100 = 3 bricks.
void Guns::offerGold(long long shortfall) {
  // Rounded up: a shortfall of exactly 100 asks for one brick.
  int bricks = clampInt((shortfall + kCoinsPerBrick - 1) / kCoinsPerBrick);
  // BuyWithGold reads this number back from the store when the player accepts.
  prefs().setInt(keys::GoldConversion, bricks);
  GunsUIHelper* ui = _gunsUIHelper.get();
  if (!ui) return;
  setActive(ui->dlgBuyWithGold, true);
  say(ui->txtGoldNeeded, "arsenal.useGold", {std::to_string(bricks)});
}

void Guns::showCoinStore() {
  if (GunsUIHelper* ui = _gunsUIHelper.get()) setActive(ui->dlgCoinsStore, true);
}

void Guns::Upgrade_Buy() {
  playTap();
  Gun* g = gun(currActiveGun);
  MyCoinManager* w = g ? wallet() : nullptr;
  if (!g || !w) return;
  // A maxed gun stops here, before buyOrUpgrade can count a press or take coins.
  if (g->isUnlocked() && damageAtCap(currActiveGun)) {
    UpdateUI();
    return;
  }
  buyOrUpgrade(*g, *w);
}

// Returns true when the purchase or upgrade went through and false when it opened a dialog
// instead. BuyWithGold uses the answer to decide whether to take the gold.
bool Guns::buyOrUpgrade(Gun& g, MyCoinManager& w) {
  const int i = currActiveGun;
  PrefsStore& p = prefs();
  g.GunUpgradeNo = clampInt(static_cast<long long>(g.GunUpgradeNo) + 1);
  // From the first press on, Update_gun takes this entry's stats from the store.
  bump(p, keys::gunKey(i, keys::FirstTimeActive), 1);
  // Kept in long long so that gold times coins per brick, and the sums with it, cannot overflow an
  // int.
  const long long c = w.GetCoins(), au = w.GetGold();

  if (g.isUnlocked()) {
    const long long price = g.GunUpgradePrice;
    if (c >= price) {
      w.SetCoins(clampInt(c - price));
      // bump returns what it stored, so the price on the entry and the one in the store agree.
      g.GunUpgradePrice = bump(p, keys::gunKey(i, keys::Upgrade), kUpgradePriceStep);
      UpdateUI();
      struct Stat {
        std::string_view suffix;
        int& value;
        const Ref<Text>& text;
        const Ref<Slider>& slider;
      };
      Stat stats[] = {{keys::Damage, g.GunDamage, g.GunDamagetext, g.GunDamageSlider},
                      {keys::Accuracy, g.GunAccuracy, g.GunAccuracytext, g.GunAccuracySlider},
                      {keys::Reload, g.GunReload, g.GunReloadtext, g.GunReloadSlider},
                      {keys::Magzine, g.GunMagzine, g.GunMagzinetext, g.GunMagzineSlider}};
      for (Stat& s : stats) {
        s.value = clampInt(static_cast<long long>(s.value) + kUpgradeStep);
        showStat(s.value, s.text, s.slider);
      }
      // The store advances by the same step as the fields above, through bump, which adds to the
      // stored number.
      for (Stat& s : stats) bump(p, keys::gunKey(i, s.suffix), kUpgradeStep);
      logLine("Upgraded");
      // This upgrade may have reached the top level: show the capped button at once.
      if (damageAtCap(i)) UpdateUI();
      return true;
    }
    // Coins and gold count together: with 100 coins to a brick, 150 coins and 2 bricks just cover
    // a price of 350, so gold is offered. At 351 the coin store opens.
    if (au * kCoinsPerBrick + c >= price) {
      offerGold(price - c);
    } else {
      showCoinStore();
    }
    return false;
  }

  const long long price = g.gunPrice();
  if (c >= price) {
    w.SetCoins(clampInt(c - price));
    // The price is cleared before UpdateUI, which asks the gun for its price and lock state again.
    g.setGunPrice(0);
    UpdateUI();
    logLine("Weapons Bought");
    return true;
  }
  if (au * kCoinsPerBrick + c >= price) {
    offerGold(price - c);
  } else {
    showCoinStore();
  }
  return false;
}

void Guns::BuyWithGold() {
  GunsUIHelper* ui = _gunsUIHelper.get();
  Gun* g = gun(currActiveGun);
  MyCoinManager* w = g ? wallet() : nullptr;
  // The dialog closes whatever the outcome, even when there is no gun or wallet to work with.
  if (ui) setActive(ui->dlgBuyWithGold, false);
  if (!g || !w) return;
  const long long bricks = prefs().getInt(keys::GoldConversion, 0);
  const long long coins = w->GetCoins(), gold = w->GetGold();
  const bool unlocked = g->isUnlocked();
  const long long price = unlocked ? g->GunUpgradePrice : g->gunPrice();
  // Check again before charging: the gold may have been spent since the dialog opened, and the
  // gun may have reached its cap. Nothing is charged unless the purchase or upgrade happens.
  const bool affordable = bricks >= 1 && gold >= bricks && coins + bricks * kCoinsPerBrick >= price &&
                          !(unlocked && damageAtCap(currActiveGun));
  if (!affordable) {
    showCoinStore();
    return;
  }
  // The bricks become coins first so that buyOrUpgrade finds enough to pay with. With 150 coins, a
  // price of 330 and 2 bricks of 100, the balance rises to 350, the purchase leaves 20 as change,
  // and then the 2 bricks are taken.
  w->AddCoins(clampInt(bricks * kCoinsPerBrick));
  playTap();
  if (buyOrUpgrade(*g, *w)) {
    w->AddGold(clampInt(-bricks));
  } else {
    // Restores the balance read before the exchange, so a purchase that did not happen costs
    // neither coins nor gold.
    w->SetCoins(clampInt(coins));
  }
  if (ui) setActive(ui->dlgBuyWithGold, false);
}

void Guns::UpgradeAmoo() {
  playTap();
  const int i = currActiveGun;
  Gun* g = gun(i);
  if (!g) return;
  PrefsStore& p = prefs();
  // From now on Update_Amoo takes this entry's stock from the store instead of from the field.
  bump(p, keys::gunKey(i, keys::FirstTimeAmoo), 1);
  if (!g->isUnlocked()) return;
  // The equipped entry's level picks the pack size, as the shop always has.
  int equipped = p.getInt(keys::currActiveGun, 0);
  int level = storedInRange(equipped, keys::Damage);
  std::optional<int> pack = table_.ammoIncrement(i, level);
  if (!pack) return;  // nothing to sell: nothing is charged
  MyCoinManager* w = wallet();
  if (!w) return;
  // The balance is checked before the charge, so a player who is short sees the coin store and
  // pays nothing.
  if (w->GetCoins() < kAmmoPrice) {
    showCoinStore();
    return;
  }
  w->AddCoins(-kAmmoPrice);
  // The field and the stored count each grow by the same pack, so the label is right without
  // reading the store again.
  g->GunAmoo = clampInt(static_cast<long long>(g->GunAmoo) + *pack);
  show(g->GunAmootext, compactNumber(g->GunAmoo));
  bump(p, keys::gunKey(i, keys::Amoo), *pack);
}

void Guns::Update_Amoo() {
  const int i = currActiveGun;
  Gun* g = gun(i);
  if (!g) return;
  PrefsStore& p = prefs();
  show(g->GunAmootext, compactNumber(g->GunAmoo));
  std::string key = keys::gunKey(i, keys::Amoo);
  // Before the first press of the ammunition button the entry's own amount is used and stored.
  // Later the stored count wins, and a negative one is read as 0 and written back that way.
  if (p.getInt(keys::gunKey(i, keys::FirstTimeAmoo), 0) != 0)
    g->GunAmoo = std::max(0, p.getInt(key, g->GunAmoo));
  p.setInt(key, g->GunAmoo);
  g->GunAmoo = p.getInt(key, g->GunAmoo);
  show(g->GunAmootext, compactNumber(g->GunAmoo));
}

void Guns::closegold_fn() {
  if (GunsUIHelper* ui = _gunsUIHelper.get()) setActive(ui->dlgBuyWithGold, false);
}

void Guns::closestore_fn() {
  if (GunsUIHelper* ui = _gunsUIHelper.get()) setActive(ui->dlgCoinsStore, false);
}

void Guns::openstore_fn() {
  // The dialog closes even when no store panel is set.
  closestore_fn();
  if (GameObject* s = storePanel.get()) {
    s->setActive(true);
  } else {
    logLine("Guns: no store panel is set for the coin-store dialog");
  }
}

// Members are looked up by these strings, so renaming one in C++ does not change the name it is
// found under. Helpers such as buyOrUpgrade and offerGold are not registered here.
QL_REFLECT(Guns) {
  t.field("_myGuns", &Guns::_myGuns);
  t.field("_gunsParent", &Guns::_gunsParent);
  t.field("_gunsUIHelper", &Guns::_gunsUIHelper);
  t.field("_scrollRect_Control", &Guns::_scrollRect_Control);
  t.field("gunicon", &Guns::gunicon);
  t.field("guniconparent", &Guns::guniconparent);
  t.field("currentIcon", &Guns::currentIcon);
  t.field("tap_sound", &Guns::tap_sound);
  t.field("lastActiveGun", &Guns::lastActiveGun);
  t.field("currActiveGun", &Guns::currActiveGun);
  t.field("balanceTable", &Guns::balanceTable);
  t.field("storePanel", &Guns::storePanel);
  t.method("ActiveGun", &Guns::ActiveGun);
  t.method("Update_gun", &Guns::Update_gun);
  t.method("UpdateUI", &Guns::UpdateUI);
  t.method("Equipebtn", &Guns::Equipebtn);
  t.method("DequipeGun", &Guns::DequipeGun);
  t.method("instantiate_weaponicon", &Guns::instantiate_weaponicon);
  t.method("Upgrade_Buy", &Guns::Upgrade_Buy);
  t.method("BuyWithGold", &Guns::BuyWithGold);
  t.method("UpgradeAmoo", &Guns::UpgradeAmoo);
  t.method("Update_Amoo", &Guns::Update_Amoo);
  t.method("closegold_fn", &Guns::closegold_fn);
  t.method("closestore_fn", &Guns::closestore_fn);
  t.method("openstore_fn", &Guns::openstore_fn);
}

}  // namespace ql

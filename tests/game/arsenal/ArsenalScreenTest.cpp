/*
 * Plays the arsenal screen through finger taps on its real template and checks three things
 * together: what the screen shows, what the prefs store keeps and what the wallet holds. Each test
 * builds an Arsenal whose seed fills the store before anything wakes, then selects an entry and
 * presses its buttons. Opening the screen again keeps engine, store and wallet but makes new Gun
 * objects, which separates saved progress from state that lasts one visit. Entries 0 to 13 are
 * base guns and 14 to 41 are their skins, two for each gun. Where a button is hidden or disabled,
 * some tests call the Guns handler directly to show that the rule holds there too.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ArsenalFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ql {
namespace {

using test::Arsenal;

// Unlocks entries by storing a purchase price of 0, the value an entry's lock is read from. Pass
// it through the seed so that the screen already finds the entries owned when it opens.
void own(PrefsStore& p, std::initializer_list<int> entries) {
  for (int i : entries) p.setInt(keys::priceKey(i), 0);
}

TEST(ArsenalScreen, TemplateLoadsOnItsOwnAndOpensOnEntryZeroEquipped) {
  Arsenal a;
  ASSERT_NE(a.guns, nullptr);
  // The list index and the gun's own number must agree, because prefs keys are built from the
  // number while the screen and these tests address guns by index. The assert stops the test
  // before a null gun is used.
  for (int i = 0; i < 42; ++i) {
    ASSERT_NE(a.gun(i), nullptr) << i;
    EXPECT_EQ(a.gun(i)->_gunID, i);
  }
  EXPECT_EQ(a.guns->currActiveGun, 0);
  EXPECT_EQ(a.text("GunName"), "Service Pistol");
  EXPECT_EQ(a.gun(0)->_gunUIRefrences->txtGunEquiped->text, "Equiped");
  EXPECT_FALSE(a.shown("EquipButton"));  // entry 0 is free and already equipped
  EXPECT_EQ(a.caption(), "UPGRADE");
  EXPECT_TRUE(a.shown("AmmoPanel"));
  EXPECT_TRUE(a.shown("Preview/Model00"));
  EXPECT_EQ(a.text("Stats/Damage/Value"), "30");
  EXPECT_EQ(a.obj("Stats/Damage/Bar")->getComponent<Slider>()->value(), 30.0f);
  EXPECT_TRUE(a.e.log().contains("Default"));
  // The starting values went to the store on first show.
  EXPECT_EQ(a.stored(keys::gunKey(0, keys::Damage)), 30);
  EXPECT_EQ(a.stored(keys::gunKey(0, keys::Upgrade)), 200);
  // The row rests at x = 300 for base gun 0 and moves 300 further left for each later base gun.
  EXPECT_EQ(a.obj("ScrollView/Content")->getComponent<RectTransform>()->anchoredPosition.x, 300.0f);
  // The large icon is a copy of the icon template under its slot.
  ASSERT_NE(a.guns->currentIcon.get(), nullptr);
  EXPECT_EQ(a.guns->currentIcon->parent(), a.obj("IconSlot"));
}

TEST(ArsenalScreen, ABadStoredEntryOpensOnEntryZero) {
  // The valid indices are 0 to 41, so 99 must fall back to entry 0 and leave a log line naming the
  // bad value.
  Arsenal a(0, 0, [](PrefsStore& p) { p.setInt(keys::currActiveGun, 99); });
  EXPECT_EQ(a.guns->currActiveGun, 0);
  EXPECT_TRUE(a.e.log().contains("stored currActiveGun 99 is no list entry"));
}

// Skins have no place of their own in the row. Entry 20 belongs to base gun (20 - 14) / 2 = 3, so
// the row stands at 300 - 3 * 300 = -600 while the skin itself stays the shown entry.
TEST(ArsenalScreen, AnEquippedSkinOpensTheRowAtItsBaseGun) {
  Arsenal a(0, 0, [](PrefsStore& p) {
    own(p, {20});
    // Two keys are needed: currActiveGun picks the entry the screen opens on, and
    // CurrentEquipedGun decides which entry counts as equipped and carries the mark.
    p.setInt(keys::currActiveGun, 20);
    p.setInt(keys::CurrentEquipedGun, 20);
  });
  EXPECT_EQ(a.guns->currActiveGun, 20);
  EXPECT_EQ(a.gun(20)->_gunUIRefrences->txtGunEquiped->text, "Equiped");
  EXPECT_EQ(a.obj("ScrollView/Content")->getComponent<RectTransform>()->anchoredPosition.x, -600.0f);
}

TEST(ArsenalScreen, ReselectingTheShownEntryKeepsItHighlightedAndShown) {
  Arsenal a;
  // Here the entry being left and the entry being shown are the same one. A handler that switched
  // off the previous entry last would blank the highlight and the model just turned on.
  a.select(0);
  EXPECT_TRUE(a.gun(0)->_isActive);
  EXPECT_TRUE(a.gun(0)->_gunUIRefrences->imgGunActiveImage->enabled());
  EXPECT_TRUE(a.shown("Preview/Model00"));
  a.select(3);
  EXPECT_FALSE(a.gun(0)->_gunUIRefrences->imgGunActiveImage->enabled());
  EXPECT_FALSE(a.shown("Preview/Model00"));
  EXPECT_TRUE(a.shown("Preview/Model03"));
  // Tapping entry 0 twice and then entry 3 must still leave 0 as the entry to switch off.
  EXPECT_EQ(a.guns->lastActiveGun, 0);
}

TEST(ArsenalScreen, EquippingFiveAfterTwoMovesTheMark) {
  Arsenal a(0, 0, [](PrefsStore& p) { own(p, {2, 5}); });
  a.select(2);
  ASSERT_TRUE(a.shown("EquipButton"));
  EXPECT_TRUE(a.tap("EquipButton"));
  EXPECT_FALSE(a.shown("EquipButton"));
  a.select(5);
  EXPECT_TRUE(a.tap("EquipButton"));
  // Exactly one entry may carry the mark, so the one equipped before loses it, and so does entry
  // 0, which was equipped when the screen opened.
  EXPECT_EQ(a.gun(2)->_gunUIRefrences->txtGunEquiped->text, "");
  EXPECT_EQ(a.gun(5)->_gunUIRefrences->txtGunEquiped->text, "Equiped");
  EXPECT_EQ(a.gun(0)->_gunUIRefrences->txtGunEquiped->text, "");
  EXPECT_EQ(a.stored(std::string(keys::LastEquipedGun)), 2);
  EXPECT_EQ(a.stored(std::string(keys::currActiveGun)), 5);
  EXPECT_EQ(a.stored(std::string(keys::CurrentEquipedGun)), 5);
  // The next visit opens on the equipped entry, the row at its button.
  a.open();
  EXPECT_EQ(a.guns->currActiveGun, 5);
  // Base gun 5 puts the row at 300 - 5 * 300 = -1200.
  EXPECT_EQ(a.obj("ScrollView/Content")->getComponent<RectTransform>()->anchoredPosition.x, -1200.0f);
}

// The upgrade button doubles as the buy button. A locked skin needs it to be bought, but an owned
// skin has no upgrades of its own, so the button goes away although its caption already reads
// UPGRADE.
TEST(ArsenalScreen, SkinsHideTheAmmoButtonAndShowBuyOnlyWhileLocked) {
  struct Case {
    int entry;
    bool owned;
    bool upgradeShown;
    const char* caption;
  } cases[] = {{14, false, true, "BUY"}, {15, true, false, "UPGRADE"}, {41, false, true, "BUY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Arsenal a(0, 0, [&](PrefsStore& p) {
      if (c.owned) own(p, {c.entry});
    });
    a.select(c.entry);
    EXPECT_FALSE(a.shown("AmmoPanel/BuyAmmo"));
    EXPECT_EQ(a.shown("UpgradeButton"), c.upgradeShown);
    EXPECT_EQ(a.caption(), c.caption);
    EXPECT_TRUE(a.e.log().contains("Skins"));
    // Going back to a base gun must undo what the skin hid, since both entries share the same
    // buttons.
    a.select(0);
    EXPECT_TRUE(a.shown("AmmoPanel/BuyAmmo"));
    EXPECT_TRUE(a.shown("UpgradeButton"));
  }
}

TEST(ArsenalScreen, TheAmmoPanelComesBackAfterALockedGun) {
  Arsenal a;
  a.select(3);  // locked
  EXPECT_FALSE(a.shown("AmmoPanel"));
  EXPECT_EQ(a.caption(), "BUY");
  EXPECT_EQ(a.text("PriceText"), "2500");
  EXPECT_FALSE(a.shown("EquipButton"));
  a.select(0);
  EXPECT_TRUE(a.shown("AmmoPanel"));
}

TEST(ArsenalScreen, AnOwnedSkinsAmmoPanelShowsTheSkinsOwnStock) {
  // Reached from a base gun and from a locked gun alike: the panel is up, with the skin's count.
  for (int from : {0, 3}) {
    SCOPED_TRACE(from);
    Arsenal a(0, 0, [](PrefsStore& p) {
      own(p, {15});
      // FirstTimeAmoo marks the stored count as one to keep. Without it the entry would start
      // again from its scene count and the 7 would be lost.
      p.setInt(keys::gunKey(15, keys::FirstTimeAmoo), 1);
      p.setInt(keys::gunKey(15, keys::Amoo), 7);
    });
    a.select(from);
    a.select(15);
    EXPECT_TRUE(a.shown("AmmoPanel"));
    EXPECT_EQ(a.text("AmmoPanel/Count"), "7");
    EXPECT_FALSE(a.shown("AmmoPanel/BuyAmmo")) << "a skin sells no ammunition of its own";
  }
  Arsenal locked;
  locked.select(15);
  EXPECT_FALSE(locked.shown("AmmoPanel")) << "a locked skin has no stock to show";
}

TEST(ArsenalScreen, ASkinsTileSaysItsOwnWordAndTheTitleTheWholeName) {
  Arsenal a;
  EXPECT_EQ(a.text("ScrollView/Content/Gun00/Skins/Gun15/Name"), "Crimson");
  EXPECT_EQ(a.text("ScrollView/Content/Gun00/Name"), "Service Pistol");
  a.select(15);
  EXPECT_EQ(a.text("GunName"), "Service Pistol Crimson");
}

TEST(ArsenalScreen, ASkinShowsItsBaseGunsStats) {
  // The upgrade goes to base gun 0, raising its Damage from 30 to 40. Skin 15 displays that 40,
  // and its own stored Damage must not be changed by it.
  Arsenal a(100000, 0);
  a.tap("UpgradeButton");  // gun 0 to Damage 40
  a.select(15);
  EXPECT_EQ(a.text("Stats/Damage/Value"), "40");
  EXPECT_EQ(a.stored(keys::gunKey(15, keys::Damage)), 30);  // the skin's own key keeps its own value
}

// ---- buying and upgrading

struct MoneyCase {
  const char* name;
  bool owned;  // upgrade when owned, purchase when locked
  int price;   // purchase price or upgrade price
  int coins, gold;
  // Lets a case spend gold between the question and the answer, so that the confirmation has to
  // check the wallet again.
  int goldAfterDialog;  // gold changed while the dialog is open (-1: unchanged)
  const char* asks;     // bricks the dialog asks for ("" : no dialog)
  bool store;           // the coin-store dialog opens
  int wantCoins, wantGold;
  bool wantDone;
};

// A gold brick covers 100 coins, and the bricks asked for are the shortfall divided by 100,
// rounded up. With 399 coins for a price of 500 the shortfall is 101, so two bricks are asked; 399
// + 200 - 500 leaves 99 coins as change. With too few bricks for that, the coin store opens
// instead and both balances stay as they were.
const MoneyCase kMoney[] = {
    {"upgrade with exactly the price", true, 200, 200, 0, -1, "", false, 0, 0, true},
    {"upgrade 200, coins 150, gold 1", true, 200, 150, 1, -1, "1", false, 50, 0, true},
    {"upgrade short with no gold", true, 200, 150, 0, -1, "", true, 150, 0, false},
    {"buy 500 with coins to spare", false, 500, 600, 0, -1, "", false, 100, 0, true},
    {"buy 500, coins 100, gold 4", false, 500, 100, 4, -1, "4", false, 0, 0, true},
    {"buy 500, coins 100, gold 3", false, 500, 100, 3, -1, "", true, 100, 3, false},
    {"shortfall of exactly 100 asks one brick", false, 500, 400, 1, -1, "1", false, 0, 0, true},
    {"shortfall of 101 asks two bricks", false, 500, 399, 2, -1, "2", false, 99, 0, true},
    {"gold spent while the dialog is open", false, 500, 100, 4, 2, "4", true, 100, 2, false},
};

TEST(ArsenalMoney, PurchasesAndUpgradesLeaveExactBalances) {
  const int entry = 4;
  for (const MoneyCase& c : kMoney) {
    SCOPED_TRACE(c.name);
    Arsenal a(c.coins, c.gold, [&](PrefsStore& p) {
      if (c.owned) own(p, {entry});
    });
    a.select(entry);
    Gun* g = a.gun(entry);
    if (c.owned) {
      // The case's price replaces the entry's own only after the entry is on show, so selecting it
      // cannot overwrite the value under test.
      g->GunUpgradePrice = c.price;
    } else {
      g->setGunPrice(c.price);
    }
    EXPECT_TRUE(a.tap("UpgradeButton"));
    // The gold question may appear only when coins fall short and the bricks suffice; an empty
    // text in the table stands for no dialog.
    EXPECT_EQ(a.shown("DlgBuyWithGold"), *c.asks != '\0');
    if (*c.asks) {
      EXPECT_EQ(a.text("DlgBuyWithGold/Box/Question"),
                std::string("Do you want to use ") + c.asks + " Gold Bricks ?");
      EXPECT_EQ(a.wallet->GetCoins(), c.coins);  // nothing charged before confirming
      if (c.goldAfterDialog >= 0) a.wallet->SetGold(c.goldAfterDialog);
      // In the last case 4 bricks were offered but 2 remain, so Yes must open the coin store and
      // take neither coins nor gold.
      EXPECT_TRUE(a.tap("DlgBuyWithGold/Box/Yes"));
      EXPECT_FALSE(a.shown("DlgBuyWithGold"));
    }
    EXPECT_EQ(a.shown("DlgCoinsStore"), c.store);
    EXPECT_EQ(a.wallet->GetCoins(), c.wantCoins);
    EXPECT_EQ(a.wallet->GetGold(), c.wantGold);
    if (c.owned) {
      EXPECT_EQ(a.stored(keys::gunKey(entry, keys::Damage)), c.wantDone ? 40 : 30);
      // The next price comes from the entry's level and not from the price just paid: 200 + 100 *
      // 4 is the start for entry 4, and one level adds 50, giving 650. A refused upgrade keeps the
      // case's price.
      EXPECT_EQ(g->GunUpgradePrice, c.wantDone ? 200 + 100 * entry + 50 : c.price);
      EXPECT_EQ(a.e.log().count("Upgraded"), c.wantDone ? 1 : 0);
    } else {
      EXPECT_EQ(g->isUnlocked(), c.wantDone);
      EXPECT_EQ(a.e.log().count("Weapons Bought"), c.wantDone ? 1 : 0);
      EXPECT_EQ(a.caption(), c.wantDone ? "UPGRADE" : "BUY");
    }
  }
}

// Values read from the store are pulled into the range the table allows. For gun 0 the upgrade
// price lies between 200 and 450, so a stored -1000000 costs 200 and leaves 800 of 1000 coins,
// while 1000000 costs 450 and leaves 550.
TEST(ArsenalMoney, StoredValuesOutsideTheTableAreReadWithinIt) {
  // Gun 0 starts at Damage 30, Accuracy 40, upgrade price 200; five upgrades reach Damage 80.
  struct Case {
    const char* name;
    int damage, accuracy, upgrade;
    const char* shownDamage;
    const char* shownAccuracy;
    int coinsAfterUpgrade;  // from 1000, or -1 when the upgrade is refused at the top level
  } cases[] = {
      {"a negative upgrade price never pays", 30, 40, -1000000, "30", "40", 800},
      {"a huge upgrade price reads as the last one", 30, 40, 1000000, "30", "40", 550},
      {"stats below the start", -5, INT_MIN, 200, "30", "40", 800},
      {"stats past the top level", 1000000, 1000000, 200, "80", "90", -1},
      {"the top level itself", 80, 90, 450, "80", "90", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arsenal a(1000, 0, [&](PrefsStore& p) {
      // Marks the starting values as already written; otherwise the first show would store them
      // over the seeded ones.
      p.setInt(keys::gunKey(0, keys::FirstTimeActive), 1);
      p.setInt(keys::gunKey(0, keys::Damage), c.damage);
      p.setInt(keys::gunKey(0, keys::Accuracy), c.accuracy);
      p.setInt(keys::gunKey(0, keys::Upgrade), c.upgrade);
    });
    EXPECT_EQ(a.text("Stats/Damage/Value"), c.shownDamage);
    EXPECT_EQ(a.text("Stats/Accuracy/Value"), c.shownAccuracy);
    // The tap's result is not checked because at the top level the button is disabled and the tap
    // is meant to fail; the coins tell the cases apart.
    a.tap("UpgradeButton");
    EXPECT_EQ(a.wallet->GetCoins(), c.coinsAfterUpgrade < 0 ? 1000 : c.coinsAfterUpgrade);
  }
  // A stored purchase price above the table's is read as the table's.
  Arsenal b(3000, 0, [](PrefsStore& p) { p.setInt(keys::priceKey(3), 900000); });
  b.select(3);
  EXPECT_EQ(b.text("PriceText"), "2500");
  b.tap("UpgradeButton");
  EXPECT_EQ(b.wallet->GetCoins(), 500);
}

TEST(ArsenalMoney, AnUpgradeRaisesAllFourStatsAndTheNextPrice) {
  Arsenal a(200, 0);
  Gun* g = a.gun(0);
  a.tap("UpgradeButton");
  EXPECT_EQ(a.wallet->GetCoins(), 0);
  // One purchase has to change the gun's fields, the stored keys and the texts alike. The coins
  // equal the price, which also shows that the last coin can be spent.
  EXPECT_EQ((std::vector<int>{g->GunDamage, g->GunAccuracy, g->GunReload, g->GunMagzine}),
            (std::vector<int>{40, 50, 55, 30}));
  for (auto [suffix, want] : {std::pair{keys::Damage, 40},
                              {keys::Accuracy, 50},
                              {keys::Reload, 55},
                              {keys::Magzine, 30},
                              {keys::Upgrade, 250}})
    EXPECT_EQ(a.stored(keys::gunKey(0, suffix)), want) << suffix;
  EXPECT_EQ(a.text("Stats/Accuracy/Value"), "50");
  EXPECT_EQ(a.text("PriceText"), "250");
  // The next visit reads the upgraded values back.
  a.open();
  EXPECT_EQ(a.gun(0)->GunDamage, 40);
  EXPECT_EQ(a.text("PriceText"), "250");
}

// The press counter belongs to the visit and is not stored. Five presses leave the button enabled,
// and the sixth reaches the limit, which shows only after a refresh. The gun's level never changes
// here, so reopening makes the button usable again.
TEST(ArsenalMoney, SixPressesInOneVisitMaximiseUntilTheScreenReopens) {
  Arsenal a;  // no money: every press is refused but counts
  // Each refused press opens the coin store over the screen; the player closes it.
  auto refusedPress = [&] {
    EXPECT_TRUE(a.tap("UpgradeButton"));
    EXPECT_TRUE(a.tap("DlgCoinsStore/Box/Close"));
  };
  for (int i = 0; i < 5; ++i) refusedPress();
  EXPECT_TRUE(a.upgradeInteractable());
  refusedPress();
  a.select(0);  // the refresh after the sixth press
  EXPECT_EQ(a.caption(), "MAXIMIZD");
  EXPECT_FALSE(a.upgradeInteractable());
  EXPECT_EQ(a.text("PriceText"), "");
  EXPECT_FALSE(a.tap("UpgradeButton"));
  a.open();
  EXPECT_EQ(a.caption(), "UPGRADE");
  EXPECT_TRUE(a.upgradeInteractable());
}

TEST(ArsenalMoney, UpgradesStopAtDamageEightyOnEveryVisit) {
  Arsenal a(100000, 0);
  int coinsBefore = 0;
  // Five upgrades lead from Damage 30 to 80, the last level. They are one press fewer than the
  // per-visit limit, so the cap tested here is the stored level and not the counter.
  for (int level = 40; level <= 80; level += 10) {
    coinsBefore = a.wallet->GetCoins();
    EXPECT_TRUE(a.tap("UpgradeButton")) << level;
    EXPECT_EQ(a.stored(keys::gunKey(0, keys::Damage)), level);
  }
  EXPECT_LT(a.wallet->GetCoins(), coinsBefore);
  EXPECT_EQ(a.caption(), "MAXIMIZD");  // at once, not only on the next refresh
  EXPECT_FALSE(a.upgradeInteractable());
  a.open();  // a new visit resets the press counter, not the cap
  EXPECT_EQ(a.caption(), "MAXIMIZD");
  EXPECT_FALSE(a.upgradeInteractable());
  int coins = a.wallet->GetCoins();
  a.guns->Upgrade_Buy();  // even called directly it takes no money
  a.wallet->SetGold(5);
  // A stored brick count and five bricks in the wallet make sure that BuyWithGold is not refused
  // merely for want of gold.
  a.e.prefs().setInt(keys::GoldConversion, 1);
  a.guns->BuyWithGold();
  EXPECT_EQ(a.wallet->GetCoins(), coins);
  EXPECT_EQ(a.wallet->GetGold(), 5);
  EXPECT_EQ(a.stored(keys::gunKey(0, keys::Damage)), 80);
}

// ---- ammunition

struct AmmoCase {
  const char* name;
  // The pack is found from two entries: the shown one receives the rounds, and the equipped one's
  // stored Damage selects the row.
  int shown, equipped, level;  // the equipped entry's stored Damage picks the pack
  int coins;
  int wantAdded, wantCoins;
  bool wantStore;
};

// In the first case gun 2 is shown while gun 7 at level 50 is equipped: gun 2 gains 40 rounds and
// 100 coins become 95. Level 45 matches no row, so nothing is sold, whereas 90 is read as 80 and
// gives gun 0 its top pack of 16. The coin store opens only when a pack exists and the coins are
// short.
const AmmoCase kAmmo[] = {
    {"entry 2 with entry 7 equipped at level 50", 2, 7, 50, 100, 40, 95, false},
    {"entry 0 at level 30, the last five coins", 0, 0, 30, 5, 6, 0, false},
    {"entry 14 sells packs of its own", 14, 0, 30, 10, 80, 5, false},
    {"entry 6 sells none", 6, 6, 30, 100, 0, 100, false},
    {"entry 13 sells none", 13, 13, 80, 100, 0, 100, false},
    {"skins after 14 sell none", 27, 0, 30, 100, 0, 100, false},
    {"a level between two rows", 0, 0, 45, 100, 0, 100, false},
    {"a stored level past the top reads as the top", 0, 0, 90, 100, 16, 95, false},
    {"four coins are not enough", 0, 0, 30, 4, 0, 4, true},
};

TEST(ArsenalAmmo, APurchaseChargesFiveCoinsOnlyWhenAPackIsAdded) {
  for (const AmmoCase& c : kAmmo) {
    SCOPED_TRACE(c.name);
    Arsenal a(c.coins, 0, [&](PrefsStore& p) {
      own(p, {c.shown, c.equipped});
      p.setInt(keys::currActiveGun, c.equipped);
      p.setInt(keys::CurrentEquipedGun, c.equipped);
    });
    a.select(c.shown);
    // Set after the screen stored the entry's own starting values.
    a.e.prefs().setInt(keys::gunKey(c.equipped, keys::Damage), c.level);
    // Starting counts differ between entries, so the pack is measured as a difference.
    int before = a.gun(c.shown)->GunAmoo;
    a.guns->UpgradeAmoo();  // the skins' button is hidden; the handler itself still holds
    EXPECT_EQ(a.gun(c.shown)->GunAmoo, before + c.wantAdded);
    EXPECT_EQ(a.stored(keys::gunKey(c.shown, keys::Amoo)), before + c.wantAdded);
    EXPECT_EQ(a.wallet->GetCoins(), c.wantCoins);
    EXPECT_EQ(a.shown("DlgCoinsStore"), c.wantStore);
  }
}

TEST(ArsenalAmmo, ALockedGunSellsNoneAndBoughtAmmunitionSurvivesTheVisit) {
  Arsenal a(100);
  a.select(3);
  // Called directly because the ammunition panel is hidden for a locked gun.
  a.guns->UpgradeAmoo();
  EXPECT_EQ(a.wallet->GetCoins(), 100);
  a.select(0);
  EXPECT_TRUE(a.tap("AmmoPanel/BuyAmmo"));
  EXPECT_EQ(a.text("AmmoPanel/Count"), "46");  // 40 to start, 6 at level 30
  // Ammunition spent in a level since then: the bought count comes back from the store.
  a.e.prefs().setInt(keys::gunKey(0, keys::Amoo), 12);
  a.open();
  EXPECT_EQ(a.text("AmmoPanel/Count"), "12");
  // An entry that never had ammunition bought starts from its scene count again.
  a.e.prefs().setInt(keys::gunKey(1, keys::Amoo), 3);
  a.select(1);
  // Gun 1 has no FirstTimeAmoo mark, so its scene count of 24 replaces the stored 3.
  EXPECT_EQ(a.stored(keys::gunKey(1, keys::Amoo)), 24);
}

// Follows one wallet through every purchase: 1500 - 800 for the gun, - 300 for the upgrade and - 5
// for the pack leaves 395. The pack of 10 raises the count from 24 to 34.
TEST(ArsenalRoundTrip, BuyUpgradeEquipAndAmmoThroughTheButtons) {
  Arsenal a(1500, 0);
  a.select(1);  // Magnum Revolver, 800
  EXPECT_EQ(a.caption(), "BUY");
  EXPECT_TRUE(a.tap("UpgradeButton"));
  EXPECT_EQ(a.wallet->GetCoins(), 700);
  EXPECT_EQ(a.caption(), "UPGRADE");
  EXPECT_TRUE(a.shown("EquipButton"));
  EXPECT_TRUE(a.shown("AmmoPanel"));
  EXPECT_EQ(a.text("PriceText"), "300");
  EXPECT_TRUE(a.tap("UpgradeButton"));
  EXPECT_EQ(a.wallet->GetCoins(), 400);
  EXPECT_EQ(a.stored(keys::gunKey(1, keys::Damage)), 40);
  EXPECT_TRUE(a.tap("EquipButton"));
  EXPECT_EQ(a.stored(std::string(keys::currActiveGun)), 1);
  EXPECT_TRUE(a.tap("AmmoPanel/BuyAmmo"));  // entry 1 at its own level 40: 10 rounds
  EXPECT_EQ(a.wallet->GetCoins(), 395);
  EXPECT_EQ(a.text("AmmoPanel/Count"), "34");
  // Out of money: the coin-store dialog, closed again by its own button.
  a.wallet->SetCoins(0);
  EXPECT_TRUE(a.tap("UpgradeButton"));
  EXPECT_TRUE(a.shown("DlgCoinsStore"));
  EXPECT_TRUE(a.tap("DlgCoinsStore/Box/Close"));
  EXPECT_FALSE(a.shown("DlgCoinsStore"));
  EXPECT_EQ(a.wallet->GetCoins(), 0);
}

TEST(ArsenalRoundTrip, TheGoldDialogCanBeDeclined) {
  Arsenal a(100, 7);  // 800 to pay: 7 bricks
  a.select(1);
  a.tap("UpgradeButton");
  ASSERT_TRUE(a.shown("DlgBuyWithGold"));
  // Declining must leave coins, gold and the lock alone, although the wallet could have paid.
  EXPECT_TRUE(a.tap("DlgBuyWithGold/Box/No"));
  EXPECT_FALSE(a.shown("DlgBuyWithGold"));
  EXPECT_EQ(a.wallet->GetCoins(), 100);
  EXPECT_EQ(a.wallet->GetGold(), 7);
  EXPECT_FALSE(a.gun(1)->isUnlocked());
}

}  // namespace
}  // namespace ql

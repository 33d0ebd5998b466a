/*
 * Drives a coin and gold wallet and its currency bar inside a small engine. The wallet tests build
 * a fresh scene, change balances through the wallet or write the preference store directly, and
 * step frames where Start or the bar's refresh has to run. They then compare balances, stored keys
 * and the five texts on the bar. Writes made before the first step matter, since the reset in
 * Start comes after them. The last test only checks how key texts are composed and needs no
 * engine.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/progress/MyCoinManager.h"
#include "game/progress/MyCoinUI.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace ql {
namespace {

// A money screen: a wallet (with its congratulation panel) and a currency bar of five texts.
struct MoneyScene {
  // The pointers below refer to objects created through this engine, so they are of use only while
  // it lives.
  Engine e;
  MyCoinManager* wallet = nullptr;
  MyCoinUI* bar = nullptr;
  GameObject* congrats = nullptr;
  Text* texts[5] = {};

  explicit MoneyScene(int coins = 0, int gold = 0, bool clear = false) {
    auto& w = e.createObject("Wallet");
    w.setActive(false);  // fields first, then wake it, as a scene load does
    wallet = w.addComponent<MyCoinManager>();
    wallet->Coins = coins;
    wallet->Gold = gold;
    wallet->ClearGameData = clear;
    congrats = &e.createObject("Congratulation");
    congrats->setActive(false);
    wallet->Congratulation_pnl = Ref<GameObject>(congrats);
    auto& b = e.createObject("CurrencyBar");
    bar = b.addComponent<MyCoinUI>();
    // This order fixes the indices of shown(): 0 coins, 1 gold, 2 energy, 3 grenades, 4 medikits.
    Ref<Text>* slots[5] = {&bar->coins, &bar->Gold, &bar->Energy, &bar->grenades, &bar->medikits};
    for (int i = 0; i < 5; ++i) {
      texts[i] = e.createObject("t" + std::to_string(i), &b).addComponent<Text>();
      *slots[i] = Ref<Text>(texts[i]);
    }
    w.setActive(true);
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> v;
    for (auto* t : texts) v.push_back(t->text);
    return v;
  }
};

}  // namespace

TEST(Wallet, EmptyStoreReadsTheStartingValuesAndTheBarShowsThem) {
  MoneyScene s;
  s.e.step();
  EXPECT_EQ(s.wallet->GetCoins(), 0);
  EXPECT_EQ(s.wallet->GetGold(), 0);
  EXPECT_EQ(s.wallet->GetEnergy(), 70);
  EXPECT_EQ(s.shown(), (std::vector<std::string>{"0", "0", "70", "0", "0"}));
}

TEST(Wallet, TheBarShowsItemCountsOnlyFromTheKeysNothingWrites) {
  MoneyScene s;
  s.e.prefs().setInt(keys::Grenade, 5);
  s.e.prefs().setInt(keys::Healthkit, 3);
  // Both counts are in the store before the bar's first frame, so a "0" afterwards means that the
  // bar does not read these two keys.
  s.e.step();
  EXPECT_EQ(s.shown()[3], "0");
  EXPECT_EQ(s.shown()[4], "0");
}

TEST(Wallet, RewardAddsFiveHundredAndShowsTheCongratulation) {
  MoneyScene s(1000);
  s.e.step();
  s.wallet->Reward();
  EXPECT_EQ(s.wallet->GetCoins(), 1500);
  EXPECT_EQ(s.e.prefs().getInt(keys::TotalCoins), 1500);
  EXPECT_TRUE(s.congrats->activeSelf());
  s.e.step();
  EXPECT_EQ(s.shown()[0], "1,500");  // the bar shows it in the next frame at the latest
}

TEST(Wallet, BalancesStopAtThe32BitLimitsInsteadOfWrapping) {
  MoneyScene s;
  // Reward adds 500 where only 100 fits, and the gold below goes down by 10 with 5 to spare, so
  // both sums would leave the int range.
  s.wallet->SetCoins(INT_MAX - 100);
  s.wallet->Reward();
  EXPECT_EQ(s.wallet->GetCoins(), INT_MAX);
  s.wallet->SetGold(INT_MIN + 5);
  s.wallet->AddGold(-10);
  EXPECT_EQ(s.wallet->GetGold(), INT_MIN);
}

TEST(Wallet, ResetSwitchErasesEveryKeyEachTimeAWalletStarts) {
  MoneyScene s(100, 0, true);
  s.e.prefs().setInt(keys::IsFirstTIme, 1);
  s.e.prefs().setInt(keys::Healthkit, 2);
  s.e.prefs().setFloat(keys::Senstivity, 3.5f);
  s.e.step();  // Start runs the reset
  EXPECT_EQ(s.e.prefs().getInt(keys::IsFirstTIme), 0);
  EXPECT_EQ(s.e.prefs().getInt(keys::Healthkit), 0);
  EXPECT_EQ(s.e.prefs().getFloat(keys::Senstivity), 0.0f);
  // The 100 coins set on the wallet's field are still its balance after the reset.
  EXPECT_EQ(s.wallet->GetCoins(), 100);
}

TEST(Wallet, FirstWalletStaysRegistered) {
  MoneyScene s;
  auto* second = s.e.createObject("Wallet2").addComponent<MyCoinManager>();
  EXPECT_EQ(MyCoinManager::Instance.get(), s.wallet);
  EXPECT_NE(second, s.wallet);
}

TEST(Wallet, OneRefreshLoopPerBarAndAChangeShowsInTheSameFrame) {
  MoneyScene s;
  s.e.stepSeconds(3.5);  // halfway between two passes of the loop
  EXPECT_EQ(s.e.routines().count(), 1u);
  // The loop refreshes once a second; the per-frame pass shows a change at the next frame.
  s.wallet->SetCoins(42);
  // The loop's next pass is about half a second away, so only the per-frame pass can bring 42 to
  // the bar in this step.
  s.e.step();
  EXPECT_EQ(s.shown()[0], "42");
}

TEST(PrefKeys, PerGunKeysAreTheNumberAndTheTextWithNoSeparator) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {keys::gunKey(3, keys::Damage), "3Damage"},
      {keys::gunKey(13, keys::Damage), "13Damage"},
      {keys::gunKey(0, keys::Amoo), "0Amoo"},
      {keys::gunKey(41, keys::FirstTimeAmoo), "41FirstTimeAmoo"},
      {keys::gunKey(7, keys::Magzine), "7Magzine"},
      {keys::priceKey(3), "price3"},
      {keys::upgradeKey(3), "upgrade3"},
      {keys::skinKey(3, "Desert"), "skin3Desert"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace ql

/*
 * Runs the store screen: two tabs, and a button handler per pack that credits the wallet. Each
 * pack handler passes its own name to take, which finds the matching row in kPacks and adds that
 * row's amount to coins or gold. The table is the single place where amounts are set, and packs()
 * exposes the same rows to other code.
 */
#include "game/rewards/StoreManager.h"

#include <array>

#include "game/progress/MyCoinManager.h"
#include "game/rewards/TapSound.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {

// A row's text must equal the name its method passes to take. The array size must follow the rows:
// an extra row fails to compile, while a missing one leaves a blank entry at the end that packs()
// would also return.
constexpr std::array<StorePack, 17> kPacks{{
    {"dailypack_fn", PackBalance::Coins, 30'000},
    {"Lowprice_fn", PackBalance::Coins, 99'000},
    {"tinycashpack_fn", PackBalance::Coins, 198'000},
    {"midiumcashpack_fn", PackBalance::Coins, 540'000},
    {"deluxcashpack_fn", PackBalance::Coins, 1'260'000},
    {"largecashpack_fn", PackBalance::Coins, 2'700'000},
    {"xlargecashpack_fn", PackBalance::Coins, 8'100'000},
    {"hugecashpack_fn", PackBalance::Coins, 18'000'000},
    {"dailypackt_fn", PackBalance::Gold, 35},
    {"lowpricegoldpack_fn", PackBalance::Gold, 100},
    {"tinygoldpack_fn", PackBalance::Gold, 220},
    {"dailygoldpack_fn", PackBalance::Gold, 300},
    {"mediumgoldpack_fn", PackBalance::Gold, 600},
    {"deluxgoldpack_fn", PackBalance::Gold, 1'400},
    {"largegoldpack_fn", PackBalance::Gold, 3'000},
    {"xlargegoldpack_fn", PackBalance::Gold, 9'000},
    {"hugegoldpack_fn", PackBalance::Gold, 20'000},
}};

// Does nothing for an unset reference, so a scene may leave out a panel or highlighter.
void show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// The span points at the static table, so it stays valid for the whole run and nothing is copied.
std::span<const StorePack> StoreManager::packs() { return kPacks; }

void StoreManager::Start() {
  setTapVolumeFromMusic(tap_sound.get(), prefs());
  // The store opens from a paused level too; it must not stay frozen.
  engine().setTimeScale(1.0f);
  // Opens on the gold tab through the button's own handler, which calls playTap; the volume is
  // therefore set first.
  Gold_btn_fn();
}

void StoreManager::Gold_btn_fn() {
  playTap(tap_sound.get());
  show(Gold_Highlighter, true);
  show(Cash_Highlighter, false);
  show(cash_Pnl, false);
  show(gold_Pnl, true);
}

void StoreManager::cash_btn_fn() {
  playTap(tap_sound.get());
  show(Cash_Highlighter, true);
  show(Gold_Highlighter, false);
  show(cash_Pnl, true);
  show(gold_Pnl, false);
}

// Credits the pack whose row carries this name. For example, "tinygoldpack_fn" passes the eight
// coin rows, matches the eleventh row and adds 220 gold. A name with no row ends the loop with no
// credit and no log line.
void StoreManager::take(std::string_view handler) {
  playTap(tap_sound.get());
  MyCoinManager* wallet = MyCoinManager::Instance.get();
  // Checked before the search, so without a wallet the tap is still acknowledged by playTap, but
  // only a log line follows.
  if (!wallet) {
    logLine("Store: no wallet in this scene");
    return;
  }
  for (const StorePack& p : kPacks) {
    // The match is on the full text, which matters for near twins: "dailypack_fn" gives 30,000
    // coins, "dailypackt_fn" gives 35 gold.
    if (p.handler != handler) continue;
    if (p.balance == PackBalance::Coins)
      wallet->AddCoins(p.amount);
    else
      wallet->AddGold(p.amount);
    // Stops at the first match, so one tap credits one row even if a name were repeated.
    return;
  }
}

// To add a pack, give it a row in kPacks, a handler here that passes the same name, and a
// registration below.
void StoreManager::dailypack_fn() { take("dailypack_fn"); }
void StoreManager::Lowprice_fn() { take("Lowprice_fn"); }
void StoreManager::tinycashpack_fn() { take("tinycashpack_fn"); }
void StoreManager::midiumcashpack_fn() { take("midiumcashpack_fn"); }
void StoreManager::deluxcashpack_fn() { take("deluxcashpack_fn"); }
void StoreManager::largecashpack_fn() { take("largecashpack_fn"); }
void StoreManager::xlargecashpack_fn() { take("xlargecashpack_fn"); }
void StoreManager::hugecashpack_fn() { take("hugecashpack_fn"); }
void StoreManager::dailypackt_fn() { take("dailypackt_fn"); }
void StoreManager::lowpricegoldpack_fn() { take("lowpricegoldpack_fn"); }
void StoreManager::tinygoldpack_fn() { take("tinygoldpack_fn"); }
void StoreManager::dailygoldpack_fn() { take("dailygoldpack_fn"); }
void StoreManager::mediumgoldpack_fn() { take("mediumgoldpack_fn"); }
void StoreManager::deluxgoldpack_fn() { take("deluxgoldpack_fn"); }
void StoreManager::largegoldpack_fn() { take("largegoldpack_fn"); }
void StoreManager::xlargegoldpack_fn() { take("xlargegoldpack_fn"); }
void StoreManager::hugegoldpack_fn() { take("hugegoldpack_fn"); }

// Registered names are plain strings that the compiler does not check against the methods, so
// renaming a method leaves its string, and whatever is bound to it, unchanged.
QL_REFLECT(StoreManager) {
  t.field("gold_Pnl", &StoreManager::gold_Pnl);
  t.field("cash_Pnl", &StoreManager::cash_Pnl);
  t.field("Cash_Highlighter", &StoreManager::Cash_Highlighter);
  t.field("Gold_Highlighter", &StoreManager::Gold_Highlighter);
  t.field("tap_sound", &StoreManager::tap_sound);
  t.method("Gold_btn_fn", &StoreManager::Gold_btn_fn);
  t.method("cash_btn_fn", &StoreManager::cash_btn_fn);
  t.method("dailypack_fn", &StoreManager::dailypack_fn);
  t.method("Lowprice_fn", &StoreManager::Lowprice_fn);
  t.method("tinycashpack_fn", &StoreManager::tinycashpack_fn);
  t.method("midiumcashpack_fn", &StoreManager::midiumcashpack_fn);
  t.method("deluxcashpack_fn", &StoreManager::deluxcashpack_fn);
  t.method("largecashpack_fn", &StoreManager::largecashpack_fn);
  t.method("xlargecashpack_fn", &StoreManager::xlargecashpack_fn);
  t.method("hugecashpack_fn", &StoreManager::hugecashpack_fn);
  t.method("dailypackt_fn", &StoreManager::dailypackt_fn);
  t.method("lowpricegoldpack_fn", &StoreManager::lowpricegoldpack_fn);
  t.method("tinygoldpack_fn", &StoreManager::tinygoldpack_fn);
  t.method("dailygoldpack_fn", &StoreManager::dailygoldpack_fn);
  t.method("mediumgoldpack_fn", &StoreManager::mediumgoldpack_fn);
  t.method("deluxgoldpack_fn", &StoreManager::deluxgoldpack_fn);
  t.method("largegoldpack_fn", &StoreManager::largegoldpack_fn);
  t.method("xlargegoldpack_fn", &StoreManager::xlargegoldpack_fn);
  t.method("hugegoldpack_fn", &StoreManager::hugegoldpack_fn);
}

}  // namespace ql

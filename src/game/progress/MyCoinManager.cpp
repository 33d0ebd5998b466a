/*
 * Keeps the balances in the preference store and runs the watch-video button. Getters fall back to
 * the starting fields while a key is unset, and the Add methods go through getter, saturatingAdd
 * and setter, so the first change also stores the starting amount.
 */
#include "game/progress/MyCoinManager.h"

#include "game/progress/CoinVideo.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Ref<MyCoinManager> MyCoinManager::Instance;

void MyCoinManager::Awake() {
  // The first component to wake becomes the shared wallet; a later one does not replace it while
  // the reference holds.
  if (!Instance) Instance = Ref<MyCoinManager>(this);
}

void MyCoinManager::Start() {
  // Empties the whole store, settings included, at each start with the switch on; the getters then
  // give the starting amounts.
  if (ClearGameData) prefs().deleteAll();
}

int MyCoinManager::GetCoins() const { return prefs().getInt(keys::TotalCoins, Coins); }
void MyCoinManager::SetCoins(int value) { prefs().setInt(keys::TotalCoins, value); }
int MyCoinManager::GetGold() const { return prefs().getInt(keys::TotalGold, Gold); }
void MyCoinManager::SetGold(int value) { prefs().setInt(keys::TotalGold, value); }
int MyCoinManager::GetEnergy() const { return prefs().getInt(keys::TotalEnergy, Energy); }
void MyCoinManager::SetEnergy(int value) { prefs().setInt(keys::TotalEnergy, value); }
// With nothing stored and Coins at 100, a delta of 50 writes 150.
void MyCoinManager::AddCoins(int delta) { SetCoins(saturatingAdd(GetCoins(), delta)); }
void MyCoinManager::AddGold(int delta) { SetGold(saturatingAdd(GetGold(), delta)); }

void MyCoinManager::Reward() {
  AddCoins(500);
  if (GameObject* p = Congratulation_pnl.get()) p->setActive(true);
}

void MyCoinManager::showrewardedvideo() {
  // A video starts only while the count is zero and one is ready.
  if (counter != 0 || !CoinVideo::isReady()) {
    if (GameObject* n = videonotavail.get()) n->setActive(true);
    Invoke("off", 2.0f);
  } else {
    CoinVideo::show();
  }
  // Each press starts one more repetition: after n presses the count climbs n per second.
  InvokeRepeating("Count", 1.0f, 1.0f);
  if (counter >= 60) {
    CancelInvoke();
    counter = 0;
  }
}

void MyCoinManager::off() {
  if (GameObject* n = videonotavail.get()) n->setActive(false);
}

// Saturation keeps a long-running count from overflowing.
void MyCoinManager::Count() { counter = saturatingAdd(counter, 1); }

QL_REFLECT(MyCoinManager) {
  t.field("Coins", &MyCoinManager::Coins);
  t.field("Gold", &MyCoinManager::Gold);
  t.field("Energy", &MyCoinManager::Energy);
  t.field("ClearGameData", &MyCoinManager::ClearGameData);
  t.field("Congratulation_pnl", &MyCoinManager::Congratulation_pnl);
  t.field("videonotavail", &MyCoinManager::videonotavail);
  t.method("Reward", &MyCoinManager::Reward);
  t.method("showrewardedvideo", &MyCoinManager::showrewardedvideo);
  t.method("off", &MyCoinManager::off);
  t.method("Count", &MyCoinManager::Count);
}

}  // namespace ql

#include "game/progress/MyCoinUI.h"

#include <string>

#include "game/progress/CompactNumber.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

void MyCoinUI::Start() { StartCoroutine(refreshLoop(), "refreshLoop"); }

// One pass a second for as long as the object is active; Update also refreshes every frame so a
// change shows in the frame it happens.
Routine MyCoinUI::refreshLoop() {
  for (;;) {
    refresh();
    co_await waitSeconds(1.0f);
  }
}

void MyCoinUI::Update() { refresh(); }

void MyCoinUI::refresh() {
  MyCoinManager* wallet = MyCoinManager::Instance.get();
  // Grouped or shortened so that a nine-digit balance stays inside its pill.
  auto put = [](const Ref<Text>& t, int v) {
    if (Text* text = t.get()) text->text = compactNumber(v);
  };
  if (wallet) {
    put(coins, wallet->GetCoins());
    put(Gold, wallet->GetGold());
    put(Energy, wallet->GetEnergy());
  }
  put(grenades, prefs().getInt(keys::wAmmo12, 0));
  put(medikits, prefs().getInt(keys::wAmmo13, 0));
}

QL_REFLECT(MyCoinUI) {
  t.field("coins", &MyCoinUI::coins);
  t.field("Gold", &MyCoinUI::Gold);
  t.field("Energy", &MyCoinUI::Energy);
  t.field("grenades", &MyCoinUI::grenades);
  t.field("medikits", &MyCoinUI::medikits);
}

}  // namespace ql

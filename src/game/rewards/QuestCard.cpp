#include "game/rewards/QuestCard.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/progress/CompactNumber.h"
#include "game/progress/MyCoinManager.h"
#include "game/rewards/TapSound.h"

namespace ql {

void QuestCard::Start() {
  setTapVolumeFromMusic(tap_sound.get(), prefs());
  _QuestManager = Ref<QuestManager>(getComponentInParent<QuestManager>());
  update_ui();
}

void QuestCard::update_ui() {
  if (Text* t = QuestPrice_text.get()) t->text = compactNumber(Questprice);
  if (Text* t = QuestCashReward_text.get()) t->text = compactNumber(QuestCashReward);
  if (Text* t = QuestGoldReward_text.get()) t->text = compactNumber(QuestGoldReward);
}

void QuestCard::finish_fn() {
  playTap(tap_sound.get());
  QuestManager* m = _QuestManager.get();
  if (!m) {
    logLine("Quest: no quest manager above \"" + gameObject().path() + "\"");
    return;
  }
  if (GameObject* p = m->Confirm_pnl.get()) p->setActive(true);
  if (Text* dst = m->anwser_text.get()) dst->text = Anwser_text ? Anwser_text->text : std::string();
  if (Text* dst = m->price_text.get()) dst->text = QuestPrice_text ? QuestPrice_text->text : std::string();
  // Every card's yes button sits at one spot of the shared panel: only the open card's may show,
  // or a yes left over from an earlier card would answer for it.
  for (QuestCard* card : m->gameObject().getComponentsInChildren<QuestCard>(true))
    if (GameObject* y = card->yes_btn.get()) y->setActive(card == this);
}

void QuestCard::yes_fn() {
  // A claimed card is gone for the rest of the screen's life and never pays a second time.
  if (!gameObject().activeSelf()) return;
  playTap(tap_sound.get());
  afterConfirmTap();
  MyCoinManager* wallet = MyCoinManager::Instance.get();
  if (!wallet) {
    logLine("Quest: no wallet in this scene");
    return;
  }
  int gold = wallet->GetGold();
  if (gold < Questprice) return;
  // Price and gold reward settle as one change; the wallet saturates instead of wrapping.
  long long goldDelta = static_cast<long long>(QuestGoldReward) - Questprice;
  wallet->AddGold(static_cast<int>(std::clamp<long long>(goldDelta, INT_MIN, INT_MAX)));
  wallet->AddCoins(QuestCashReward);
  QuestManager* m = _QuestManager.get();
  if (m)
    if (Slider* rank = m->Rank_Slider.get()) rank->setValue(rank->value() + 1.0f);
  gameObject().setActive(false);
  if (GameObject* y = yes_btn.get()) y->setActive(false);
  if (m)
    if (GameObject* p = m->Confirm_pnl.get()) p->setActive(false);
}

}  // namespace ql

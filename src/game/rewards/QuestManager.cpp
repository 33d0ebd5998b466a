/*
 * Switches the quest screen between its two tabs and closes the confirmation panel. The cards open
 * that panel and fill its texts themselves, and a card's claim, not this class, moves the rank
 * bar.
 */
#include "game/rewards/QuestManager.h"

#include "game/rewards/TapSound.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {
// An unset reference is skipped, so a scene may leave a panel or highlighter unbound.
void show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

void QuestManager::Start() {
  setTapVolumeFromMusic(tap_sound.get(), prefs());
  // Shares the button's handler, so playTap runs on opening too; the volume is set before it for
  // that reason.
  Mainquest_btn_fn();
}

void QuestManager::Mainquest_btn_fn() {
  playTap(tap_sound.get());
  show(Mainquest_highliter, true);
  show(Dailyquest_highliter, false);
  show(Mainquest_pnl, true);
  show(Dailyquest_pnl, false);
}

void QuestManager::Dailyquest_btn_fn() {
  playTap(tap_sound.get());
  show(Dailyquest_highliter, true);
  show(Mainquest_highliter, false);
  show(Mainquest_pnl, false);
  show(Dailyquest_pnl, true);
}

// Only hides the panel; the card stays and can be opened again.
void QuestManager::no_fn() {
  playTap(tap_sound.get());
  show(Confirm_pnl, false);
}

QL_REFLECT(QuestManager) {
  t.field("Mainquest_pnl", &QuestManager::Mainquest_pnl);
  t.field("Dailyquest_pnl", &QuestManager::Dailyquest_pnl);
  t.field("Mainquest_highliter", &QuestManager::Mainquest_highliter);
  t.field("Dailyquest_highliter", &QuestManager::Dailyquest_highliter);
  t.field("Confirm_pnl", &QuestManager::Confirm_pnl);
  t.field("Rank_Slider", &QuestManager::Rank_Slider);
  t.field("anwser_text", &QuestManager::anwser_text);
  t.field("price_text", &QuestManager::price_text);
  t.field("tap_sound", &QuestManager::tap_sound);
  t.method("Mainquest_btn_fn", &QuestManager::Mainquest_btn_fn);
  t.method("Dailyquest_btn_fn", &QuestManager::Dailyquest_btn_fn);
  t.method("no_fn", &QuestManager::no_fn);
}

}  // namespace ql

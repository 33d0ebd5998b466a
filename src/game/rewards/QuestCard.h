#pragma once
// What the three quest card classes share: a price in gold, a reward in coins and gold, the card's
// texts, and the finish / confirm steps. A confirmed card pays through the wallet, moves the rank
// bar one step and leaves the screen for the rest of its life.
#include "game/rewards/QuestManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace ql {

class QuestCard : public Component {
 public:
  int Questprice = 0;       // gold
  int QuestCashReward = 0;  // coins paid on completion
  int QuestGoldReward = 0;  // gold paid on completion
  Ref<Text> QuestPrice_text;
  Ref<Text> QuestCashReward_text;
  Ref<Text> QuestGoldReward_text;
  Ref<Text> Anwser_text;
  Ref<GameObject> yes_btn;  // this card's confirm button, inside the confirmation panel
  Ref<QuestManager> _QuestManager;
  Ref<AudioSource> tap_sound;

  void Start() override;

  void finish_fn();
  void yes_fn();
  void update_ui();

 protected:
  // Runs right after the confirm tap; the first card class marks it in the log.
  virtual void afterConfirmTap() {}
};

// Registers the shared fields and handlers on a card class.
template <class Card>
void reflectQuestCard(TypeBuilder<Card>& t) {
  t.field("Questprice", &QuestCard::Questprice);
  t.field("QuestCashReward", &QuestCard::QuestCashReward);
  t.field("QuestGoldReward", &QuestCard::QuestGoldReward);
  t.field("QuestPrice_text", &QuestCard::QuestPrice_text);
  t.field("QuestCashReward_text", &QuestCard::QuestCashReward_text);
  t.field("QuestGoldReward_text", &QuestCard::QuestGoldReward_text);
  t.field("Anwser_text", &QuestCard::Anwser_text);
  t.field("yes_btn", &QuestCard::yes_btn);
  t.field("_QuestManager", &QuestCard::_QuestManager);
  t.field("tap_sound", &QuestCard::tap_sound);
  t.method("finish_fn", &QuestCard::finish_fn);
  t.method("yes_fn", &QuestCard::yes_fn);
  t.method("update_ui", &QuestCard::update_ui);
}

}  // namespace ql

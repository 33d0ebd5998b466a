#pragma once
// Quest card class 1 (the screen's cards share one design; see QuestCard). It marks its confirm
// step in the debug log.
#include "game/rewards/QuestCard.h"

namespace ql {

class Quest1 : public QuestCard {
 protected:
  void afterConfirmTap() override;
};

}  // namespace ql

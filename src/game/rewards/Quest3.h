#pragma once
// Quest card class 3 (the screen's cards share one design; see QuestCard).
#include "game/rewards/QuestCard.h"

namespace ql {

class Quest3 : public QuestCard {};

}  // namespace ql

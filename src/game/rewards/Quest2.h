#pragma once
// Quest card class 2 (the screen's cards share one design; see QuestCard).
#include "game/rewards/QuestCard.h"

namespace ql {

class Quest2 : public QuestCard {};

}  // namespace ql

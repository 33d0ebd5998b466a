/*
 * Logs the confirm tap, even one that lacks the gold.
 */
#include "game/rewards/Quest1.h"

namespace ql {

void Quest1::afterConfirmTap() { logLine("First"); }

QL_REFLECT(Quest1) { reflectQuestCard(t); }

}  // namespace ql

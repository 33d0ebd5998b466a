/*
 * Registers this card class with only the shared quest card members.
 */
#include "game/rewards/Quest2.h"

namespace ql {

QL_REFLECT(Quest2) { reflectQuestCard(t); }

}  // namespace ql

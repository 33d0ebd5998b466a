/*
 * Registers this card class with only the shared quest card members.
 */
#include "game/rewards/Quest3.h"

namespace ql {

QL_REFLECT(Quest3) { reflectQuestCard(t); }

}  // namespace ql

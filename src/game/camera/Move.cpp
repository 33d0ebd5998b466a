/*
 * With the default motion, one Update translates by (0, 0, 0.02).
 */
#include "game/camera/Move.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

void Move::Update() { transform().translate(motion * 0.02f); }

QL_REFLECT(Move) { t.field("motion", &Move::motion); }

}  // namespace ql

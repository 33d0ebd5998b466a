/*
 * Sends "SpinCopmleted" up the object tree; the spelling must match the name Spiner registers.
 */
#include "game/rewards/SendMessage.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

void SendMessage::sendMessageUpwords() { gameObject().sendMessageUpwards("SpinCopmleted"); }

QL_REFLECT(SendMessage) { t.method("sendMessageUpwords", &SendMessage::sendMessageUpwords); }

}  // namespace ql

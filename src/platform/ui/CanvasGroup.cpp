/*
 * Lists the CanvasGroup fields that reflection can reach by name.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

QL_REFLECT(CanvasGroup) {
  t.field("alpha", &CanvasGroup::alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace ql

/*
 * Lists the Text fields that reflection can reach by name.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

QL_REFLECT(Text) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("color", &Text::color);
  t.field("alignment", &Text::alignment);
}

}  // namespace ql

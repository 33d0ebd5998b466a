/*
 * Registers the test widgets' fields by name, which is how localisation code finds them.
 */
#include "TestLabel.h"

#include "platform/core/TypeRegistry.h"

namespace ql::test {

QL_REFLECT(TestLabel) {
  t.field("text", &TestLabel::text);
  t.field("fontSize", &TestLabel::fontSize);
}

QL_REFLECT(NumberLabel) { t.field("text", &NumberLabel::text); }

}  // namespace ql::test

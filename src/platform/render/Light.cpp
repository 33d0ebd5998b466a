/*
 * Registers the light component's fields for reflection, each under its member's own name.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

QL_REFLECT(Light) {
  t.field("kind", &Light::kind);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
}

}  // namespace ql

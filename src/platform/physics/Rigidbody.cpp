/*
 * Asks for the object's collider afresh on each call, keeping no pointer to it, and registers the
 * component's fields by name.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace ql {

Collider* Rigidbody::collider() const { return getComponent<Collider>(); }

QL_REFLECT(Rigidbody) {
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("mass", &Rigidbody::mass);
  t.field("velocity", &Rigidbody::velocity);
}

}  // namespace ql

#pragma once
// Base of the collider components. Each owns one body in the engine's physics world: static level
// geometry by default; kinematic (following its object every frame) when `kinematic` is set or a
// Rigidbody sits on the same object; a trigger volume when `isTrigger` is set. The body takes its
// layer from the object; queries hand back the collider, so its tag and object are at hand.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace ql {

class PhysicsScene;
class Rigidbody;
template <class C>
class TypeBuilder;

class Collider : public Component {
 public:
  bool isTrigger = false;
  bool kinematic = false;
  Vec3 center{};  // shape centre in the object's local frame

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  BodyHandle body() const { return body_; }
  bool movesWithObject() const;  // kinematic, a trigger, or under a Rigidbody
  Rigidbody* attachedRigidbody() const;
  // The shape in world units: the object's scale is baked in, `center` becomes the offset.
  virtual PhysicsShape worldShape() const = 0;
  // Builds the body again after a change of shape, kind or trigger flag.
  void rebuild();

 protected:
  Vec3 objectScale() const;

 private:
  friend class PhysicsScene;
  void createBody();
  void releaseBody();
  PhysicsScene* scene_ = nullptr;
  BodyHandle body_{};
  uint64_t id_ = 0;  // the body's user value, issued by the scene
  Vec3 lastPos_{};
  Quat lastRot_{};
  uint64_t lastStamp_ = 0;  // the transform's world stamp when the pose was last looked at
  int lastLayer_ = -1;
  bool lastTrigger_ = false;
  bool moving_ = false;  // its body follows the object (kinematic, trigger or rigid body)
};

// Registers the fields every collider shares; each concrete collider calls it from QL_REFLECT.
template <class C>
void reflectColliderFields(TypeBuilder<C>& t) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("kinematic", &Collider::kinematic);
  t.field("center", &Collider::center);
}

}  // namespace ql

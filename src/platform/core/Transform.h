#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale = Vec3::one();

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { localRotation = Quat::euler(deg); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Mat4 localToWorld() const { return worldMatrix(); }
  // Changes whenever the world pose may have: this transform's own values, its parent or any
  // transform above it changed. Equal stamps mean an unchanged position and rotation.
  std::uint64_t worldStamp() const { return world().stamp; }
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void rotate(Vec3 eulerDeg) { localRotation = (localRotation * Quat::euler(eulerDeg)).normalized(); }
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays; otherwise keeps the local values.
  void setParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;             // nullptr outside 0..childCount()-1
  Transform* find(std::string_view path) const;  // "a/b/c" below this transform
  Transform* root();
  bool isChildOf(const Transform& other) const;  // true for itself too

 private:
  friend class GameObject;
  friend class Engine;
  // The world pose as last worked out, and what it was worked out from. The local values are
  // public fields that anything may write, so a read compares them (bit for bit) with those the
  // pose came from instead of trusting a flag; that is a few compares per level up the chain
  // where building and multiplying the matrices was a few hundred operations. The matrix is
  // made only when asked for: a moving limb's collider needs its parent's, never its own.
  struct WorldPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{};
    const Transform* parent = nullptr;
    std::uint64_t parentStamp = 0;
    std::uint64_t stamp = 0;        // 0: not worked out yet
    Quat worldRotation{};           // rotation()
    std::uint64_t matrixStamp = 0;  // the stamp `matrix` belongs to
    Mat4 matrix;                    // localToWorld()
  };
  const WorldPose& world() const;
  const Mat4& worldMatrix() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldPose world_;
};

}  // namespace ql

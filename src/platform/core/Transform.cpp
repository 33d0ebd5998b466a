/*
 * Works out world poses from local values and keeps the parent and child lists in step. Reads go
 * up the chain through world(), which reuses a cached pose while the local values and the parent's
 * stamp are unchanged, and worldMatrix() adds the matrix on demand under the same stamp. The world
 * setters convert into the parent's space and write only local fields; the next read notices the
 * change by comparison.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "platform/core/GameObject.h"

namespace ql {

namespace {

// Compares bytes, not numbers: a NaN equals itself and so does not force new work on every read,
// while 0.0 against -0.0 counts as a change and costs one recalculation.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Stamps are unique across every transform, so a new parent can never look like the old one.
std::uint64_t nextStamp() {
  // The first stamp is 1, which leaves 0 free to mean no pose yet or no parent. Relaxed order is
  // enough because only uniqueness matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

const Transform::WorldPose& Transform::world() const {
  WorldPose& w = world_;
  // The parent is brought up to date first, so a change anywhere above gives it a new stamp and
  // the comparison below fails at each level down to this one.
  const WorldPose* up = parent_ ? &parent_->world() : nullptr;
  if (w.stamp != 0 && w.parent == parent_ && (!up || w.parentStamp == up->stamp) &&
      sameBits(w.position, localPosition) && sameBits(w.rotation, localRotation) &&
      sameBits(w.scale, localScale))
    return w;
  w.worldRotation = up ? (up->worldRotation * localRotation).normalized() : localRotation;
  w.position = localPosition;
  w.rotation = localRotation;
  w.scale = localScale;
  w.parent = parent_;
  w.parentStamp = up ? up->stamp : 0;
  w.stamp = nextStamp();
  return w;
}

const Mat4& Transform::worldMatrix() const {
  const WorldPose& w = world();
  if (w.matrixStamp != w.stamp) {
    const Mat4 local = Mat4::trs(localPosition, localRotation, localScale);
    // Written through world_, which is the object w refers to, so the return below sees the new
    // matrix.
    world_.matrix = parent_ ? parent_->worldMatrix() * local : local;
    world_.matrixStamp = w.stamp;
  }
  return w.matrix;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return parent_->worldMatrix().transformPoint(localPosition);
}

void Transform::setPosition(Vec3 world) {
  localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? world().worldRotation : localRotation; }

void Transform::setRotation(Quat world) {
  localRotation = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::lossyScale() const { return parent_ ? scale(parent_->lossyScale(), localScale) : localScale; }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return localToWorld().inverseAffine().transformPoint(world);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // Within about 0.000001 units of the target there is no usable direction, so the rotation is
  // left alone.
  if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* np, bool worldPositionStays) {
  if (np == parent_) return;
  if (np && np->isChildOf(*this)) return;  // would make a cycle
  // The world pose must be read before parent_ changes, as these getters go through the current
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = np;
  if (np) np->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = np ? np->lossyScale() : Vec3::one();
    // Where the new parent's scale is nearly zero on an axis, the world value is kept as the local
    // one. A world scale of 6 under a parent scale of 2 gives 3; under 0 it stays 6.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  owner_->hierarchyChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  // Goes down one name per pass and takes the first child that matches; a missing name ends the
  // search with null. For "a/b" the parts are "a", then "b".
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform, and that counts as not found.
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace ql

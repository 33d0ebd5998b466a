/*
 * Wraps the physics world's queries so that game code gets colliders instead of raw bodies. Each
 * query finds the engine's PhysicsScene, builds a filter from the layer mask and trigger flag,
 * runs the cast and passes the result through convert(), which maps a body's user value back to
 * its collider.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace ql {

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

namespace {
// Gives no hit both when the ray missed and when the scene knows no collider for the body's user
// value.
std::optional<RaycastHit> convert(const PhysicsScene& s, const std::optional<PhysicsHit>& h) {
  if (!h) return std::nullopt;
  Collider* c = s.colliderOf(h->userValue);
  if (!c) return std::nullopt;
  return RaycastHit{h->point, h->normal, h->distance, Ref<Collider>(c)};
}
QueryFilter filterOf(uint32_t mask, bool triggers) {
  QueryFilter f;
  f.layerMask = mask;
  f.includeTriggers = triggers;
  return f;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) {
  PhysicsScene& s = PhysicsScene::of(e);
  return convert(s, s.world().rayCast(origin, direction, maxDistance, filterOf(layerMask, hitTriggers)));
}

std::vector<RaycastHit> Physics::RaycastAll(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) {
  PhysicsScene& s = PhysicsScene::of(e);
  std::vector<PhysicsHit> raw;
  s.world().rayCastAll(origin, direction, maxDistance, raw, filterOf(layerMask, hitTriggers));
  std::vector<RaycastHit> out;
  out.reserve(raw.size());
  // Hits without a collider are dropped, so the result can be shorter than raw; the order of the
  // rest is kept.
  for (const PhysicsHit& h : raw)
    if (auto r = convert(s, h)) out.push_back(*r);
  return out;
}

std::optional<RaycastHit> Physics::RaycastPastOwn(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                                  const Transform& own, const Transform* keep,
                                                  uint32_t layerMask) {
  // Asked about bodies during the cast itself, so the ray goes on behind a part it passes over.
  // Filtering the result of a plain Raycast would instead lose whatever stands behind the agent's
  // own arm. It holds references to the scene and transform, so it must not outlive this call.
  struct OwnParts final : RayPassOver {
    const PhysicsScene& scene;
    const Transform& own;
    const Transform* keep;
    OwnParts(const PhysicsScene& s, const Transform& o, const Transform* k) : scene(s), own(o), keep(k) {}
    bool passesOver(uint64_t userValue) const override {
      const Collider* c = scene.colliderOf(userValue);
      // A body with no collider is not passed over: it can end the ray, and convert() then reports
      // no hit.
      if (!c) return false;
      const Transform& t = c->transform();
      // With own as the agent's root and keep as its head, an arm is passed over while the head,
      // or anything below it, still counts as a hit.
      return t.isChildOf(own) && !(keep && t.isChildOf(*keep));
    }
  };
  PhysicsScene& s = PhysicsScene::of(e);
  const OwnParts parts(s, own, keep);
  return convert(s,
                 s.world().rayCastNearest(origin, direction, maxDistance, filterOf(layerMask, false), parts));
}

std::optional<RaycastHit> Physics::Linecast(Engine& e, Vec3 from, Vec3 to, uint32_t layerMask) {
  PhysicsScene& s = PhysicsScene::of(e);
  // The length comes from the two points, so the hit distance is measured from `from`. Triggers
  // are left out, as in SphereCast.
  return convert(s, s.world().lineCast(from, to, filterOf(layerMask, false)));
}

std::optional<RaycastHit> Physics::SphereCast(Engine& e, Vec3 origin, float radius, Vec3 direction,
                                              float maxDistance, uint32_t layerMask) {
  PhysicsScene& s = PhysicsScene::of(e);
  return convert(s, s.world().sphereCast(origin, radius, direction, maxDistance, filterOf(layerMask, false)));
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // A collider has no body before its first enable or after a refused shape; the request is then
  // dropped, not remembered for later.
  if (a.body().isNull() || b.body().isNull()) return;
  // The pair is set on the bodies held now, in the world of a's engine, so both colliders must
  // belong to that engine. rebuild() gives a collider a new body.
  PhysicsScene::of(a.engine()).world().ignoreCollision(a.body(), b.body(), ignore);
}

bool Physics::IsIgnoringCollision(const Collider& a, const Collider& b) {
  if (a.body().isNull() || b.body().isNull()) return false;
  return PhysicsScene::of(a.engine()).world().isIgnoringCollision(a.body(), b.body());
}

}  // namespace ql

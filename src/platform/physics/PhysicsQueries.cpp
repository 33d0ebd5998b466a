// PhysicsWorld's queries: rays, lines and sphere sweeps, nearest or all hits.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.h"

namespace ql {

namespace {

using Admission = PhysicsWorld::Impl::Admission;

bool hitLess(const PhysicsHit& a, const PhysicsHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.body.index < b.body.index;
}

// Several triangles of one mesh (or both faces of a thin body) may each report a hit; callers
// want each body once, at its nearest point, then all of them nearest first.
void sortAndDedupe(std::vector<PhysicsHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
    if (a.body.index != b.body.index) return a.body.index < b.body.index;
    return a.distance < b.distance;
  });
  hits.erase(
      std::unique(hits.begin(), hits.end(),
                  [](const PhysicsHit& a, const PhysicsHit& b) { return a.body.index == b.body.index; }),
      hits.end());
  std::sort(hits.begin(), hits.end(), hitLess);
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  Admission admission;
  ClosestRay(const btVector3& from, const btVector3& to, Admission a)
      : ClosestRayResultCallback(from, to), admission(a) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
};

// The nearest hit the caller does not pass over. A passed-over hit leaves the ray as long as it was.
struct NearestRay : ClosestRay {
  const RayPassOver& passOver;
  NearestRay(const btVector3& from, const btVector3& to, Admission a, const RayPassOver& p)
      : ClosestRay(from, to, a), passOver(p) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const PhysicsBody* b = admission.impl->bodyOf(r.m_collisionObject);
    if (b && passOver.passesOver(b->user)) return m_closestHitFraction;
    return ClosestRay::addSingleResult(r, normalInWorld);
  }
};

struct AllRay : btCollisionWorld::RayResultCallback {
  Admission admission;
  std::vector<PhysicsHit>* out;
  Vec3 from, dir;
  float length;
  AllRay(Admission a, std::vector<PhysicsHit>* o, Vec3 f, Vec3 d, float len)
      : admission(a), out(o), from(f), dir(d), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const btCollisionObject* obj = r.m_collisionObject;
    btVector3 n =
        normalInWorld ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float d = float(r.m_hitFraction) * length;
    out->push_back(admission.impl->makeHit(obj, from + dir * d, fromBt(n), d));
    m_collisionObject = obj;
    return m_closestHitFraction;  // keep the whole ray: we want every hit
  }
};

// A ray through the broadphase as btCollisionWorld::rayTest walks it, with boxes (crates,
// walls, the parts of every body rig: most of what a sight line crosses), spheres and capsules
// met by exact tests instead of Bullet's iterative convex cast. Meshes take Bullet's path.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback& result;
  RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : from(f), to(t), result(r) {
    fromT.setIdentity();
    fromT.setOrigin(f);
    toT.setIdentity();
    toT.setOrigin(t);
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = dir.dot(t - f);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = obj->getCollisionShape();
    const int type = shape->getShapeType();
    // Most bodies a ray's bounds meet it passes by: the exact tests come first, and whether the
    // query admits the body is asked only of what they hit.
    if (type == BOX_SHAPE_PROXYTYPE)
      hitBox(obj, static_cast<const btBoxShape&>(*shape));
    else if (type == SPHERE_SHAPE_PROXYTYPE)
      hitSphere(obj, static_cast<const btSphereShape&>(*shape));
    else if (type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape&>(*shape).getUpAxis() == 1)
      hitCapsule(obj, static_cast<const btCapsuleShape&>(*shape));
    else if (result.needsCollision(obj->getBroadphaseHandle()))
      btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), result);
    return true;
  }
  void report(const btCollisionObject* obj, const btVector3& normal, btScalar fraction) {
    if (!result.needsCollision(const_cast<btCollisionObject*>(obj)->getBroadphaseHandle())) return;
    btCollisionWorld::LocalRayResult hit(obj, nullptr, normal, fraction);
    result.addSingleResult(hit, true);
  }
  // Slabs in the box's own frame. A ray that starts inside the box does not hit it, as with
  // Bullet's convex shapes.
  void hitBox(const btCollisionObject* obj, const btBoxShape& box) {
    const btTransform& t = obj->getWorldTransform();
    const btVector3 o = t.invXform(from);
    const btVector3 d = t.getBasis().transpose() * (to - from);
    const btVector3 h = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < btScalar(1e-12)) {
        if (o[i] < -h[i] || o[i] > h[i]) return;
        continue;
      }
      btScalar a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
      btScalar s = -1;  // entering through the face on the negative side
      if (a > b) {
        std::swap(a, b);
        s = 1;
      }
      if (a > enter) {
        enter = a;
        axis = i;
        side = s;
      }
      leave = std::min(leave, b);
      if (enter > leave) return;
    }
    if (axis < 0 || enter < 0 || enter > 1 || enter >= result.m_closestHitFraction) return;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    report(obj, t.getBasis() * n, enter);
  }
  // Where a ray from `o` along the unit direction `d` first enters the sphere, as a distance
  // along it; negative when it starts inside or passes by.
  static btScalar sphereEntry(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar r) {
    const btVector3 oc = o - centre;
    const btScalar b = oc.dot(d), c = oc.length2() - r * r;
    const btScalar disc = b * b - c;
    if (c <= 0 || disc < 0) return -1;
    return -b - std::sqrt(disc);
  }
  void hitSphere(const btCollisionObject* obj, const btSphereShape& sphere) {
    const btVector3 centre = obj->getWorldTransform().getOrigin();
    const btVector3 d = to - from;
    const btScalar length = d.length();
    if (length <= btScalar(1e-12)) return;
    const btVector3 dir = d / length;
    const btScalar r = sphere.getRadius();
    const btScalar s = sphereEntry(from, dir, centre, r);
    if (s < 0 || s > length) return;
    const btScalar fraction = s / length;
    if (fraction >= result.m_closestHitFraction) return;
    report(obj, (from - centre + dir * s) / r, fraction);
  }
  // The capsule is the union of a side cylinder and two end spheres: the ray enters it where
  // it first enters one of them. Worked in the capsule's frame with a unit direction.
  void hitCapsule(const btCollisionObject* obj, const btCapsuleShape& cap) {
    const btTransform& t = obj->getWorldTransform();
    const btVector3 o = t.invXform(from);
    btVector3 d = t.getBasis().transpose() * (to - from);
    const btScalar length = d.length();
    if (length <= btScalar(1e-12)) return;
    d /= length;
    const btScalar r = cap.getRadius(), hh = cap.getHalfHeight();
    const btVector3 a(0, -hh, 0), b(0, hh, 0);
    auto nearestOnAxis = [&](const btVector3& p) { return btVector3(0, std::clamp(p.y(), -hh, hh), 0); };
    if ((o - nearestOnAxis(o)).length2() <= r * r) return;  // starts inside: no hit
    btScalar best = BT_LARGE_FLOAT;
    // Side: the infinite cylinder around the y axis, kept where it lies between the ends.
    const btScalar qa = d.x() * d.x() + d.z() * d.z();
    if (qa > btScalar(1e-12)) {
      const btScalar qb = o.x() * d.x() + o.z() * d.z();
      const btScalar qc = o.x() * o.x() + o.z() * o.z() - r * r;
      const btScalar disc = qb * qb - qa * qc;
      if (disc >= 0) {
        const btScalar s = (-qb - std::sqrt(disc)) / qa;
        const btScalar y = o.y() + s * d.y();
        if (s >= 0 && y >= -hh && y <= hh) best = s;
      }
    }
    for (const btVector3& c : {a, b}) {
      const btScalar s = sphereEntry(o, d, c, r);
      if (s >= 0 && s < best) best = s;
    }
    if (best > length) return;
    const btScalar fraction = best / length;
    if (fraction >= result.m_closestHitFraction) return;
    const btVector3 p = o + d * best;
    btVector3 n = p - nearestOnAxis(p);
    if (n.length2() <= btScalar(1e-12)) return;
    n.normalize();
    report(obj, t.getBasis() * n, fraction);
  }
};

struct AllSweep : btCollisionWorld::ConvexResultCallback {
  Admission admission;
  std::vector<PhysicsHit>* out;
  float length;
  AllSweep(Admission a, std::vector<PhysicsHit>* o, float len) : admission(a), out(o), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // touching at the start
    const btCollisionObject* obj = r.m_hitCollisionObject;
    btVector3 n =
        normalInWorld ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float d = float(r.m_hitFraction) * length;
    out->push_back(admission.impl->makeHit(obj, fromBt(r.m_hitPointLocal), fromBt(n), d));
    return m_closestHitFraction;
  }
};

}  // namespace

void PhysicsWorld::Impl::rayTest(const btVector3& from, const btVector3& to,
                                 btCollisionWorld::RayResultCallback& cb) const {
  RayWalk walk(from, to, cb);
  // const_cast: Bullet's broadphase query is logically const but not declared so.
  const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, walk);
}

// Both trees of the broadphase, nearer boxes along the ray first, each box met only while it
// starts before the nearest hit so far.
void PhysicsWorld::Impl::rayTestNearest(const btVector3& from, const btVector3& to,
                                        btCollisionWorld::RayResultCallback& cb) const {
  RayWalk walk(from, to, cb);
  const btScalar length = walk.m_lambda_max;
  struct Entry {
    const btDbvtNode* node;
    btScalar enter;
  };
  thread_local std::vector<Entry> stack;
  stack.clear();
  auto enterOf = [&](const btDbvtNode* n, btScalar& enter) {
    const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
    const btScalar reach = std::min(length, cb.m_closestHitFraction * length + btScalar(kReachSlack));
    return btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0, reach);
  };
  // Farther first onto the stack, so the nearer comes off it first.
  auto push = [&](const btDbvtNode* a, const btDbvtNode* b) {
    btScalar ea = 0, eb = 0;
    const bool hitA = a && enterOf(a, ea), hitB = b && enterOf(b, eb);
    if (hitA && hitB && eb < ea) {
      std::swap(a, b);
      std::swap(ea, eb);
    }
    if (hitB) stack.push_back({b, eb});
    if (hitA) stack.push_back({a, ea});
  };
  push(broadphase.m_sets[0].m_root, broadphase.m_sets[1].m_root);
  while (!stack.empty()) {
    const Entry e = stack.back();
    stack.pop_back();
    if (cb.m_closestHitFraction == btScalar(0)) return;
    if (e.enter > cb.m_closestHitFraction * length + btScalar(kReachSlack)) continue;
    if (e.node->isleaf())
      walk.process(static_cast<const btBroadphaseProxy*>(e.node->data));
    else
      push(e.node->childs[0], e.node->childs[1]);
  }
}

std::optional<PhysicsHit> PhysicsWorld::rayCastNearest(Vec3 origin, Vec3 direction, float maxDistance,
                                                       const QueryFilter& filter,
                                                       const RayPassOver& passOver) const {
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "rayCastNearest")) return std::nullopt;
  btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
  NearestRay cb(from, to, w.admission(filter), passOver);
  w.rayTestNearest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return w.makeHit(cb.m_collisionObject, fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld),
                   float(cb.m_closestHitFraction) * maxDistance);
}

std::optional<PhysicsHit> PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "rayCast")) return std::nullopt;
  btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
  ClosestRay cb(from, to, w.admission(filter));
  w.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return w.makeHit(cb.m_collisionObject, fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld),
                   float(cb.m_closestHitFraction) * maxDistance);
}

void PhysicsWorld::rayCastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<PhysicsHit>& out,
                              const QueryFilter& filter) const {
  out.clear();
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "rayCastAll")) return;
  btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
  AllRay cb(w.admission(filter), &out, origin, direction, maxDistance);
  w.rayTest(from, to, cb);
  sortAndDedupe(out);
}

std::vector<PhysicsHit> PhysicsWorld::rayCastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) const {
  std::vector<PhysicsHit> out;
  rayCastAll(origin, direction, maxDistance, out, filter);
  return out;
}

std::optional<PhysicsHit> PhysicsWorld::lineCast(Vec3 from, Vec3 to, const QueryFilter& filter) const {
  if (!isFinite(to)) {
    impl_->message("lineCast: end point must be numbers");
    return std::nullopt;
  }
  return rayCast(from, to - from, (to - from).length(), filter);
}

std::optional<PhysicsHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, const QueryFilter& filter) const {
  std::vector<PhysicsHit> hits;
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "sphereCast")) return std::nullopt;
  if (!std::isfinite(radius) || radius <= 0) {
    w.message("sphereCast: radius must be positive");
    return std::nullopt;
  }
  btSphereShape sphere(radius);
  btTransform a = makeTransform(origin, Quat::identity());
  btTransform b = makeTransform(origin + direction * maxDistance, Quat::identity());
  Impl::ClosestSweep cb(a.getOrigin(), b.getOrigin(), w.admission(filter), false);
  w.world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.hasHit()) return std::nullopt;
  return w.makeHit(cb.m_hitCollisionObject, fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld),
                   float(cb.m_closestHitFraction) * maxDistance);
}

void PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                 std::vector<PhysicsHit>& out, const QueryFilter& filter) const {
  out.clear();
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "sphereCastAll")) return;
  if (!std::isfinite(radius) || radius <= 0) {
    w.message("sphereCastAll: radius must be positive");
    return;
  }
  btSphereShape sphere(radius);
  btTransform a = makeTransform(origin, Quat::identity());
  btTransform b = makeTransform(origin + direction * maxDistance, Quat::identity());
  AllSweep cb(w.admission(filter), &out, maxDistance);
  w.world.convexSweepTest(&sphere, a, b, cb);
  sortAndDedupe(out);
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, const QueryFilter& filter) const {
  std::vector<PhysicsHit> out;
  sphereCastAll(origin, radius, direction, maxDistance, out, filter);
  return out;
}

}  // namespace ql

// Bullet backend of PhysicsWorld. Bullet is only a collision library here: a btCollisionWorld
// with no dynamics, driven by hand so that nothing runs that we did not ask for.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace ql {

PhysicsShape PhysicsShape::box(Vec3 halfExtents, Vec3 offset) {
  PhysicsShape s;
  s.kind = ShapeKind::Box;
  s.halfExtents = halfExtents;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::sphere(float radius, Vec3 offset) {
  PhysicsShape s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::capsule(float radius, float height, Vec3 offset) {
  PhysicsShape s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  s.offset = offset;
  return s;
}

PhysicsShape PhysicsShape::mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  PhysicsShape s;
  s.kind = ShapeKind::TriangleMesh;
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

namespace {

// Broadphase groups. Static geometry pairs with nothing, kinematic bodies only with triggers: a
// level's walls never meet each other or the characters standing among them in the narrowphase.
constexpr int kGroupStatic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupTrigger = 4;

// Overlaps that would push a capsule out more steeply downward than this (the sine of 30
// degrees below the horizon) are not resolved by pushing.
constexpr float kMostDownwardPush = 0.5f;

// How far a moving body may wander inside its broadphase bounds before they are refitted.
constexpr float kBoundsPadding = 0.25f;

// Far enough for any map; keeps an "infinite" ray from turning Bullet's maths into NaN.
constexpr float kMaxQueryDistance = 100000.0f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform makeTransform(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

bool isFinite(float f) { return std::isfinite(f); }
bool isFinite(Vec3 v) { return isFinite(v.x) && isFinite(v.y) && isFinite(v.z); }
bool isFinite(Quat q) { return isFinite(q.x) && isFinite(q.y) && isFinite(q.z) && isFinite(q.w); }

struct Body {
  uint32_t generation = 1;
  bool alive = false;
  BodyKind kind = BodyKind::Static;
  int layer = 0;
  int tag = 0;
  bool enabled = true;
  uint64_t user = 0;
  Vec3 pos{};
  Quat rot = Quat::identity();
  Vec3 offset{};
  Quat offsetRot = Quat::identity();
  bool dirty = false;
  bool inWorld = false;
  bool padded = false;  // the broadphase holds padded bounds for it (padLo, padHi)
  btVector3 padLo{0, 0, 0}, padHi{0, 0, 0};
  std::vector<uint32_t> ignored;  // slots this body passes through
  // Declared in dependency order so they are destroyed object first, mesh data last.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;

  BodyHandle handle(uint32_t slot) const { return {slot, generation}; }
  bool ignores(uint32_t slot) const {
    return std::find(ignored.begin(), ignored.end(), slot) != ignored.end();
  }
};

struct Overlap {
  BodyHandle trigger;
  BodyHandle other;
  uint64_t triggerUser = 0;
  uint64_t otherUser = 0;
};

bool overlapLess(const Overlap& a, const Overlap& b) {
  auto key = [](const Overlap& o) {
    return std::make_tuple(o.trigger.index, o.trigger.generation, o.other.index, o.other.generation);
  };
  return key(a) < key(b);
}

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

}  // namespace

struct PhysicsWorld::Impl {
  // Which bodies a query may see. Bodies in `skip` are passed over as well as `filter.ignoreBody`.
  struct Admission {
    const Impl* impl = nullptr;
    uint32_t layerMask = 0xffffffffu;
    bool includeTriggers = false;
    uint32_t skipSlot = UINT32_MAX;
    const std::vector<uint32_t>* skipAlso = nullptr;

    bool admits(const btCollisionObject* obj) const {
      const Body* b = impl->bodyOf(obj);
      if (!b || !b->enabled) return false;
      if (!((layerMask >> b->layer) & 1u)) return false;
      if (b->kind == BodyKind::Trigger && !includeTriggers) return false;
      uint32_t slot = uint32_t(obj->getUserIndex());
      if (slot == skipSlot) return false;
      if (skipAlso && std::find(skipAlso->begin(), skipAlso->end(), slot) != skipAlso->end()) return false;
      return true;
    }
  };

  struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    Admission admission;
    ClosestRay(const btVector3& from, const btVector3& to, Admission a)
        : ClosestRayResultCallback(from, to), admission(a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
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
      if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
      const btCollisionShape* shape = obj->getCollisionShape();
      const int type = shape->getShapeType();
      if (type == BOX_SHAPE_PROXYTYPE)
        hitBox(obj, static_cast<const btBoxShape&>(*shape));
      else if (type == SPHERE_SHAPE_PROXYTYPE)
        hitSphere(obj, static_cast<const btSphereShape&>(*shape));
      else if (type == CAPSULE_SHAPE_PROXYTYPE && static_cast<const btCapsuleShape&>(*shape).getUpAxis() == 1)
        hitCapsule(obj, static_cast<const btCapsuleShape&>(*shape));
      else
        btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), result);
      return true;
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
      btCollisionWorld::LocalRayResult hit(obj, nullptr, t.getBasis() * n, enter);
      result.addSingleResult(hit, true);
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
      btCollisionWorld::LocalRayResult hit(obj, nullptr, (from - centre + dir * s) / r, fraction);
      result.addSingleResult(hit, true);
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
      btCollisionWorld::LocalRayResult hit(obj, nullptr, t.getBasis() * n, fraction);
      result.addSingleResult(hit, true);
    }
  };

  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) const {
    RayWalk walk(from, to, cb);
    // const_cast: Bullet's broadphase query is logically const but not declared so.
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(from, to, walk);
  }

  struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    Admission admission;
    btVector3 sweepDir;
    bool onlyOpposing;  // a capsule sliding along or away from a surface is not stopped by it
    ClosestSweep(const btVector3& from, const btVector3& to, Admission a, bool opposing)
        : ClosestConvexResultCallback(from, to), admission(a), sweepDir(to - from), onlyOpposing(opposing) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      btVector3 n = normalInWorld
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (onlyOpposing) {
        if (n.dot(sweepDir) > -1e-6f * sweepDir.length()) return m_closestHitFraction;
      } else if (r.m_hitFraction <= 0) {
        return m_closestHitFraction;  // touching at the start: not a hit of this sweep
      }
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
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

  // Deepest penetration of a probe object, for pushing a capsule out of what it stands in.
  struct Penetration : btCollisionWorld::ContactResultCallback {
    Admission admission;
    const btCollisionObject* probe;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
    Penetration(Admission a, const btCollisionObject* p) : admission(a), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return admission.admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      btScalar d = -cp.getDistance();
      if (d > depth) {
        // The normal points from body B to body A; move the probe away from the other body.
        const btVector3 away =
            (w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        // A body overlapping the capsule from above (someone standing inside the player) would
        // press it down into the floor, and the floor push it back up, every frame: leave such
        // overlaps to the move itself.
        if (away.y() < -kMostDownwardPush) return 0;
        depth = d;
        push = away;
      }
      return 0;
    }
  };

  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const Body* a = impl->bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
      const auto* objB = static_cast<const btCollisionObject*>(p1->m_clientObject);
      return !(a && a->ignores(uint32_t(objB->getUserIndex())));
    }
  };

  PhysicsSettings settings;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  PairFilter pairFilter;
  std::vector<Body> bodies;
  std::vector<uint32_t> freeSlots;
  int liveBodies = 0;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<Overlap> overlaps, overlapsScratch;
  std::vector<TriggerEvent> events;
  PhysicsStepStats stats;
  double time = 0;
  std::function<void(std::string_view)> onMessage;

  explicit Impl(const PhysicsSettings& s) : settings(s) {
    pairFilter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (Body& b : bodies)
      if (b.inWorld) world.removeCollisionObject(b.object.get());
  }

  void message(const std::string& text) const {
    if (onMessage)
      onMessage(text);
    else
      std::fprintf(stderr, "physics: %s\n", text.c_str());
  }

  const Body* bodyOf(const btCollisionObject* obj) const {
    if (!obj) return nullptr;
    int slot = obj->getUserIndex();
    if (slot < 0 || size_t(slot) >= bodies.size()) return nullptr;
    const Body& b = bodies[size_t(slot)];
    return b.alive ? &b : nullptr;
  }

  Body* find(BodyHandle h) {
    if (h.isNull() || h.index >= bodies.size()) return nullptr;
    Body& b = bodies[h.index];
    return (b.alive && b.generation == h.generation) ? &b : nullptr;
  }
  const Body* find(BodyHandle h) const { return const_cast<Impl*>(this)->find(h); }

  PhysicsHit makeHit(const btCollisionObject* obj, Vec3 point, Vec3 normal, float distance) const {
    PhysicsHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    if (const Body* b = bodyOf(obj)) {
      uint32_t slot = uint32_t(obj->getUserIndex());
      hit.body = b->handle(slot);
      hit.userValue = b->user;
      hit.layer = b->layer;
      hit.tag = b->tag;
    }
    return hit;
  }

  void groupAndMask(BodyKind kind, int& group, int& mask) const {
    if (!settings.filterPairs) {
      // What Bullet does by default: only static-static pairs are skipped.
      bool isStatic = kind == BodyKind::Static;
      group = isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
      mask = isStatic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                      : btBroadphaseProxy::AllFilter;
      return;
    }
    switch (kind) {
      case BodyKind::Static:
        group = kGroupStatic;
        mask = 0;
        break;
      case BodyKind::Kinematic:
        group = kGroupKinematic;
        mask = kGroupTrigger;
        break;
      case BodyKind::Trigger:
        group = kGroupTrigger;
        mask = kGroupKinematic;
        break;
    }
  }

  void addToWorld(Body& b) {
    if (b.inWorld) return;
    int group = 0, mask = 0;
    groupAndMask(b.kind, group, mask);
    world.addCollisionObject(b.object.get(), group, mask);
    b.inWorld = true;
    b.padded = false;
  }

  void removeFromWorld(Body& b) {
    if (!b.inWorld) return;
    world.removeCollisionObject(b.object.get());
    b.inWorld = false;
  }

  void applyTransform(Body& b) {
    b.object->setWorldTransform(makeTransform(b.pos, b.rot) * makeTransform(b.offset, b.offsetRot));
    if (b.inWorld) refreshBounds(b);
    b.dirty = false;
  }

  // Every move of a body makes Bullet refit its leaf in the broadphase tree and search the tree
  // for new pairs, even for pairs our filter then refuses. Moving bodies (a crowd of zombies'
  // body parts) get bounds padded by kBoundsPadding instead, refreshed only once the body leaves
  // them: queries still test the true shape, they only visit a slightly larger box first.
  void refreshBounds(Body& b) {
    if (b.kind == BodyKind::Static) {
      world.updateSingleAabb(b.object.get());
      return;
    }
    btVector3 lo, hi;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (b.padded && b.padLo.x() <= lo.x() && b.padLo.y() <= lo.y() && b.padLo.z() <= lo.z() &&
        hi.x() <= b.padHi.x() && hi.y() <= b.padHi.y() && hi.z() <= b.padHi.z())
      return;
    if ((hi - lo).length2() >= btScalar(1e10)) {  // absurdly large: Bullet's own path reports it
      world.updateSingleAabb(b.object.get());
      b.padded = false;
      return;
    }
    const btVector3 pad(kBoundsPadding, kBoundsPadding, kBoundsPadding);
    b.padLo = lo - pad;
    b.padHi = hi + pad;
    b.padded = true;
    broadphase.setAabb(b.object->getBroadphaseHandle(), b.padLo, b.padHi, &dispatcher);
  }

  std::unique_ptr<btCollisionShape> makeShape(const BodyDesc& d, Body& b) const {
    const PhysicsShape& s = d.shape;
    switch (s.kind) {
      case ShapeKind::Box:
        if (!isFinite(s.halfExtents) || s.halfExtents.x <= 0 || s.halfExtents.y <= 0 ||
            s.halfExtents.z <= 0) {
          message("box body refused: half extents must be positive");
          return nullptr;
        }
        return std::make_unique<btBoxShape>(toBt(s.halfExtents));
      case ShapeKind::Sphere:
        if (!isFinite(s.radius) || s.radius <= 0) {
          message("sphere body refused: radius must be positive");
          return nullptr;
        }
        return std::make_unique<btSphereShape>(s.radius);
      case ShapeKind::Capsule:
        if (!isFinite(s.radius) || !isFinite(s.height) || s.radius <= 0 || s.height <= 0) {
          message("capsule body refused: radius and height must be positive");
          return nullptr;
        }
        // A capsule shorter than its width is a sphere, as the caps cannot overlap.
        return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
      case ShapeKind::TriangleMesh: {
        if (d.kind != BodyKind::Static) {
          message("triangle mesh refused: only static bodies may have one");
          return nullptr;
        }
        if (s.indices.empty() || s.indices.size() % 3 != 0) {
          message("triangle mesh refused: index count must be a positive multiple of 3");
          return nullptr;
        }
        for (uint32_t i : s.indices) {
          if (i >= s.vertices.size()) {
            message("triangle mesh refused: index " + std::to_string(i) + " is past the " +
                    std::to_string(s.vertices.size()) + " vertices");
            return nullptr;
          }
        }
        b.meshVertices.reserve(s.vertices.size() * 3);
        for (const Vec3& v : s.vertices) {
          if (!isFinite(v)) {
            message("triangle mesh refused: a vertex is not finite");
            b.meshVertices.clear();
            return nullptr;
          }
          b.meshVertices.insert(b.meshVertices.end(), {v.x, v.y, v.z});
        }
        b.meshIndices.assign(s.indices.begin(), s.indices.end());
        b.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            int(b.meshIndices.size() / 3), b.meshIndices.data(), int(3 * sizeof(int)), int(s.vertices.size()),
            b.meshVertices.data(), int(3 * sizeof(btScalar)));
        return std::make_unique<btBvhTriangleMeshShape>(b.meshArray.get(), true);
      }
    }
    return nullptr;
  }

  Admission admission(const QueryFilter& f) const {
    Admission a;
    a.impl = this;
    a.layerMask = f.layerMask;
    a.includeTriggers = f.includeTriggers;
    if (find(f.ignoreBody)) a.skipSlot = f.ignoreBody.index;
    return a;
  }

  // Shared checks for ray-like queries; false means the query hits nothing.
  bool prepareCast(Vec3 origin, Vec3& direction, float& maxDistance, const char* what) const {
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance)) {
      message(std::string(what) + ": origin, direction and distance must be numbers");
      return false;
    }
    direction = direction.normalized();
    if (direction.sqrLength() == 0 || maxDistance <= 0) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
  }

  void collectOverlaps() {
    overlapsScratch.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const Body* a = bodyOf(m->getBody0());
      const Body* b = bodyOf(m->getBody1());
      if (!a || !b) continue;
      uint32_t slotA = uint32_t(m->getBody0()->getUserIndex());
      uint32_t slotB = uint32_t(m->getBody1()->getUserIndex());
      if (b->kind == BodyKind::Trigger && a->kind != BodyKind::Trigger) {
        std::swap(a, b);
        std::swap(slotA, slotB);
      }
      if (a->kind != BodyKind::Trigger || b->kind != BodyKind::Kinematic) continue;
      if (!a->enabled || !b->enabled || a->ignores(slotB)) continue;
      bool touching = false;
      for (int c = 0; c < m->getNumContacts() && !touching; ++c)
        touching = m->getContactPoint(c).getDistance() <= 0;
      if (touching) overlapsScratch.push_back({a->handle(slotA), b->handle(slotB), a->user, b->user});
    }
    std::sort(overlapsScratch.begin(), overlapsScratch.end(), overlapLess);
    overlapsScratch.erase(std::unique(overlapsScratch.begin(), overlapsScratch.end(),
                                      [](const Overlap& x, const Overlap& y) {
                                        return x.trigger == y.trigger && x.other == y.other;
                                      }),
                          overlapsScratch.end());

    // Merge the sorted old and new sets: only in new is an enter, in both a stay, only in old
    // an exit. The result is in body order whatever order Bullet keeps its manifolds in.
    events.clear();
    size_t i = 0, j = 0;
    auto emit = [&](TriggerPhase phase, const Overlap& o) {
      events.push_back({phase, o.trigger, o.other, o.triggerUser, o.otherUser});
    };
    while (i < overlaps.size() || j < overlapsScratch.size()) {
      if (j == overlapsScratch.size() ||
          (i < overlaps.size() && overlapLess(overlaps[i], overlapsScratch[j]))) {
        emit(TriggerPhase::Exit, overlaps[i++]);
      } else if (i == overlaps.size() || overlapLess(overlapsScratch[j], overlaps[i])) {
        emit(TriggerPhase::Enter, overlapsScratch[j++]);
      } else {
        emit(TriggerPhase::Stay, overlapsScratch[j]);
        ++i;
        ++j;
      }
    }
    std::swap(overlaps, overlapsScratch);
    stats.triggerOverlaps = int(overlaps.size());
  }

  // Distance a capsule can travel along `delta` before touching something, or nothing.
  struct Sweep {
    bool hit = false;
    float distance = 0;
    Vec3 normal{};
    Vec3 point{};
  };

  Sweep sweepCapsule(const btConvexShape& shape, Vec3 from, Vec3 delta, const Admission& adm) const {
    Sweep s;
    float len = delta.length();
    if (len < 1e-7f) return s;
    btTransform a = makeTransform(from, Quat::identity());
    btTransform b = makeTransform(from + delta, Quat::identity());
    ClosestSweep cb(a.getOrigin(), b.getOrigin(), adm, true);
    world.convexSweepTest(&shape, a, b, cb);
    if (cb.hasHit()) {
      s.hit = true;
      s.distance = float(cb.m_closestHitFraction) * len;
      s.normal = fromBt(cb.m_hitNormalWorld).normalized();
      s.point = fromBt(cb.m_hitPointWorld);
    }
    return s;
  }

  struct SlideParams {
    float skin = 0.01f, stepOffset = 0.3f, walkableY = 0.7f, halfHeight = 1;
    int iterations = 4;
    Admission adm;
  };

  // One move-and-slide attempt: up (jump, then the step lift), across with sliding, then down
  // (the lift given back, the fall, and a probe a skin further so standing still is grounded).
  // Sets stepRefused when the lift landed us on something higher than stepOffset.
  CapsuleMoveResult slide(const btConvexShape& shape, Vec3 pos, Vec3 delta, float stepUp,
                          const SlideParams& p, bool& stepRefused) const {
    stepRefused = false;
    const float startBottom = pos.y - p.halfHeight;
    uint8_t flags = CollisionNone;
    bool grounded = false;
    const Vec3 horizontal{delta.x, 0, delta.z};
    const float rise = std::max(delta.y, 0.0f);
    const float fall = std::max(-delta.y, 0.0f);

    // A ceiling takes away from the lift first, so it never shortens a jump that has room.
    float lifted = 0;
    if (rise + stepUp > 0) {
      Sweep s = sweepCapsule(shape, pos, Vec3::up() * (rise + stepUp), p.adm);
      float moved = s.hit ? std::max(0.0f, s.distance - p.skin) : rise + stepUp;
      pos.y += moved;
      if (s.hit && moved < rise) flags |= CollidedAbove;
      lifted = moved - std::min(moved, rise);
    }

    // Walkable slopes redirect the motion up the slope; walls only take away the part of the
    // motion that goes into them.
    Vec3 remaining = horizontal;
    for (int i = 0; i < p.iterations; ++i) {
      float len = remaining.length();
      if (len < 1e-6f) break;
      Sweep s = sweepCapsule(shape, pos, remaining, p.adm);
      if (!s.hit) {
        pos += remaining;
        break;
      }
      Vec3 dir = remaining / len;
      float travel = std::max(0.0f, s.distance - p.skin);
      pos += dir * travel;
      bool walkable = s.normal.y >= p.walkableY;
      if (s.normal.y <= -p.walkableY)
        flags |= CollidedAbove;
      else if (!walkable)
        flags |= CollidedSides;
      Vec3 plane = s.normal;
      if (!walkable) {
        Vec3 flat{s.normal.x, 0, s.normal.z};
        if (flat.sqrLength() > 1e-8f) plane = flat.normalized();
      }
      Vec3 leftover = dir * (len - travel);
      remaining = leftover - plane * dot(leftover, plane);
      // Never bounce back against the wish: a corner would otherwise make us jitter.
      if (dot(remaining, horizontal) <= 0) break;
    }

    if (rise == 0) {
      float down = lifted + fall;
      Sweep s = sweepCapsule(shape, pos, Vec3::up() * -(down + 2 * p.skin), p.adm);
      if (s.hit) {
        pos.y -= clampf(s.distance - p.skin, 0.0f, down);
        if (s.normal.y > 0) flags |= CollidedBelow;
        float footHeight = s.point.y - (pos.y - p.halfHeight);
        // Resting on a ledge's edge counts as standing, as long as the foot touches it low.
        grounded = s.normal.y >= p.walkableY || (s.normal.y > 0 && footHeight <= p.stepOffset);
        if (lifted > 0 && s.point.y > startBottom + p.stepOffset + p.skin) stepRefused = true;
      } else {
        pos.y -= down;
      }
    } else if (lifted > 0) {
      Sweep s = sweepCapsule(shape, pos, Vec3::up() * -lifted, p.adm);
      pos.y -= s.hit ? clampf(s.distance - p.skin, 0.0f, lifted) : lifted;
    }
    return {pos, grounded, flags};
  }

  Vec3 depenetrate(btConvexShape& shape, Vec3 pos, const Admission& adm) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    for (int iteration = 0; iteration < 4; ++iteration) {
      probe.setWorldTransform(makeTransform(pos, Quat::identity()));
      Penetration cb(adm, &probe);
      world.contactTest(&probe, cb);
      if (cb.depth <= 1e-4f) break;
      pos += fromBt(cb.push).normalized() * float(cb.depth);
    }
    return pos;
  }
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setMessageHandler(std::function<void(std::string_view)> handler) {
  impl_->onMessage = std::move(handler);
}

BodyHandle PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  if (!isFinite(desc.position) || !isFinite(desc.rotation) || !isFinite(desc.shape.offset) ||
      !isFinite(desc.shape.offsetRotation)) {
    w.message("body refused: its transform or shape offset is not finite");
    return {};
  }
  Body fresh;
  std::unique_ptr<btCollisionShape> shape = w.makeShape(desc, fresh);
  if (!shape) return {};

  uint32_t slot;
  if (!w.freeSlots.empty()) {
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    slot = uint32_t(w.bodies.size());
    w.bodies.emplace_back();
  }
  Body& b = w.bodies[slot];
  uint32_t generation = b.generation;
  b = std::move(fresh);
  b.generation = generation;
  b.alive = true;
  b.kind = desc.kind;
  b.layer = desc.layer;
  if (desc.layer < 0 || desc.layer > 31) {
    w.message("body layer " + std::to_string(desc.layer) + " is outside 0..31; using 0");
    b.layer = 0;
  }
  b.tag = desc.tag;
  b.enabled = desc.enabled;
  b.user = desc.userValue;
  b.pos = desc.position;
  b.rot = desc.rotation.normalized();
  b.offset = desc.shape.offset;
  b.offsetRot = desc.shape.offsetRotation.normalized();
  b.shape = std::move(shape);
  b.object = std::make_unique<btCollisionObject>();
  b.object->setCollisionShape(b.shape.get());
  b.object->setUserIndex(int(slot));
  int flags = 0;
  switch (desc.kind) {
    case BodyKind::Static:
      flags = btCollisionObject::CF_STATIC_OBJECT;
      break;
    case BodyKind::Kinematic:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
    case BodyKind::Trigger:
      flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
      break;
  }
  b.object->setCollisionFlags(flags);
  w.applyTransform(b);
  if (b.enabled) w.addToWorld(b);
  ++w.liveBodies;
  return b.handle(slot);
}

void PhysicsWorld::destroyBody(BodyHandle h) {
  Impl& w = *impl_;
  Body* b = w.find(h);
  if (!b) return;
  for (uint32_t other : b->ignored) {
    auto& list = w.bodies[other].ignored;
    list.erase(std::remove(list.begin(), list.end(), h.index), list.end());
  }
  w.removeFromWorld(*b);
  uint32_t next = b->generation + 1;
  *b = Body{};
  b->generation = next == 0 ? 1 : next;
  w.freeSlots.push_back(h.index);
  --w.liveBodies;
}

bool PhysicsWorld::isValid(BodyHandle h) const { return impl_->find(h) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

bool PhysicsWorld::setTransform(BodyHandle h, Vec3 position, Quat rotation) {
  Body* b = impl_->find(h);
  if (!b) return false;
  if (!isFinite(position) || !isFinite(rotation)) {
    impl_->message("setTransform ignored: position or rotation is not finite");
    return false;
  }
  b->pos = position;
  b->rot = rotation.normalized();
  b->dirty = true;
  return true;
}

Vec3 PhysicsWorld::position(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->pos : Vec3{};
}

Quat PhysicsWorld::rotation(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->rot : Quat::identity();
}

bool PhysicsWorld::setEnabled(BodyHandle h, bool enabled) {
  Body* b = impl_->find(h);
  if (!b) return false;
  b->enabled = enabled;
  if (enabled) {
    if (b->dirty) impl_->applyTransform(*b);
    impl_->addToWorld(*b);
  } else {
    impl_->removeFromWorld(*b);
  }
  return true;
}

bool PhysicsWorld::isEnabled(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b && b->enabled;
}

bool PhysicsWorld::setLayer(BodyHandle h, int layer) {
  Body* b = impl_->find(h);
  if (!b) return false;
  if (layer < 0 || layer > 31) {
    impl_->message("setLayer ignored: layer " + std::to_string(layer) + " is outside 0..31");
    return false;
  }
  b->layer = layer;
  return true;
}

int PhysicsWorld::layer(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->layer : 0;
}

bool PhysicsWorld::setTag(BodyHandle h, int tag) {
  Body* b = impl_->find(h);
  if (!b) return false;
  b->tag = tag;
  return true;
}

int PhysicsWorld::tag(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->tag : 0;
}

bool PhysicsWorld::setUserValue(BodyHandle h, uint64_t value) {
  Body* b = impl_->find(h);
  if (!b) return false;
  b->user = value;
  return true;
}

uint64_t PhysicsWorld::userValue(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->user : 0;
}

BodyKind PhysicsWorld::kind(BodyHandle h) const {
  const Body* b = impl_->find(h);
  return b ? b->kind : BodyKind::Static;
}

void PhysicsWorld::ignoreCollision(BodyHandle a, BodyHandle b, bool ignore) {
  Impl& w = *impl_;
  Body* ba = w.find(a);
  Body* bb = w.find(b);
  if (!ba || !bb || a == b || ba->ignores(b.index) == ignore) return;
  if (ignore) {
    ba->ignored.push_back(b.index);
    bb->ignored.push_back(a.index);
    if (ba->inWorld && bb->inWorld)
      w.world.getPairCache()->removeOverlappingPair(ba->object->getBroadphaseHandle(),
                                                    bb->object->getBroadphaseHandle(), &w.dispatcher);
  } else {
    std::erase(ba->ignored, b.index);
    std::erase(bb->ignored, a.index);
    // The broadphase only pairs bodies when their bounds start to overlap; re-inserting one
    // lets a pair that already overlaps be found again.
    if (bb->inWorld) {
      w.removeFromWorld(*bb);
      w.addToWorld(*bb);
    }
  }
}

bool PhysicsWorld::isIgnoringCollision(BodyHandle a, BodyHandle b) const {
  const Body* ba = impl_->find(a);
  return ba && impl_->find(b) && ba->ignores(b.index);
}

void PhysicsWorld::syncTransforms() {
  for (Body& b : impl_->bodies)
    if (b.alive && b.dirty) impl_->applyTransform(b);
}

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  if (std::isfinite(dt) && dt > 0)
    w.time += dt;
  else if (dt != 0)
    w.message("step: dt must be a number >= 0; stepping without advancing time");
  syncTransforms();
  // Broadphase update and narrowphase of the surviving pairs; the AABBs were refreshed above,
  // only for the bodies that moved.
  w.world.computeOverlappingPairs();
  // Contact points persist from frame to frame, and a point kept from a deep overlap reads as
  // touching long after the bodies part, while their padded bounds still meet. Trigger overlaps
  // are decided on this frame's shapes alone.
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i)
    w.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  w.dispatcher.dispatchAllCollisionPairs(w.world.getPairCache(), w.world.getDispatchInfo(), &w.dispatcher);
  w.stats.broadphasePairs = w.world.getPairCache()->getNumOverlappingPairs();
  w.stats.narrowphasePairs = w.dispatcher.getNumManifolds();
  w.collectOverlaps();
}

double PhysicsWorld::simulatedTime() const { return impl_->time; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }
const PhysicsStepStats& PhysicsWorld::lastStepStats() const { return impl_->stats; }

std::optional<PhysicsHit> PhysicsWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
  const Impl& w = *impl_;
  if (!w.prepareCast(origin, direction, maxDistance, "rayCast")) return std::nullopt;
  btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
  Impl::ClosestRay cb(from, to, w.admission(filter));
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
  Impl::AllRay cb(w.admission(filter), &out, origin, direction, maxDistance);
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
  Impl::AllSweep cb(w.admission(filter), &out, maxDistance);
  w.world.convexSweepTest(&sphere, a, b, cb);
  sortAndDedupe(out);
}

std::vector<PhysicsHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, const QueryFilter& filter) const {
  std::vector<PhysicsHit> out;
  sphereCastAll(origin, radius, direction, maxDistance, out, filter);
  return out;
}

CapsuleMoveResult PhysicsWorld::moveCapsule(Vec3 position, float radius, float height, Vec3 desiredDelta,
                                            uint32_t layerMask, BodyHandle ignoredBody,
                                            const CapsuleMoveSettings& settings) const {
  Impl& w = *impl_;
  if (!isFinite(position) || !isFinite(desiredDelta) || !std::isfinite(radius) || !std::isfinite(height) ||
      radius <= 0 || height <= 0) {
    w.message("moveCapsule: position, delta and sizes must be numbers, sizes positive");
    return {position, false, CollisionNone};
  }
  Impl::SlideParams p;
  p.skin = std::max(0.0f, settings.skinWidth);
  p.stepOffset = std::max(0.0f, settings.stepOffset);
  p.walkableY = std::cos(clampf(settings.slopeLimitDeg, 0.0f, 90.0f) * kDeg2Rad);
  p.iterations = std::max(1, settings.maxSlideIterations);
  p.halfHeight = std::max(height, 2 * radius) * 0.5f;
  p.adm.impl = &w;
  p.adm.layerMask = layerMask;
  p.adm.includeTriggers = false;
  if (const Body* self = w.find(ignoredBody)) {
    p.adm.skipSlot = ignoredBody.index;
    p.adm.skipAlso = &self->ignored;
  }
  btCapsuleShape shape(radius, std::max(0.0f, height - 2 * radius));

  Vec3 start = w.depenetrate(shape, position, p.adm);
  bool stepping = Vec3(desiredDelta.x, 0, desiredDelta.z).length() > 1e-6f && p.stepOffset > 0;
  bool stepRefused = false;
  CapsuleMoveResult r = w.slide(shape, start, desiredDelta, stepping ? p.stepOffset : 0, p, stepRefused);
  // The lift carried us onto something higher than a step (the rounded foot caught a ledge's
  // edge): walk again without lifting, so that ledge acts as a wall.
  if (stepRefused) r = w.slide(shape, start, desiredDelta, 0, p, stepRefused);
  return r;
}

}  // namespace ql

#pragma once
// The Bullet backend's state, shared by the files of PhysicsWorld: bodies and queries
// (PhysicsWorld.cpp, PhysicsQueries.cpp), capsule movement (PhysicsCapsule.cpp) and trigger
// overlaps (PhysicsTriggers.cpp). Bullet is only a collision library here: a btCollisionWorld
// with no dynamics, driven by hand so that nothing runs that we did not ask for. Only the
// backend's own files include this header.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace ql {

// Broadphase groups. Static geometry pairs with nothing, kinematic bodies only with triggers: a
// level's walls never meet each other or the characters standing among them in the narrowphase.
inline constexpr int kGroupStatic = 1;
inline constexpr int kGroupKinematic = 2;
inline constexpr int kGroupTrigger = 4;

// Overlaps that would push a capsule out more steeply downward than this (the sine of 30
// degrees below the horizon) are not resolved by pushing.
inline constexpr float kMostDownwardPush = 0.5f;

// How far a moving body may wander inside its broadphase bounds before they are refitted.
inline constexpr float kBoundsPadding = 0.25f;

// How far clear of a query's reach a body's own bounds must be for its exact test to be skipped:
// far more than the narrowphase's tolerances, far less than the broadphase padding.
inline constexpr float kReachSlack = 0.05f;

// Far enough for any map; keeps an "infinite" ray from turning Bullet's maths into NaN.
inline constexpr float kMaxQueryDistance = 100000.0f;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform makeTransform(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

inline bool isFinite(float f) { return std::isfinite(f); }
inline bool isFinite(Vec3 v) { return isFinite(v.x) && isFinite(v.y) && isFinite(v.z); }
inline bool isFinite(Quat q) { return isFinite(q.x) && isFinite(q.y) && isFinite(q.z) && isFinite(q.w); }

struct PhysicsBody {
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

struct TriggerOverlap {
  BodyHandle trigger;
  BodyHandle other;
  uint64_t triggerUser = 0;
  uint64_t otherUser = 0;
};

struct PhysicsWorld::Impl {
  // Which bodies a query may see. Bodies in `skip` are passed over as well as `filter.ignoreBody`.
  struct Admission {
    const Impl* impl = nullptr;
    uint32_t layerMask = 0xffffffffu;
    bool includeTriggers = false;
    uint32_t skipSlot = UINT32_MAX;
    const std::vector<uint32_t>* skipAlso = nullptr;

    bool admits(const btCollisionObject* obj) const {
      const PhysicsBody* b = impl->bodyOf(obj);
      if (!b || !b->enabled) return false;
      if (!((layerMask >> b->layer) & 1u)) return false;
      if (b->kind == BodyKind::Trigger && !includeTriggers) return false;
      uint32_t slot = uint32_t(obj->getUserIndex());
      if (slot == skipSlot) return false;
      if (skipAlso && std::find(skipAlso->begin(), skipAlso->end(), slot) != skipAlso->end()) return false;
      return true;
    }
  };

  // Where a capsule query can reach: the capsule (or the hull of its start and end, for a
  // sweep), held as its world bounds and the ends of its core segment grown by its radius. The
  // broadphase hands a query every moving body whose padded bounds meet it; a body clear of the
  // reach by more than kReachSlack, on its own world bounds or along one of its box's axes,
  // cannot touch the capsule, and its exact test is skipped: the narrowphase would have found
  // nothing there. Bodies without padding (static geometry) were already met on their true
  // bounds; their boxes still get the axis test.
  struct Reach {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    btVector3 ends[4];
    int endCount = 0;
    btScalar radius = 0;
    void cover(const btCapsuleShape& shape, const btVector3& centre) {
      btTransform at;
      at.setIdentity();
      at.setOrigin(centre);
      btVector3 l, h;
      shape.getAabb(at, l, h);
      if (endCount == 0) {
        lo = l;
        hi = h;
      } else {
        lo.setMin(l);
        hi.setMax(h);
      }
      btVector3 axis(0, 0, 0);
      axis[shape.getUpAxis()] = shape.getHalfHeight();
      if (endCount <= 2) {
        ends[endCount++] = centre - axis;
        ends[endCount++] = centre + axis;
      }
      radius = shape.getRadius();
    }
    bool meets(const PhysicsBody* b, const btCollisionObject* obj) const {
      if (endCount == 0 || !b) return true;
      const btCollisionShape* shape = obj->getCollisionShape();
      const btVector3 slack(kReachSlack, kReachSlack, kReachSlack);
      if (b->padded) {
        btVector3 l, h;
        shape->getAabb(obj->getWorldTransform(), l, h);
        if (!TestAabbAgainstAabb2(lo - slack, hi + slack, l, h)) return false;
      }
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      const btTransform& t = obj->getWorldTransform();
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + slack;
      btVector3 l = t.invXform(ends[0]), h = l;
      for (int i = 1; i < endCount; ++i) {
        const btVector3 p = t.invXform(ends[i]);
        l.setMin(p);
        h.setMax(p);
      }
      for (int i = 0; i < 3; ++i)
        if (l[i] - radius > half[i] || h[i] + radius < -half[i]) return false;
      return true;
    }
  };

  struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    Admission admission;
    btVector3 sweepDir;
    bool onlyOpposing;  // a capsule sliding along or away from a surface is not stopped by it
    Reach reach;        // optional: where the swept shape goes
    ClosestSweep(const btVector3& from, const btVector3& to, Admission a, bool opposing)
        : ClosestConvexResultCallback(from, to), admission(a), sweepDir(to - from), onlyOpposing(opposing) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return admission.admits(obj) && reach.meets(admission.impl->bodyOf(obj), obj);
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

  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const PhysicsBody* a = impl->bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
      const auto* objB = static_cast<const btCollisionObject*>(p1->m_clientObject);
      return !(a && a->ignores(uint32_t(objB->getUserIndex())));
    }
  };

  PhysicsSettings settings;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  PairFilter pairFilter;
  std::vector<PhysicsBody> bodies;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> triggerSlots;  // triggers in the world, the only bodies kinematic ones pair with
  int liveBodies = 0;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<TriggerOverlap> overlaps, overlapsScratch;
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
    for (PhysicsBody& b : bodies)
      if (b.inWorld) world.removeCollisionObject(b.object.get());
  }

  void message(const std::string& text) const {
    if (onMessage)
      onMessage(text);
    else
      std::fprintf(stderr, "physics: %s\n", text.c_str());
  }

  const PhysicsBody* bodyOf(const btCollisionObject* obj) const {
    if (!obj) return nullptr;
    int slot = obj->getUserIndex();
    if (slot < 0 || size_t(slot) >= bodies.size()) return nullptr;
    const PhysicsBody& b = bodies[size_t(slot)];
    return b.alive ? &b : nullptr;
  }

  PhysicsBody* find(BodyHandle h) {
    if (h.isNull() || h.index >= bodies.size()) return nullptr;
    PhysicsBody& b = bodies[h.index];
    return (b.alive && b.generation == h.generation) ? &b : nullptr;
  }
  const PhysicsBody* find(BodyHandle h) const { return const_cast<Impl*>(this)->find(h); }

  PhysicsHit makeHit(const btCollisionObject* obj, Vec3 point, Vec3 normal, float distance) const {
    PhysicsHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    if (const PhysicsBody* b = bodyOf(obj)) {
      uint32_t slot = uint32_t(obj->getUserIndex());
      hit.body = b->handle(slot);
      hit.userValue = b->user;
      hit.layer = b->layer;
      hit.tag = b->tag;
    }
    return hit;
  }

  void groupAndMask(BodyKind kind, int& group, int& mask) const;
  void addToWorld(PhysicsBody& b);
  void removeFromWorld(PhysicsBody& b);
  void applyTransform(PhysicsBody& b);
  // Every move of a body makes Bullet refit its leaf in the broadphase tree and search the tree
  // for new pairs, even for pairs our filter then refuses. Moving bodies (a crowd of zombies'
  // body parts) get bounds padded by kBoundsPadding instead, refreshed only once the body leaves
  // them: queries still test the true shape, they only visit a slightly larger box first.
  void refreshBounds(PhysicsBody& b);
  void refitKinematic(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi);
  std::unique_ptr<btCollisionShape> makeShape(const BodyDesc& d, PhysicsBody& b) const;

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

  // Queries (PhysicsQueries.cpp).
  void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) const;
  void rayTestNearest(const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& cb) const;

  // Trigger overlaps (PhysicsTriggers.cpp).
  void collectOverlaps();

  // Capsule movement (PhysicsCapsule.cpp).
  // Distance a capsule can travel along `delta` before touching something, or nothing.
  struct Sweep {
    bool hit = false;
    float distance = 0;
    Vec3 normal{};
    Vec3 point{};
  };
  Sweep sweepCapsule(const btCapsuleShape& shape, Vec3 from, Vec3 delta, const Admission& adm) const;
  struct SlideParams {
    float skin = 0.01f, stepOffset = 0.3f, walkableY = 0.7f, halfHeight = 1;
    int iterations = 4;
    Admission adm;
  };
  // One move-and-slide attempt: up (jump, then the step lift), across with sliding, then down
  // (the lift given back, the fall, and a probe a skin further so standing still is grounded).
  // Sets stepRefused when the lift landed us on something higher than stepOffset.
  CapsuleMoveResult slide(const btCapsuleShape& shape, Vec3 pos, Vec3 delta, float stepUp,
                          const SlideParams& p, bool& stepRefused) const;
  Vec3 depenetrate(btCapsuleShape& shape, Vec3 pos, const Admission& adm);
};

}  // namespace ql

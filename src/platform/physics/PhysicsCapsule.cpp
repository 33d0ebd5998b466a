// PhysicsWorld's capsule movement: a character's capsule pushed out of what it stands in, then
// moved and slid along walls, up steps and slopes, and down to the ground.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace ql {

namespace {
using Admission = PhysicsWorld::Impl::Admission;

// Deepest penetration of a probe object, for pushing a capsule out of what it stands in.
struct Penetration : btCollisionWorld::ContactResultCallback {
  Admission admission;
  const btCollisionObject* probe;
  PhysicsWorld::Impl::Reach reach;  // the probe capsule
  btScalar depth = 0;
  btVector3 push{0, 0, 0};
  Penetration(Admission a, const btCollisionObject* p, const btCapsuleShape& capsule)
      : admission(a), probe(p) {
    reach.cover(capsule, p->getWorldTransform().getOrigin());
  }
  // Only a body the probe can reach can push it: the parts of a crowd pressing round the player
  // mostly sit inside the padded bounds without touching the capsule.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return admission.admits(obj) && reach.meets(admission.impl->bodyOf(obj), obj);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    btScalar d = -cp.getDistance();
    if (d > depth) {
      // The normal points from body B to body A; move the probe away from the other body.
      const btVector3 away = (w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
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

}  // namespace

PhysicsWorld::Impl::Sweep PhysicsWorld::Impl::sweepCapsule(const btCapsuleShape& shape, Vec3 from, Vec3 delta,
                                                           const Admission& adm) const {
  Sweep s;
  float len = delta.length();
  if (len < 1e-7f) return s;
  btTransform a = makeTransform(from, Quat::identity());
  btTransform b = makeTransform(from + delta, Quat::identity());
  ClosestSweep cb(a.getOrigin(), b.getOrigin(), adm, true);
  cb.reach.cover(shape, a.getOrigin());
  cb.reach.cover(shape, b.getOrigin());
  world.convexSweepTest(&shape, a, b, cb);
  if (cb.hasHit()) {
    s.hit = true;
    s.distance = float(cb.m_closestHitFraction) * len;
    s.normal = fromBt(cb.m_hitNormalWorld).normalized();
    s.point = fromBt(cb.m_hitPointWorld);
  }
  return s;
}

CapsuleMoveResult PhysicsWorld::Impl::slide(const btCapsuleShape& shape, Vec3 pos, Vec3 delta, float stepUp,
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

Vec3 PhysicsWorld::Impl::depenetrate(btCapsuleShape& shape, Vec3 pos, const Admission& adm) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  for (int iteration = 0; iteration < 4; ++iteration) {
    probe.setWorldTransform(makeTransform(pos, Quat::identity()));
    Penetration cb(adm, &probe, shape);
    world.contactTest(&probe, cb);
    if (cb.depth <= 1e-4f) break;
    pos += fromBt(cb.push).normalized() * float(cb.depth);
  }
  return pos;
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
  if (const PhysicsBody* self = w.find(ignoredBody)) {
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

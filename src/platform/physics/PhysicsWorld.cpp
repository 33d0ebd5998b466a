// Bullet backend of PhysicsWorld: shapes, bodies and the step. Queries, capsule movement and
// trigger overlaps have files of their own; the state they share is in PhysicsWorldImpl.h.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/physics/PhysicsWorldImpl.h"

namespace ql {

// The offset is in the body's own frame. These makers check nothing; createBody tests the numbers
// later and refuses bad ones with a message.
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

// Bullet pairs two objects only if each one's group is in the other's mask. With filterPairs on, a
// kinematic body and a trigger accept each other, two of the same kind do not, and mask 0 keeps
// statics out of every pair. Only the kind counts, so a layer change needs no re-insertion.
void PhysicsWorld::Impl::groupAndMask(BodyKind kind, int& group, int& mask) const {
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

// A second call does nothing, so triggerSlots holds a slot once. Bullet computes the bounds here
// from the object's transform, so that and the user index must be set first. Those bounds are not
// the padLo/padHi box, hence padded is cleared.
void PhysicsWorld::Impl::addToWorld(PhysicsBody& b) {
  if (b.inWorld) return;
  int group = 0, mask = 0;
  groupAndMask(b.kind, group, mask);
  world.addCollisionObject(b.object.get(), group, mask);
  b.inWorld = true;
  b.padded = false;
  if (b.kind == BodyKind::Trigger) triggerSlots.push_back(uint32_t(b.object->getUserIndex()));
}

void PhysicsWorld::Impl::removeFromWorld(PhysicsBody& b) {
  if (!b.inWorld) return;
  world.removeCollisionObject(b.object.get());
  b.inWorld = false;
  if (b.kind == BodyKind::Trigger) std::erase(triggerSlots, uint32_t(b.object->getUserIndex()));
}

// The shape's offset turns with the body: at (10, 0, 0), turned 180 degrees about z, an offset of
// (0, 1, 0) puts the shape's centre at (10, -1, 0). Outside the world only the transform is set;
// bounds wait for addToWorld.
void PhysicsWorld::Impl::applyTransform(PhysicsBody& b) {
  b.object->setWorldTransform(makeTransform(b.pos, b.rot) * makeTransform(b.offset, b.offsetRot));
  if (b.inWorld) refreshBounds(b);
  b.dirty = false;
}

// Gives the broadphase a box larger than the shape, so small moves cost no tree update. If the
// padding were 0.1, a body that drifts 0.05 along x would still fit the stored box and return
// early; at 0.2 it would get a new one.
void PhysicsWorld::Impl::refreshBounds(PhysicsBody& b) {
  if (b.kind == BodyKind::Static) {
    world.updateSingleAabb(b.object.get());
    return;
  }
  btVector3 lo, hi;
  b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (b.padded && b.padLo.x() <= lo.x() && b.padLo.y() <= lo.y() && b.padLo.z() <= lo.z() &&
      hi.x() <= b.padHi.x() && hi.y() <= b.padHi.y() && hi.z() <= b.padHi.z())
    return;
  // The limit is on the squared diagonal, so it is reached at 100,000 units. Clearing padded keeps
  // the next call from comparing against a box the broadphase no longer holds.
  if ((hi - lo).length2() >= btScalar(1e10)) {  // absurdly large: Bullet's own path reports it
    world.updateSingleAabb(b.object.get());
    b.padded = false;
    return;
  }
  const btVector3 pad(kBoundsPadding, kBoundsPadding, kBoundsPadding);
  b.padLo = lo - pad;
  b.padHi = hi + pad;
  b.padded = true;
  // The shortcut meets triggers only, which holds just while the filter lets kinematic bodies pair
  // with nothing else. Triggers take the general path and find their partners through the trees.
  if (b.kind == BodyKind::Kinematic && settings.filterPairs)
    refitKinematic(static_cast<btDbvtProxy*>(b.object->getBroadphaseHandle()), b.padLo, b.padHi);
  else
    broadphase.setAabb(b.object->getBroadphaseHandle(), b.padLo, b.padHi, &dispatcher);
}

namespace {
// The broadphase's lists of proxies by the stage they last moved in (links[0] back, links[1] on).
void unlinkProxy(btDbvtProxy* p, btDbvtProxy*& list) {
  if (p->links[0])
    p->links[0]->links[1] = p->links[1];
  else
    list = p->links[1];
  if (p->links[1]) p->links[1]->links[0] = p->links[0];
}
void linkProxy(btDbvtProxy* p, btDbvtProxy*& list) {
  p->links[0] = nullptr;
  p->links[1] = list;
  if (list) list->links[0] = p;
  list = p;
}
}  // namespace

// btDbvtBroadphase::setAabb, but for a body that pairs only with triggers: after the tree is
// refitted it searches both trees for every leaf the new bounds meet (a crowd's other bodies,
// the walls and floor under them), only for the filter to refuse all but the triggers. Here the
// refitted leaf is met against the triggers alone; the pairs found are the same.
void PhysicsWorld::Impl::refitKinematic(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
  btDbvtBroadphase& bp = broadphase;
  btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  bool moved = false;
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {  // settled in the fixed tree: back to the moving one
    bp.m_sets[1].remove(proxy->leaf);
    proxy->leaf = bp.m_sets[0].insert(box, proxy);
    moved = true;
  } else {
    ++bp.m_updates_call;
    // The boxes overlap, so this is a short move and the leaf is stretched along it: per axis by
    // half the box's size times m_prediction, signed by direction. A box 2 wide going -0.5 in x
    // gets -1 * m_prediction. update returns false while the leaf still contains the new box.
    if (Intersect(proxy->leaf->volume, box)) {
      const btVector3 delta = lo - proxy->m_aabbMin;
      btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * bp.m_prediction);
      for (int i = 0; i < 3; ++i)
        if (delta[i] < 0) velocity[i] = -velocity[i];
      moved = bp.m_sets[0].update(proxy->leaf, box, velocity, gDbvtMargin);
    } else {
      bp.m_sets[0].update(proxy->leaf, box);
      moved = true;
    }
    if (moved) ++bp.m_updates_done;
  }
  // Unlink before stage is overwritten: the old value names the list the proxy sits in, and for
  // one from the fixed tree it still reads STAGECOUNT. The current stage then marks it as just
  // moved, so Bullet does not settle it in the fixed tree yet.
  unlinkProxy(proxy, bp.m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
  proxy->stage = bp.m_stageCurrent;
  linkProxy(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
  // An unchanged leaf gains no pair from this move; a trigger that moves does its own search
  // through setAabb.
  if (!moved) return;
  bp.m_needcleanup = true;
  btOverlappingPairCache* pairs = bp.m_paircache;
  for (uint32_t slot : triggerSlots) {
    if (slot >= bodies.size() || !bodies[slot].inWorld) continue;
    auto* trigger = static_cast<btDbvtProxy*>(bodies[slot].object->getBroadphaseHandle());
    // Compares the stored leaf volumes, stretch and margin included. Tight boxes could miss a pair
    // here, and a later small move that leaves the leaf alone would return above without looking
    // again.
    if (!trigger || !Intersect(trigger->leaf->volume, proxy->leaf->volume)) continue;
    btDbvtProxy *a = trigger, *b = proxy;
    if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
    pairs->addOverlappingPair(a, b);
  }
  // Let the next broadphase pass look over every pair for ones whose bounds have parted, as it
  // does after a refit that met many leaves.
  bp.m_newpairs = std::max(bp.m_newpairs, pairs->getNumOverlappingPairs());
}

// Returns null after a message if the description is bad. A mesh also fills b's buffers. The
// isFinite tests are needed beside those against 0, because a comparison with NaN is false and
// would let it through.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(const BodyDesc& d, PhysicsBody& b) const {
  const PhysicsShape& s = d.shape;
  switch (s.kind) {
    case ShapeKind::Box:
      if (!isFinite(s.halfExtents) || s.halfExtents.x <= 0 || s.halfExtents.y <= 0 || s.halfExtents.z <= 0) {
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
      // Bullet's capsule height runs between the cap centres, while ours is the full length:
      // radius 0.5 and height 2 leave 1. Height 0.8 gives -0.2, clamped to 0, a sphere 1 unit
      // wide.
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
      // The buffers must live as long as the shape, because meshArray keeps pointers into them. A
      // quad of 4 vertices and 6 indices becomes 12 scalars and 2 triangles.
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

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setMessageHandler(std::function<void(std::string_view)> handler) {
  impl_->onMessage = std::move(handler);
}

// Whatever can be refused is checked before a slot is taken, so a refusal leaves the world's
// bodies and free slots as they were. A layer out of range is no refusal: the body is made on
// layer 0.
BodyHandle PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  if (!isFinite(desc.position) || !isFinite(desc.rotation) || !isFinite(desc.shape.offset) ||
      !isFinite(desc.shape.offsetRotation)) {
    w.message("body refused: its transform or shape offset is not finite");
    return {};
  }
  PhysicsBody fresh;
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
  PhysicsBody& b = w.bodies[slot];
  // The generation belongs to the slot and must be saved before fresh overwrites it; it tells the
  // new handle from those of earlier occupants.
  uint32_t generation = b.generation;
  // The mesh buffers must be moved, not copied, or meshArray would point at the old ones.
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
  PhysicsBody* b = w.find(h);
  if (!b) return;
  // Ignore lists hold bare slot numbers on both sides. Left there, h's number would apply to the
  // next body in this slot.
  for (uint32_t other : b->ignored) {
    auto& list = w.bodies[other].ignored;
    list.erase(std::remove(list.begin(), list.end(), h.index), list.end());
  }
  w.removeFromWorld(*b);
  // The object has left the world by now, so the reset may free it. Generation 0 is skipped:
  // 4294967295 + 1 wraps to 0 and becomes 1.
  uint32_t next = b->generation + 1;
  *b = PhysicsBody{};
  b->generation = next == 0 ? 1 : next;
  w.freeSlots.push_back(h.index);
  --w.liveBodies;
}

bool PhysicsWorld::isValid(BodyHandle h) const { return impl_->find(h) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

// Only stores the pose and marks it dirty; Bullet gets it at the next syncTransforms, step or
// enabling. position() and rotation() give the new pose at once, and several calls before a sync
// cost one update.
bool PhysicsWorld::setTransform(BodyHandle h, Vec3 position, Quat rotation) {
  PhysicsBody* b = impl_->find(h);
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
  const PhysicsBody* b = impl_->find(h);
  return b ? b->pos : Vec3{};
}

Quat PhysicsWorld::rotation(BodyHandle h) const {
  const PhysicsBody* b = impl_->find(h);
  return b ? b->rot : Quat::identity();
}

// Repeating a state is harmless, as addToWorld and removeFromWorld check inWorld. A pending pose
// goes in first, since insertion takes the bounds from the object's transform.
bool PhysicsWorld::setEnabled(BodyHandle h, bool enabled) {
  PhysicsBody* b = impl_->find(h);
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
  const PhysicsBody* b = impl_->find(h);
  return b && b->enabled;
}

bool PhysicsWorld::setLayer(BodyHandle h, int layer) {
  PhysicsBody* b = impl_->find(h);
  if (!b) return false;
  if (layer < 0 || layer > 31) {
    impl_->message("setLayer ignored: layer " + std::to_string(layer) + " is outside 0..31");
    return false;
  }
  b->layer = layer;
  return true;
}

int PhysicsWorld::layer(BodyHandle h) const {
  const PhysicsBody* b = impl_->find(h);
  return b ? b->layer : 0;
}

bool PhysicsWorld::setTag(BodyHandle h, int tag) {
  PhysicsBody* b = impl_->find(h);
  if (!b) return false;
  b->tag = tag;
  return true;
}

int PhysicsWorld::tag(BodyHandle h) const {
  const PhysicsBody* b = impl_->find(h);
  return b ? b->tag : 0;
}

bool PhysicsWorld::setUserValue(BodyHandle h, uint64_t value) {
  PhysicsBody* b = impl_->find(h);
  if (!b) return false;
  b->user = value;
  return true;
}

uint64_t PhysicsWorld::userValue(BodyHandle h) const {
  const PhysicsBody* b = impl_->find(h);
  return b ? b->user : 0;
}

BodyKind PhysicsWorld::kind(BodyHandle h) const {
  const PhysicsBody* b = impl_->find(h);
  return b ? b->kind : BodyKind::Static;
}

// Does nothing for a gone body, a body with itself, or a state that already holds, so no list gets
// a slot twice. Both lists change together, which destroyBody and isIgnoringCollision rely on.
void PhysicsWorld::ignoreCollision(BodyHandle a, BodyHandle b, bool ignore) {
  Impl& w = *impl_;
  PhysicsBody* ba = w.find(a);
  PhysicsBody* bb = w.find(b);
  if (!ba || !bb || a == b || ba->ignores(b.index) == ignore) return;
  if (ignore) {
    ba->ignored.push_back(b.index);
    bb->ignored.push_back(a.index);
    // A pair found earlier stays cached while the bounds meet, so it has to be taken out here.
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

// Asking one side is enough, as the lists mirror each other. b is looked up too because its index
// alone could belong to a newer body.
bool PhysicsWorld::isIgnoringCollision(BodyHandle a, BodyHandle b) const {
  const PhysicsBody* ba = impl_->find(a);
  return ba && impl_->find(b) && ba->ignores(b.index);
}

void PhysicsWorld::syncTransforms() {
  for (PhysicsBody& b : impl_->bodies)
    if (b.alive && b.dirty) impl_->applyTransform(b);
}

// Only a positive, finite dt adds to the time: 0 passes silently, while -1, NaN or infinity give a
// message. The rest runs in each case, so a step of 0 still renews the trigger events.
void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  if (std::isfinite(dt) && dt > 0)
    w.time += dt;
  else if (dt != 0)
    w.message("step: dt must be a number >= 0; stepping without advancing time");
  // The order counts: poses and bounds, then pairs, then contacts, then collectOverlaps, which
  // reads the manifolds the dispatch has just filled.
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
// The pair counts are set in step and the trigger count in collectOverlaps, so they stay as they
// are between steps.
const PhysicsStepStats& PhysicsWorld::lastStepStats() const { return impl_->stats; }

}  // namespace ql

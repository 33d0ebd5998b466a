#pragma once
// The physics world the game queries: static level geometry, kinematic bodies that follow the
// transforms their owners push every frame (characters, ragdoll parts, projectiles) and trigger
// volumes. There are no dynamic bodies: nothing here is simulated, only tested.
//
// Owners keep a BodyHandle and an opaque user value of their own (a collider component keeps its
// object's id there); every hit and trigger event carries both back. A handle whose body was
// destroyed reads as invalid, so a stale one is harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

// Slot index plus generation: destroying a body bumps its slot's generation, so old handles stop
// matching instead of naming whatever body reuses the slot.
struct BodyHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a body
  constexpr bool isNull() const { return generation == 0; }
  constexpr bool operator==(const BodyHandle&) const = default;
};

enum class BodyKind : uint8_t {
  Static,     // level geometry; may be moved by setTransform, but rarely is
  Kinematic,  // follows the transform its owner sets every frame
  Trigger,    // reports enter/stay/exit with kinematic bodies; never blocks the capsule
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, TriangleMesh };

struct PhysicsShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, metres, each > 0
  float radius = 0.5f;                 // sphere and capsule, metres, > 0
  float height = 2.0f;                 // capsule: whole height along local y, caps included
  std::vector<Vec3> vertices;          // triangle mesh (static bodies only)
  std::vector<uint32_t> indices;       // three per triangle, each < vertices.size()
  // Where the shape sits relative to the body's transform (a collider's centre).
  Vec3 offset{};
  Quat offsetRotation = Quat::identity();

  static PhysicsShape box(Vec3 halfExtents, Vec3 offset = {});
  static PhysicsShape sphere(float radius, Vec3 offset = {});
  static PhysicsShape capsule(float radius, float height, Vec3 offset = {});
  static PhysicsShape mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

struct BodyDesc {
  BodyKind kind = BodyKind::Static;
  PhysicsShape shape;
  Vec3 position{};
  Quat rotation = Quat::identity();
  int layer = 0;  // 0..31
  int tag = 0;
  bool enabled = true;
  uint64_t userValue = 0;
};

struct PhysicsHit {
  Vec3 point{};
  Vec3 normal{};       // unit, facing the query
  float distance = 0;  // along the query direction from its origin (a sphere's centre travel)
  BodyHandle body{};
  uint64_t userValue = 0;
  int layer = 0;
  int tag = 0;
};

struct QueryFilter {
  uint32_t layerMask = 0xffffffffu;  // bit n admits bodies on layer n
  bool includeTriggers = false;      // trigger volumes are invisible to queries unless asked for
  BodyHandle ignoreBody{};           // e.g. the caster's own collider
};

// Which hits a nearest-hit ray looks past, by the hit body's user value.
class RayPassOver {
 public:
  virtual bool passesOver(uint64_t userValue) const = 0;

 protected:
  ~RayPassOver() = default;
};

enum CollisionFlags : uint8_t {
  CollisionNone = 0,
  CollidedSides = 1,
  CollidedAbove = 2,
  CollidedBelow = 4,
};

struct CapsuleMoveSettings {
  float stepOffset = 0.3f;      // highest ledge walked onto without jumping, metres
  float slopeLimitDeg = 45.0f;  // steeper surfaces act as walls
  float skinWidth = 0.01f;      // gap kept from surfaces so the next sweep does not start inside
  int maxSlideIterations = 4;   // [Limit: >= 1]
};

struct CapsuleMoveResult {
  Vec3 position{};
  bool grounded = false;  // stood on a walkable surface at the end of this move
  uint8_t flags = CollisionNone;
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  BodyHandle trigger{};
  BodyHandle other{};  // an Exit may name a body destroyed since the last step
  uint64_t triggerUser = 0;
  uint64_t otherUser = 0;
};

struct PhysicsStepStats {
  int broadphasePairs = 0;   // pairs the broadphase handed on after filtering
  int narrowphasePairs = 0;  // of those, pairs whose shapes were actually tested
  int triggerOverlaps = 0;
};

struct PhysicsSettings {
  // Our filter keeps static/kinematic/kinematic pairs out of the broadphase. Turning it off pairs
  // bodies the way an unfiltered Bullet world does (everything but static with static); it exists
  // so the bench can show what the filter saves.
  bool filterPairs = true;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bad descriptions (a mesh on a moving body, non-positive sizes, indices out of range,
  // non-finite numbers) are reported through the message handler and give a null handle.
  BodyHandle createBody(const BodyDesc& desc);
  void destroyBody(BodyHandle body);
  bool isValid(BodyHandle body) const;
  int bodyCount() const;

  // Takes effect for queries at the next step() or syncTransforms(), so every query of a frame
  // sees the same world whatever order the owners pushed their transforms in.
  bool setTransform(BodyHandle body, Vec3 position, Quat rotation);
  Vec3 position(BodyHandle body) const;  // the last transform set, zero for an invalid handle
  Quat rotation(BodyHandle body) const;

  bool setEnabled(BodyHandle body, bool enabled);  // a disabled body is out of queries and overlaps
  bool isEnabled(BodyHandle body) const;
  bool setLayer(BodyHandle body, int layer);
  int layer(BodyHandle body) const;
  bool setTag(BodyHandle body, int tag);
  int tag(BodyHandle body) const;
  bool setUserValue(BodyHandle body, uint64_t value);
  uint64_t userValue(BodyHandle body) const;
  BodyKind kind(BodyHandle body) const;

  // The pair no longer overlaps as a trigger, and the capsule of one passes through the other.
  void ignoreCollision(BodyHandle a, BodyHandle b, bool ignore = true);
  bool isIgnoringCollision(BodyHandle a, BodyHandle b) const;

  // Pushes pending transforms, then refreshes trigger overlaps and the events below.
  // dt in seconds, >= 0; nothing is integrated, so it only advances simulatedTime().
  void step(float dt);
  void syncTransforms();
  double simulatedTime() const;
  const std::vector<TriggerEvent>& triggerEvents() const;  // of the last step, sorted by bodies
  const PhysicsStepStats& lastStepStats() const;

  // Queries. Direction need not be unit length; a zero direction or maxDistance <= 0 hits nothing.
  // A ray that starts inside a body does not hit that body (an agent's eye inside its own head).
  std::optional<PhysicsHit> rayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                    const QueryFilter& filter = {}) const;
  // The nearest hit that `passOver` does not pass over (it is asked only of hits, nearest
  // first, so a caster's own body in front of the ray costs one question). The ray narrows to
  // each nearer hit as it goes, and the parts of the world nearer along it are met first, so the
  // bodies beyond the nearest hit are never tested.
  std::optional<PhysicsHit> rayCastNearest(Vec3 origin, Vec3 direction, float maxDistance,
                                           const QueryFilter& filter, const RayPassOver& passOver) const;
  // Every body the ray meets, once each at its nearest point, nearest first (ties by handle).
  // Clears `out` and reuses its storage.
  void rayCastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<PhysicsHit>& out,
                  const QueryFilter& filter = {}) const;
  std::vector<PhysicsHit> rayCastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     const QueryFilter& filter = {}) const;
  std::optional<PhysicsHit> lineCast(Vec3 from, Vec3 to, const QueryFilter& filter = {}) const;
  // Sweeps a sphere of `radius` from `origin`; bodies it already touches at the start are
  // not reported, so a cast from where a character stands is not stopped by the character.
  std::optional<PhysicsHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
  void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                     std::vector<PhysicsHit>& out, const QueryFilter& filter = {}) const;
  std::vector<PhysicsHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                        const QueryFilter& filter = {}) const;

  // Move-and-slide of an upright capsule (position = its centre, height with the caps) against
  // the non-trigger bodies on layerMask, skipping ignoredBody and every body ignored with it.
  // Pure: reads the world and changes nothing, so a controller is a step function over it.
  CapsuleMoveResult moveCapsule(Vec3 position, float radius, float height, Vec3 desiredDelta,
                                uint32_t layerMask, BodyHandle ignoredBody = {},
                                const CapsuleMoveSettings& settings = {}) const;

  // Receives one line per bad call; the default writes to standard error.
  void setMessageHandler(std::function<void(std::string_view)> handler);

  // The backend's state, complete only in the backend's own files (PhysicsWorldImpl.h).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql

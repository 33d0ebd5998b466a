#pragma once
// The engine's physics service: the world and the colliders that own its bodies. Made on first
// use; from then on the engine's input hook pushes moved transforms, steps the world and hands the
// trigger events to the objects, so every query of a frame sees one consistent world.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace ql {

class Engine;
class Collider;

class PhysicsScene {
 public:
  explicit PhysicsScene(Engine& engine);
  // The engine's physics scene, created (with the PhysicsWorld service and the hook) on first use.
  static PhysicsScene& of(Engine& engine);

  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }

  // The live collider behind a body's user value (nullptr once it is gone).
  Collider* colliderOf(uint64_t userValue) const;
  Collider* colliderOf(BodyHandle body) const;
  // Every registered collider, for the navigation bake.
  std::vector<Collider*> colliders() const;

  // Pushes the poses of moved objects now (the hook does it every frame). `movingOnly` looks at
  // the bodies that follow their objects (kinematic, triggers, rigid bodies) and leaves static
  // geometry, which is meant to stay put, to the next frame's pass.
  void syncTransforms(bool movingOnly = false);
  // One frame: push poses, step the world by dt, deliver trigger events.
  void frame(float dt);

 private:
  friend class Collider;
  uint64_t add(Collider& c);
  void remove(uint64_t id);
  void deliver(const TriggerEvent& e);

  Engine& engine_;
  std::shared_ptr<PhysicsWorld> world_;
  std::vector<Ref<Collider>> slots_;  // user value = slot index + 1
  std::vector<uint32_t> free_;
};

}  // namespace ql

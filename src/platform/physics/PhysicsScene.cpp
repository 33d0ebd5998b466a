/*
 * Keeps a slot table of colliders whose ids the bodies carry as user values, and drives physics
 * once a frame. The first call to of() builds the scene, registers it and its world as engine
 * services and installs the hook that calls frame(). That pushes changed poses and layers into the
 * world, steps it, then resolves the ids in the trigger events back to colliders and tells the
 * listeners on both objects. An event whose collider is gone by then is dropped.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerListener.h"

namespace ql {

PhysicsScene::PhysicsScene(Engine& engine) : engine_(engine), world_(std::make_shared<PhysicsWorld>()) {
  world_->setMessageHandler([&engine](std::string_view m) { engine.log().write(m); });
}

PhysicsScene& PhysicsScene::of(Engine& engine) {
  if (PhysicsScene* s = engine.service<PhysicsScene>()) return *s;
  auto scene = std::make_shared<PhysicsScene>(engine);
  engine.setService<PhysicsWorld>(scene->world_);
  PhysicsScene& ref = engine.setService<PhysicsScene>(scene);
  Engine* e = &engine;
  engine.addInputHook([e] {
    // Looks the scene up again on each run instead of holding a pointer, so the hook does nothing
    // once the service is gone.
    if (PhysicsScene* s = e->service<PhysicsScene>()) s->frame(e->time().deltaTime);
  });
  return ref;
}

// Reuses the slot freed last, else appends one. Slot 0 gives id 1, which leaves 0 free to mean no
// collider.
uint64_t PhysicsScene::add(Collider& c) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    slots_[slot] = Ref<Collider>(&c);
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back(&c);
  }
  return uint64_t{slot} + 1;
}

void PhysicsScene::remove(uint64_t id) {
  if (id == 0 || id > slots_.size()) return;
  slots_[id - 1].reset();
  free_.push_back(static_cast<uint32_t>(id - 1));
}

Collider* PhysicsScene::colliderOf(uint64_t id) const {
  if (id == 0 || id > slots_.size()) return nullptr;
  return slots_[id - 1].get();
}

Collider* PhysicsScene::colliderOf(BodyHandle body) const {
  if (!world_->isValid(body)) return nullptr;
  return colliderOf(world_->userValue(body));
}

std::vector<Collider*> PhysicsScene::colliders() const {
  std::vector<Collider*> out;
  for (auto& r : slots_)
    if (Collider* c = r.get()) out.push_back(c);
  return out;
}

void PhysicsScene::syncTransforms(bool movingOnly) {
  std::vector<Ref<Collider>> changedKind;
  for (auto& r : slots_) {
    Collider* c = r.get();
    // With movingOnly a static collider is passed over, unless its isTrigger flag has changed.
    if (!c || c->body_.isNull() || (movingOnly && !c->moving_ && c->isTrigger == c->lastTrigger_)) continue;
    if (c->isTrigger != c->lastTrigger_) {  // a changed kind needs a new body, made after the loop
      changedKind.push_back(r);
      continue;
    }
    // An unchanged world stamp means an unchanged pose: most colliders never move.
    Transform& t = c->transform();
    if (const uint64_t stamp = t.worldStamp(); stamp != c->lastStamp_) {
      c->lastStamp_ = stamp;
      Vec3 p = t.position();
      Quat q = t.rotation();
      if (!(p == c->lastPos_) || !(q == c->lastRot_)) {
        world_->setTransform(c->body_, p, q);
        c->lastPos_ = p;
        c->lastRot_ = q;
      }
    }
    // setLayer refuses values outside 0..31, so a layer of 40 is sent as 31.
    int layer = std::clamp(c->gameObject().layer, 0, 31);
    if (layer != c->lastLayer_) {
      world_->setLayer(c->body_, layer);
      c->lastLayer_ = layer;
    }
  }
  for (auto& r : changedKind)
    if (Collider* c = r.get()) c->rebuild();
  world_->syncTransforms();
}

void PhysicsScene::frame(float dt) {
  syncTransforms();
  // The argument order matters: a negative dt becomes 0, and so does NaN, because max keeps its
  // first argument when the comparison is false.
  world_->step(std::max(0.0f, dt));
  // Copy: a listener may destroy colliders, which changes nothing until the end of the frame, but
  // the next step would reuse the event list.
  std::vector<TriggerEvent> events = world_->triggerEvents();
  for (const TriggerEvent& e : events) deliver(e);
}

namespace {
void tell(Collider& self, Collider& other, TriggerPhase phase) {
  GameObject& g = self.gameObject();
  if (!g.activeInHierarchy()) return;
  // Holds refs to the listeners before calling any, since a callback may add or destroy
  // components; each ref is checked again before its call.
  std::vector<Ref<Component>> targets;
  for (auto& c : g.components())
    if (ComponentClass::cast<TriggerListener>(c.get())) targets.emplace_back(c.get());
  Ref<Collider> otherRef(&other);
  for (auto& r : targets) {
    Component* c = r.get();
    Collider* o = otherRef.get();
    if (!c || !o || !c->isActiveAndEnabled()) continue;
    auto* l = ComponentClass::cast<TriggerListener>(c);
    switch (phase) {
      case TriggerPhase::Enter:
        l->OnTriggerEnter(*o);
        break;
      case TriggerPhase::Stay:
        l->OnTriggerStay(*o);
        break;
      case TriggerPhase::Exit:
        l->OnTriggerExit(*o);
        break;
    }
  }
}
}  // namespace

void PhysicsScene::deliver(const TriggerEvent& e) {
  Ref<Collider> trig(colliderOf(e.triggerUser));
  Ref<Collider> other(colliderOf(e.otherUser));
  if (!trig || !other) return;  // one side is gone (an exit after a destroy)
  tell(*trig, *other, e.phase);
  // The first call may have destroyed either collider, so both are checked again.
  if (trig && other) tell(*other, *trig, e.phase);
}

}  // namespace ql

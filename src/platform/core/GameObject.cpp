/*
 * Keeps an object's links, active flags and components in step, and delivers messages by method
 * name. Switching or reparenting first rewrites the cached activeInHierarchy_ down the subtree,
 * then tells the engine, which happens for live objects alone. A component attached to a live,
 * active object is awoken and enabled before attach returns; otherwise it is just stored.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(&engine), transform_(*this) {}

GameObject::~GameObject() {
  // Children are destroyed with their parent; only unlink from a parent that stays.
  if (Transform* p = transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  // Children that outlive this object must not reach back into its freed transform from their own
  // destructors.
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

GameObject* GameObject::parent() const {
  return transform_.parent_ ? &transform_.parent_->gameObject() : nullptr;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Stays valid if Awake adds components and the vector reallocates, since only the owning
  // pointers move.
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (live_) engine_->noteSceneChange();
  if (live_ && activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    engine_->callEnable(*raw);
  }
  return raw;
}

Component* GameObject::addComponent(const TypeInfo& type) { return attach(type.create()); }

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy_;
  activeSelf_ = on;
  GameObject* p = parent();
  // A root has no parent to switch it off, so it counts as having an active one.
  refreshActive(p ? p->activeInHierarchy_ : true);
  if (live_) engine_->onActiveChanged(*this, was);
}

void GameObject::refreshActive(bool parentActive) {
  const bool was = activeInHierarchy_;
  activeInHierarchy_ = parentActive && activeSelf_;
  if (was != activeInHierarchy_) engine_->noteSceneChange();
  for (Transform* c : transform_.children_) c->owner_->refreshActive(activeInHierarchy_);
}

void GameObject::hierarchyChanged() {
  bool was = activeInHierarchy_;
  GameObject* p = parent();
  refreshActive(p ? p->activeInHierarchy_ : true);
  if (live_ && was != activeInHierarchy_) engine_->onActiveChanged(*this, was);
}

bool GameObject::sendMessage(std::string_view method) {
  bool any = false;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // The size is read anew each round, so a component added by a handler gets this message too.
    Component* c = components_[i].get();
    const TypeInfo* t = c->typeInfo();
    if (const MethodInfo* m = t ? t->findMethod(method) : nullptr) {
      m->call(*c, CallArg{});
      any = true;
    }
  }
  return any;
}

bool GameObject::sendMessageUpwards(std::string_view method) {
  bool any = false;
  // The call stands before `|| any`, so an earlier hit cannot short-circuit it and end the
  // delivery.
  for (GameObject* g = this; g; g = g->parent()) any = g->sendMessage(method) || any;
  return any;
}

std::string GameObject::path() const {
  std::string p = name;
  for (GameObject* g = parent(); g; g = g->parent()) p = g->name + "/" + p;
  return p;
}

}  // namespace ql

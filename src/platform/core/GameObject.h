/*
 * Lookups walk components_ in stored order and test each entry with ComponentClass::cast, so the
 * first match wins. Child searches go depth first, an object before its children, while the parent
 * search climbs from the object itself. The active state is held as the object's own switch and as
 * a cached result that includes its parents, so reading it needs no walk up the tree.
 */
#pragma once
// A named object in a scene: tag, layer, active flag, a transform and the components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentClass.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ql {

class Component;
class Engine;
struct TypeInfo;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  // Defined in the .cpp, where Component is a complete type, as destroying components_ requires.
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  GameObject* parent() const;

  // Can be true while activeInHierarchy() is false, when some parent is switched off.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  // Objects that take part in the running scene (not templates, not half-built copies).
  bool live() const { return live_; }
  // Marked but still present; the engine's searches by type already pass over such an object.
  bool destroyPending() const { return destroyPending_; }
  bool survivesSceneLoad() const { return survives_; }
  bool compareTag(std::string_view t) const { return tag == t; }

  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Adding a component may reallocate this vector, so loop by index if the loop body can add one.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the method of that name on every component of this object that has one.
  bool sendMessage(std::string_view method);
  // The same on this object, then on each parent up to the root.
  bool sendMessageUpwards(std::string_view method);

  // Path from the scene root, "Canvas/Panel/Button".
  std::string path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class ObjectCloner;
  friend class SceneLoader;
  Component* attach(std::unique_ptr<Component> c);
  void hierarchyChanged();
  void refreshActive(bool parentActive);

  Engine* engine_;
  // Declared before components_ so that it outlives them: members are destroyed in reverse order.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // refreshActive sets this to activeSelf_ combined with the parent's own cached value.
  bool activeInHierarchy_ = true;
  // While false, attach runs no Awake and active changes are not reported to the engine.
  bool live_ = false;
  bool destroyPending_ = false;
  bool survives_ = false;
};

template <class T>
T* GameObject::addComponent() {
  // attach returns the very component passed in, so the cast back to T holds.
  return static_cast<T*>(attach(T::noteFrameWork(std::make_unique<T>())));
}

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (auto* t = ComponentClass::cast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = ComponentClass::cast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  // Nothing below an inactive object is active in the hierarchy, so the whole subtree can be
  // skipped.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children())
    for (T* t : c->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  // Active flags are not consulted here, so components on inactive objects are found too.
  for (const GameObject* g = this; g; g = g->parent())
    if (T* t = g->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace ql

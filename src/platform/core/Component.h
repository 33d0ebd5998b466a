#pragma once
// Base of every script component. Fields are public (they double as scene settings); the engine
// calls the life-cycle hooks below in the fixed frame order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentClass.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ql {

class Engine;
class GameObject;
class Transform;
class Log;
class PrefsStore;
class Random;
struct GameTime;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // Life cycle, as the engine calls it.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  Log& log() const;
  PrefsStore& prefs() const;
  Random& random() const;
  const GameTime& time() const;
  void logLine(std::string_view line) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // The registered type of this component (nullptr for a type that was never registered).
  const TypeInfo* typeInfo() const;
  std::string typeName() const;
  // The number of this component's most-derived class (see ComponentClass), taken on first ask.
  std::uint32_t classId() const {
    if (classId_ == 0) classId_ = ComponentClass::idOf(typeid(*this));
    return classId_;
  }

  // Notes whether the type has an Update or LateUpdate of its own; the frame loop skips the empty
  // ones (a level holds hundreds of colliders with nothing to do each frame). Made components of
  // any type take part until noted, so one made some other way is never skipped by mistake.
  template <class T>
  static std::unique_ptr<T> noteFrameWork(std::unique_ptr<T> c) {
    c->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return c;
  }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Timed calls of this component's handlers by name, on game time.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float firstDelaySeconds, float periodSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // Timed routines owned by this component. The first step runs before this returns.
  RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
  void StopCoroutine(std::string_view name);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectCloner;
  friend class SceneLoader;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool updates_ = true;
  bool lateUpdates_ = true;
  mutable std::uint32_t classId_ = 0;
};

}  // namespace ql

#include "platform/core/GameObject.h"

namespace ql {
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
  return owner_->getComponentInParent<T>();
}
}  // namespace ql

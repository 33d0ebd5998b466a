#pragma once
// An animator's parameters as the game sets them: integers, floats, booleans and triggers. A
// trigger stays set until a transition of the controller consumes it (or ResetTrigger).
// With a controller (assets/anim/<controller>.json) the animator also runs its state machine
// every frame on game time: the current state, its normalized time (cycles played, growing past
// 1) and the cross-fade from the previous state, which the pose components read.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Component.h"

namespace ql {

struct AnimatorController;

struct AnimatorStateInfo {
  std::string name;  // empty without a controller
  std::string pose;
  float normalizedTime = 0;
  float length = 1;
  bool loop = true;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
 public:
  std::string controller;  // name of the controller asset this animator plays
  float speed = 1.0f;

  void SetInteger(std::string_view name, int v) { put(ints_, name, v); }
  void SetFloat(std::string_view name, float v) { put(floats_, name, v); }
  void SetBool(std::string_view name, bool v) { put(bools_, name, v); }
  void SetTrigger(std::string_view name) { put(triggers_, name, true); }
  void ResetTrigger(std::string_view name) { put(triggers_, name, false); }

  int GetInteger(std::string_view name) const { return get(ints_, name, 0); }
  float GetFloat(std::string_view name) const { return get(floats_, name, 0.0f); }
  bool GetBool(std::string_view name) const { return get(bools_, name, false); }
  bool triggerSet(std::string_view name) const { return get(triggers_, name, false); }
  // Consumes a set trigger (for the controller's transitions); true when it was set.
  bool consumeTrigger(std::string_view name);

  void Update() override;

  // Layer 0 is the only layer; other layers read as the same.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentStateName() const;
  // Jumps to a state at once, without a cross-fade. False for a state the controller lacks.
  bool Play(std::string_view state, float normalizedTime = 0);
  // The state being faded out and how far the fade has come (1 = done, no previous state).
  AnimatorStateInfo previousStateInfo() const;
  float fadeWeight() const;

  // Advances the state machine by dt seconds of game time (Update does this every frame).
  void advance(float dt);
  // Uses this controller instead of loading the named asset (tests, tools).
  void setController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* loadedController();

 private:
  template <class M, class V>
  static V get(const M& m, std::string_view k, V def) {
    auto it = m.find(k);
    return it == m.end() ? def : it->second;
  }
  bool conditionsHold(int transition) const;
  void enter(int state, float fadeDuration);
  AnimatorStateInfo infoOf(int state, float time) const;

  // Agents set their parameters every frame: look names up without making a string each time.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using Params = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
  template <class V>
  static void put(Params<V>& m, std::string_view k, V v) {
    if (auto it = m.find(k); it != m.end()) {
      it->second = v;
    } else {
      m.emplace(std::string(k), v);
    }
  }
  Params<int> ints_;
  Params<float> floats_;
  Params<bool> bools_;
  Params<bool> triggers_;

  std::shared_ptr<const AnimatorController> controller_;
  bool controllerLooked_ = false;
  int state_ = -1;
  float stateTime_ = 0;  // seconds in the current state (scaled by the state's speed)
  int previous_ = -1;
  float previousTime_ = 0;
  float fade_ = 0, fadeDuration_ = 0;
};

}  // namespace ql

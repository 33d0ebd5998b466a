#pragma once
// An animator's parameters as the game sets them: integers, floats, booleans and triggers. A
// trigger stays set until a transition of the controller consumes it (or ResetTrigger).
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Component.h"

namespace ql {

class Animator : public Component {
 public:
  std::string controller;  // name of the controller asset this animator plays
  float speed = 1.0f;

  void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
  void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
  void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }

  int GetInteger(std::string_view name) const { return get(ints_, name, 0); }
  float GetFloat(std::string_view name) const { return get(floats_, name, 0.0f); }
  bool GetBool(std::string_view name) const { return get(bools_, name, false); }
  bool triggerSet(std::string_view name) const { return get(triggers_, name, false); }
  // Consumes a set trigger (for the controller's transitions); true when it was set.
  bool consumeTrigger(std::string_view name);

 private:
  template <class M, class V>
  static V get(const M& m, std::string_view k, V def) {
    auto it = m.find(std::string(k));
    return it == m.end() ? def : it->second;
  }
  std::unordered_map<std::string, int> ints_;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, bool> triggers_;
};

}  // namespace ql

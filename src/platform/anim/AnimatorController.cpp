/*
 * Turns JSON text into an AnimatorController whose state references are already resolved to
 * indices. parse reads the text and lets build fill a fresh controller. build goes through
 * parameters, states, default state and transitions in that order, because conditions take their
 * kind from the parameters and transitions look up states by name. The first error ends the work
 * through fail, and parse then returns null, so a half-filled controller never reaches the caller.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace ql {

// Returns the first match in a linear scan. build refuses duplicate names, so in a parsed
// controller the match is unique.
int AnimatorController::stateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

namespace {
using json = nlohmann::json;

// Always returns false, so build can report and leave in one statement. A null error pointer just
// drops the message.
bool fail(std::string* error, std::string_view label, const std::string& why) {
  if (error) *error = std::string(label) + ": " + why;
  return false;
}

// An unknown word leaves k unset, so the caller may read it only after a true result.
bool parseKind(const std::string& s, AnimParamKind& k) {
  if (s == "int")
    k = AnimParamKind::Int;
  else if (s == "float")
    k = AnimParamKind::Float;
  else if (s == "bool")
    k = AnimParamKind::Bool;
  else if (s == "trigger")
    k = AnimParamKind::Trigger;
  else
    return false;
  return true;
}

bool parseMode(const std::string& s, AnimConditionMode& m) {
  static const std::map<std::string, AnimConditionMode> modes{
      {"if", AnimConditionMode::If},           {"ifNot", AnimConditionMode::IfNot},
      {"equals", AnimConditionMode::Equals},   {"notEqual", AnimConditionMode::NotEqual},
      {"greater", AnimConditionMode::Greater}, {"less", AnimConditionMode::Less}};
  auto it = modes.find(s);
  if (it == modes.end()) return false;
  m = it->second;
  return true;
}

bool build(const json& j, AnimatorController& c, std::string_view label, std::string* error) {
  if (!j.is_object()) return fail(error, label, "the controller must be a JSON object");
  std::map<std::string, AnimParamKind> params;
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return fail(error, label, "\"parameters\" must be an object");
    for (auto& [k, v] : j["parameters"].items()) {
      AnimParamKind kind;
      if (!v.is_string() || !parseKind(v.get<std::string>(), kind))
        return fail(error, label, "parameter \"" + k + "\" must be int, float, bool or trigger");
      params[k] = kind;
    }
  }
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    return fail(error, label, "\"states\" must be a non-empty array");
  for (auto& s : j["states"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
      return fail(error, label, "every state needs a \"name\"");
    AnimState st;
    st.name = s["name"].get<std::string>();
    st.pose = s.value("pose", std::string("idle"));
    st.length = s.value("length", 1.0f);
    st.loop = s.value("loop", true);
    st.speed = s.value("speed", 1.0f);
    // Written as a negation so that NaN fails too. The length must not be zero because the
    // animator divides state time by it.
    if (!(st.length > 0) || !std::isfinite(st.length) || !std::isfinite(st.speed))
      return fail(error, label, "state \"" + st.name + "\" needs a positive finite length and speed");
    // Checked before the push, so a state is compared with the earlier ones and not with itself.
    if (c.stateIndex(st.name) >= 0) return fail(error, label, "state \"" + st.name + "\" is declared twice");
    c.states.push_back(st);
  }
  c.defaultState = 0;
  if (j.contains("defaultState")) {
    // A value that is not a string becomes -1 and ends in the same error as an unknown name.
    int d = j["defaultState"].is_string() ? c.stateIndex(j["defaultState"].get<std::string>()) : -1;
    if (d < 0) return fail(error, label, "\"defaultState\" names no state");
    c.defaultState = d;
  }
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) return fail(error, label, "\"transitions\" must be an array");
    int n = 0;
    for (auto& t : j["transitions"]) {
      // Counted from 0, so the third entry is reported as "transition 2".
      const std::string where = "transition " + std::to_string(n++);
      if (!t.is_object()) return fail(error, label, where + " must be an object");
      AnimTransition tr;
      auto stateOf = [&](const json& v, int& out) {
        out = v.is_string() ? c.stateIndex(v.get<std::string>()) : -1;
        return out >= 0;
      };
      if (!t.contains("to") || !stateOf(t["to"], tr.to))
        return fail(error, label, where + ": \"to\" names no state");
      // A missing "from" means "*". That case adds no index, since an empty from list stands for
      // any state. Inside an array "*" has no special meaning and is looked up as a state name.
      const json from = t.value("from", json("*"));
      if (from.is_string() && from.get<std::string>() == "*") {
      } else if (from.is_string() || from.is_array()) {
        // Wrapping a single name in an array lets one loop handle both forms.
        json list = from.is_array() ? from : json::array({from});
        for (auto& f : list) {
          int idx;
          if (!stateOf(f, idx)) return fail(error, label, where + ": \"from\" names no state");
          tr.from.push_back(idx);
        }
      } else {
        return fail(error, label, where + ": \"from\" must be a state name, a list or \"*\"");
      }
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array())
          return fail(error, label, where + ": \"conditions\" must be an array");
        for (auto& cj : t["conditions"]) {
          AnimCondition cond;
          if (!cj.is_object() || !cj.contains("param") || !cj["param"].is_string())
            return fail(error, label, where + ": every condition needs a \"param\"");
          cond.param = cj["param"].get<std::string>();
          if (!parseMode(cj.value("mode", std::string("if")), cond.mode))
            return fail(error, label, where + ": unknown condition mode for \"" + cond.param + "\"");
          if (cj.contains("value")) {
            if (!cj["value"].is_number()) return fail(error, label, where + ": \"value\" must be a number");
            cond.value = cj["value"].get<float>();
          }
          // A declared parameter's kind wins; otherwise the mode decides. An undeclared "Speed"
          // with "greater" becomes Float, with "equals" Int. An undeclared trigger tested with
          // "if" becomes Bool, which still works because the animator accepts a set trigger for
          // Bool conditions.
          auto it = params.find(cond.param);
          if (it != params.end())
            cond.kind = it->second;
          else if (cond.mode == AnimConditionMode::If || cond.mode == AnimConditionMode::IfNot)
            cond.kind = AnimParamKind::Bool;
          else if (cond.mode == AnimConditionMode::Equals || cond.mode == AnimConditionMode::NotEqual)
            cond.kind = AnimParamKind::Int;
          else
            cond.kind = AnimParamKind::Float;
          tr.conditions.push_back(cond);
        }
      }
      // The negative default means no exit time, so the animator skips that check.
      tr.exitTime = t.value("exitTime", -1.0f);
      // A negative duration is raised to 0, which makes the switch immediate.
      tr.duration = std::max(0.0f, t.value("duration", 0.1f));
      c.transitions.push_back(std::move(tr));
    }
  }
  return true;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view text,
                                                                    std::string_view label,
                                                                    std::string* error) {
  // The false argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    fail(error, label, "not valid JSON");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = std::string(label);
  // value() throws when a key is present with an incompatible type, such as a string for "length".
  // Catching it here gives the caller the same null and message as the explicit checks.
  try {
    if (!build(j, *c, label, error)) return nullptr;
  } catch (const json::exception& e) {  // a value of the wrong type deep inside
    fail(error, label, e.what());
    return nullptr;
  }
  return c;
}

}  // namespace ql

#pragma once
// An animator controller asset (assets/anim/<Name>.json): states, each with the procedural pose it
// shows and its length, and transitions between them on parameter conditions.
//
// {"parameters": {"AnimState": "int", "IsDead": "bool", "Speed": "float", "Attack": "trigger"},
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "pose": "idle", "length": 1.5, "loop": true, "speed": 1}],
//  "transitions": [{"from": "*" | "Idle" | ["Idle", "Walk"], "to": "Dead",
//                   "conditions": [{"param": "IsDead", "mode": "if"}], "exitTime": 0.9,
//                   "duration": 0.15}]}
// Modes: "if", "ifNot" (bool or trigger), "equals", "notEqual", "greater", "less" (with "value").
// Transitions are tried in file order, those of the current state's own list and "*" alike; a
// transition never leads from a state to itself.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

enum class AnimParamKind { Int, Float, Bool, Trigger };
enum class AnimConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimCondition {
  std::string param;
  AnimParamKind kind = AnimParamKind::Bool;
  AnimConditionMode mode = AnimConditionMode::If;
  float value = 0;
};

struct AnimState {
  std::string name;
  std::string pose;     // a pose of the pose library ("idle", "walk", ...)
  float length = 1.0f;  // seconds of one cycle at speed 1 [Limit: > 0]
  bool loop = true;
  float speed = 1.0f;
};

struct AnimTransition {
  std::vector<int> from;  // state indices; empty = from any state
  int to = 0;
  std::vector<AnimCondition> conditions;
  float exitTime = -1;    // normalized time the source state must have reached; < 0 = none
  float duration = 0.1f;  // cross-fade, seconds
};

struct AnimatorController {
  std::string name;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int defaultState = 0;

  int stateIndex(std::string_view stateName) const;  // -1 when missing
  // Reads the JSON text; null and `error` set (one line naming the place) when it is not valid.
  static std::shared_ptr<const AnimatorController> parse(std::string_view json, std::string_view label,
                                                         std::string* error);
};

}  // namespace ql

/*
 * Plays a controller's states frame by frame. Update hands the frame time to advance, which
 * fetches the controller on first use, enters the default state, moves the clocks and then takes
 * at most one transition. state_ and previous_ are indices into the controller's states, with -1
 * for none. Transitions and Play both switch through enter, which keeps indices, clocks and fade
 * in step.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

bool Animator::consumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

// The indices belong to the old controller's list, so both go back to -1 and the next advance
// enters the new default state. Setting the flag keeps the named asset from replacing this
// controller.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  controllerLooked_ = true;
  state_ = -1;
  previous_ = -1;
}

const AnimatorController* Animator::loadedController() {
  if (!controllerLooked_) {
    // Set before the lookup, so a name that yields no controller is not looked up again every
    // frame.
    controllerLooked_ = true;
    if (!controller.empty()) controller_ = AnimatorControllerLibrary::of(engine()).get(controller);
  }
  return controller_.get();
}

void Animator::Update() { advance(time().deltaTime); }

bool Animator::conditionsHold(int ti) const {
  const AnimTransition& t = controller_->transitions[static_cast<size_t>(ti)];
  if (t.exitTime >= 0 && state_ >= 0) {
    const AnimState& s = controller_->states[static_cast<size_t>(state_)];
    // With length 2 and exitTime 0.9 the transition is held back until 1.8 seconds of state time.
    if (stateTime_ / s.length < t.exitTime) return false;
  }
  for (const AnimCondition& c : t.conditions) {
    float v = 0;
    switch (c.kind) {
      case AnimParamKind::Trigger:
        v = triggerSet(c.param) ? 1.0f : 0.0f;
        break;
      case AnimParamKind::Bool:
        // A set trigger of the same name also counts as true here.
        v = (GetBool(c.param) || triggerSet(c.param)) ? 1.0f : 0.0f;
        break;
      case AnimParamKind::Int:
        v = static_cast<float>(GetInteger(c.param));
        break;
      case AnimParamKind::Float:
        v = GetFloat(c.param);
        break;
    }
    bool ok = false;
    switch (c.mode) {
      case AnimConditionMode::If:
        ok = v != 0;
        break;
      case AnimConditionMode::IfNot:
        ok = v == 0;
        break;
      case AnimConditionMode::Equals:
        ok = v == c.value;
        break;
      case AnimConditionMode::NotEqual:
        ok = v != c.value;
        break;
      case AnimConditionMode::Greater:
        ok = v > c.value;
        break;
      case AnimConditionMode::Less:
        ok = v < c.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// The state being left becomes the fade source with its clock. Without a source or a positive
// duration the weight starts at 1, so no fade runs.
void Animator::enter(int state, float fadeDuration) {
  previous_ = state_;
  previousTime_ = stateTime_;
  state_ = state;
  stateTime_ = 0;
  fadeDuration_ = fadeDuration;
  fade_ = fadeDuration > 0 && previous_ >= 0 ? 0.0f : 1.0f;
}

void Animator::advance(float dt) {
  if (!loadedController() || controller_->states.empty()) return;
  if (state_ < 0) enter(controller_->defaultState, 0);
  // The negated comparison catches NaN as well as negative steps.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  const float step = dt * speed;
  stateTime_ += step * controller_->states[static_cast<size_t>(state_)].speed;
  if (previous_ >= 0) previousTime_ += step * controller_->states[static_cast<size_t>(previous_)].speed;
  // The fade uses dt without the speed factors: at duration 0.2, a dt of 0.05 adds 0.25.
  if (fade_ < 1) fade_ = fadeDuration_ > 0 ? std::min(1.0f, fade_ + dt / fadeDuration_) : 1.0f;
  if (dt <= 0) return;  // a paused game changes no state
  // One transition per frame, the first whose conditions hold.
  for (size_t i = 0; i < controller_->transitions.size(); ++i) {
    const AnimTransition& t = controller_->transitions[i];
    if (t.to == state_) continue;
    if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), state_) == t.from.end()) continue;
    if (!conditionsHold(static_cast<int>(i))) continue;
    // Triggers are consumed only once the whole transition is chosen; one that fails on another
    // condition leaves them set.
    for (const AnimCondition& c : t.conditions)
      if (c.kind == AnimParamKind::Trigger || (c.kind == AnimParamKind::Bool && triggerSet(c.param)))
        consumeTrigger(c.param);
    enter(t.to, t.duration);
    break;
  }
}

bool Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!loadedController()) return false;
  int s = controller_->stateIndex(stateName);
  if (s < 0) return false;
  enter(s, 0);
  // enter has just zeroed the clock, so the start offset must be set after it.
  stateTime_ = normalizedTime * controller_->states[static_cast<size_t>(s)].length;
  return true;
}

// The time is not wrapped: 3 seconds in a state of length 2 gives 1.5. An index outside the list
// yields the default info with an empty name.
AnimatorStateInfo Animator::infoOf(int state, float t) const {
  AnimatorStateInfo i;
  if (!controller_ || state < 0 || static_cast<size_t>(state) >= controller_->states.size()) return i;
  const AnimState& s = controller_->states[static_cast<size_t>(state)];
  i.name = s.name;
  i.pose = s.pose;
  i.length = s.length;
  i.loop = s.loop;
  i.normalizedTime = t / s.length;
  return i;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return infoOf(state_, stateTime_); }

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!controller_ || state_ < 0) return none;
  return controller_->states[static_cast<size_t>(state_)].name;
}

AnimatorStateInfo Animator::previousStateInfo() const {
  return fade_ < 1 ? infoOf(previous_, previousTime_) : AnimatorStateInfo{};
}

float Animator::fadeWeight() const { return fade_; }

QL_REFLECT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
}

}  // namespace ql

/*
 * Slides the strip of cells once per "StartSpin" trigger and then fires the end event. Update is a
 * two-state machine: idle until the trigger arrives, then advancing progress_ from 0 to 1.
 */
#include "game/rewards/SpinReelMotion.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ql {

namespace {
constexpr int kWindowCells = 3;
// Cubic ease-out: halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the travel.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }
}  // namespace

void SpinReelMotion::Awake() {
  animator_ = Ref<Animator>(getComponent<Animator>());
  if (RectTransform* s = strip.get()) rest_ = s->anchoredPosition;
}

int SpinReelMotion::cellCount() const {
  RectTransform* s = strip.get();
  return s ? static_cast<int>(s->gameObject().getComponentsInChildren<Image>().size()) : 0;
}

void SpinReelMotion::Update() {
  Animator* a = animator_.get();
  if (!spinning_) {
    // The trigger is consumed only while idle, so it cannot restart a running spin.
    if (!a || !a->consumeTrigger("StartSpin")) return;
    spinning_ = true;
    progress_ = 0.0f;
  }
  float dt = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
  // A duration of zero or less finishes the spin in this same frame.
  progress_ = duration > 0.0f ? std::min(1.0f, progress_ + dt / duration) : 1.0f;
  if (RectTransform* s = strip.get()) {
    // With 30 cells of 360 the strip travels 27 * 360 = 9720; three cells or fewer do not move.
    float travel = static_cast<float>(std::max(0, cellCount() - kWindowCells)) * cellWidth;
    s->anchoredPosition = {rest_.x - easeOut(progress_) * travel, rest_.y};
  }
  if (progress_ < 1.0f) return;
  spinning_ = false;
  // Copy: the end event replaces this reel.
  std::vector<CallBinding> calls = onSpinEnd;
  for (auto& b : calls) invokeBinding(b, &log());
}

QL_REFLECT(SpinReelMotion) {
  t.field("strip", &SpinReelMotion::strip);
  t.field("cellWidth", &SpinReelMotion::cellWidth);
  t.field("duration", &SpinReelMotion::duration);
  t.field("unscaledTime", &SpinReelMotion::unscaledTime);
  t.field("onSpinEnd", &SpinReelMotion::onSpinEnd);
}

}  // namespace ql

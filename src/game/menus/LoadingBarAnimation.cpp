/*
 * Adds each frame's share of the slider's range while the animator's boolean is set.
 */
#include "game/menus/LoadingBarAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"

namespace ql {

void LoadingBarAnimation::Update() {
  auto* anim = getComponent<Animator>();
  auto* slider = getComponent<Slider>();
  if (!anim || !slider || !anim->GetBool(parameter)) return;
  const float span = slider->maxValue - slider->minValue;
  // Negated so that a NaN duration also takes this branch.
  if (!(duration > 0.0f)) {
    slider->setValue(slider->maxValue);
    return;
  }
  // Range 1, duration 2.5 and a frame of 0.05 seconds give a step of 0.02.
  slider->setValue(slider->value() + span * time().unscaledDeltaTime / duration);
}

QL_REFLECT(LoadingBarAnimation) {
  t.field("parameter", &LoadingBarAnimation::parameter);
  t.field("duration", &LoadingBarAnimation::duration);
}

}  // namespace ql

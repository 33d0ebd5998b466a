/*
 * Fades a widget in one of two ways, picked each frame by whether parameter is empty: following an
 * animator's boolean, or playing a timed sequence once. OnEnable must run first, as it resets the
 * clock and records the height that apply adds the lift to.
 */
#include "platform/ui/WidgetAnimation.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace ql {

void WidgetAnimation::OnEnable() {
  age_ = 0.0f;
  done_ = false;
  if (auto* rt = getComponent<RectTransform>()) baseY_ = rt->anchoredPosition.y;
  apply(0.0f, 0.0f);
}

void WidgetAnimation::apply(float a, float lift) {
  alpha_ = a;
  if (auto* g = getComponent<CanvasGroup>()) g->alpha = a;
  // With no rise the y position is left untouched, so other code may move the widget.
  if (auto* rt = getComponent<RectTransform>(); rt && rise != 0.0f) rt->anchoredPosition.y = baseY_ + lift;
}

void WidgetAnimation::Update() {
  const float dt = time().deltaTime;
  if (!parameter.empty()) {
    Animator* anim = getComponent<Animator>();
    bool on = anim && anim->GetBool(parameter);
    float target = on ? 1.0f : 0.0f;
    float step = dt / std::max(0.01f, on ? fadeIn : fadeOut);
    // The clamp stops the fade exactly at its target, and a change of the boolean midway turns it
    // round from the current alpha.
    float a = alpha_ + std::clamp(target - alpha_, -step, step);
    age_ += dt;
    // A banner that pulses between full and 55 % while it is up.
    float shown = on && pulse ? a * (0.775f + 0.225f * std::cos(age_ * 6.0f)) : a;
    // Stores the value without the pulse, which would otherwise feed back into the next step.
    alpha_ = a;
    if (auto* g = getComponent<CanvasGroup>()) g->alpha = shown;
    return;
  }
  if (done_) return;
  age_ += dt;
  const float life = fadeIn + hold + fadeOut;
  float a = 1.0f;
  if (age_ < fadeIn)
    a = age_ / std::max(0.001f, fadeIn);
  else if (age_ > fadeIn + hold)
    a = 1.0f - (age_ - fadeIn - hold) / std::max(0.001f, fadeOut);
  // With the default times life is 1.5 s; at 1.275 s alpha is 1 - 0.225 / 0.45 = 0.5 and the lift
  // is 60 * 0.85 = 51.
  apply(std::clamp(a, 0.0f, 1.0f), rise * std::min(1.0f, age_ / std::max(0.001f, life)));
  if (age_ >= life) {
    done_ = true;
    if (destroyWhenDone) engine().destroy(gameObject());
  }
}

QL_REFLECT(WidgetAnimation) {
  t.field("parameter", &WidgetAnimation::parameter);
  t.field("pulse", &WidgetAnimation::pulse);
  t.field("fadeIn", &WidgetAnimation::fadeIn);
  t.field("hold", &WidgetAnimation::hold);
  t.field("fadeOut", &WidgetAnimation::fadeOut);
  t.field("rise", &WidgetAnimation::rise);
  t.field("destroyWhenDone", &WidgetAnimation::destroyWhenDone);
}

}  // namespace ql

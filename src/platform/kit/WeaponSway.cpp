#include "platform/kit/WeaponSway.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"

namespace ql {

void WeaponSway::Start() {
  rest_ = transform().localPosition;
  if (!input)
    if (PlayerVitals* v = PlayerVitals::instance.get()) input = v->getComponent<InputState>();
}

void WeaponSway::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  InputState* in = input.get();
  const float k = clamp01(swaySmooth * dt);
  localSide = lerpf(localSide, in ? clampf(-in->lookX * swayAmount, -maxSway, maxSway) : 0.0f, k);
  localRaise = lerpf(localRaise, in ? clampf(-in->lookY * swayAmount, -maxSway, maxSway) : 0.0f, k);
  transform().localPosition = rest_ + Vec3{localSide, localRaise, 0};
}

QL_REFLECT(WeaponSway) {
  t.field("input", &WeaponSway::input);
  t.field("swayAmount", &WeaponSway::swayAmount);
  t.field("maxSway", &WeaponSway::maxSway);
  t.field("swaySmooth", &WeaponSway::swaySmooth);
}

}  // namespace ql

#include "platform/kit/WeaponSway.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"

namespace ql {

void WeaponSway::Start() {
  rest_ = transform().localPosition;
  restRotation_ = transform().localRotation;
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
  followShots(dt);
  transform().localPosition = rest_ + Vec3{localSide, localRaise + 0.2f * kickBack * kick, -kickBack * kick};
  transform().localRotation = restRotation_ * Quat::euler(-kickPitch * kick, 0, 0);
}

void WeaponSway::followShots(float dt) {
  kick = std::max(0.0f, kick - kickReturn * dt);
  const WeaponSet* set = getComponent<WeaponSet>();
  const WeaponUnit* w = set ? set->CurrentWeaponBehaviorComponent.get() : nullptr;
  if (!w || w->shootStartTime == lastShot_) return;
  // A newer shot kicks; a weapon drawn with an older one does not.
  if (w->shootStartTime > lastShot_) kick = 1;
  lastShot_ = w->shootStartTime;
}

QL_REFLECT(WeaponSway) {
  t.field("input", &WeaponSway::input);
  t.field("swayAmount", &WeaponSway::swayAmount);
  t.field("maxSway", &WeaponSway::maxSway);
  t.field("swaySmooth", &WeaponSway::swaySmooth);
  t.field("kickBack", &WeaponSway::kickBack);
  t.field("kickPitch", &WeaponSway::kickPitch);
  t.field("kickReturn", &WeaponSway::kickReturn);
}

}  // namespace ql

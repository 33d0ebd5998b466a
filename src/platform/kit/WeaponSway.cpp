/*
 * Moves the object it sits on around a rest pose taken at the start, using the look input and the
 * state of the weapon in hand. Each Update eases the sway, then lets followShots and followReload
 * set the kick, lowering and slap amounts, and finally writes the pose from all of them. Shots and
 * reloads are not announced to it: it notices them by polling the current weapon of the WeaponSet
 * on the same object.
 */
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
  // Every frame's pose is built from this one, so offsets never add up from frame to frame.
  rest_ = transform().localPosition;
  restRotation_ = transform().localRotation;
  if (!input)
    if (PlayerVitals* v = PlayerVitals::instance.get()) input = v->getComponent<InputState>();
}

void WeaponSway::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  InputState* in = input.get();
  // At 60 frames a second 6 * 1/60 closes a tenth of the gap; the clamp keeps a long frame from
  // overshooting the target.
  const float k = clamp01(swaySmooth * dt);
  // The minus sign makes the gun trail the look. An input of 5 gives -0.1, held to -0.06; without
  // input the target is 0.
  localSide = lerpf(localSide, in ? clampf(-in->lookX * swayAmount, -maxSway, maxSway) : 0.0f, k);
  localRaise = lerpf(localRaise, in ? clampf(-in->lookY * swayAmount, -maxSway, maxSway) : 0.0f, k);
  followShots(dt);
  followReload(dt);
  // The slap lifts the lowered gun for a moment: at its peak the drop is 0.12 - 0.015 = 0.105 m.
  const float drop = reloadDrop * reload - 0.015f * slap_;
  transform().localPosition =
      rest_ + Vec3{localSide, localRaise + 0.2f * kickBack * kick - drop, -kickBack * kick};
  transform().localRotation =
      restRotation_ * Quat::euler(-kickPitch * kick - reloadPitch * reload, 0, reloadRoll * reload);
}

float WeaponSway::reloadShape(float p) {
  // Down over the first fifth, held, up again over the last quarter; smooth at both ends.
  auto ease = [](float t) { return t * t * (3 - 2 * t); };
  // Halfway down, at p = 0.1, ease(0.5) gives 0.5; on the way up p = 0.875 gives the same.
  if (p < 0.2f) return ease(p / 0.2f);
  if (p > 0.75f) return ease(clamp01((1 - p) / 0.25f));
  return 1;
}

float WeaponSway::slapShape(float p) {
  // A parabola centred on 0.55 and zero outside 0.49 to 0.61; p = 0.58 gives d = 0.5 and a slap of
  // 0.75.
  const float d = (p - 0.55f) / 0.06f;
  return d > -1 && d < 1 ? 1 - d * d : 0;
}

void WeaponSway::followReload(float dt) {
  const WeaponSet* set = getComponent<WeaponSet>();
  const WeaponUnit* w = set ? set->CurrentWeaponBehaviorComponent.get() : nullptr;
  if (w && w->reloading) {
    // The weapon shows only a flag, so the start is stamped on the first frame that sees it; -1
    // means no reload is being followed.
    if (reloadStart_ < 0) reloadStart_ = time().time;
    // The lower bound on reloadTime keeps a zero setting from dividing by zero.
    const float p = clamp01(static_cast<float>(time().time - reloadStart_) / std::max(w->reloadTime, 0.05f));
    reload = reloadShape(p);
    slap_ = slapShape(p);
    return;
  }
  // Ended or cut short (a weapon change): back up quickly from wherever it was.
  reloadStart_ = -1;
  slap_ = 0;
  reload = std::max(0.0f, reload - 6.0f * dt);
}

void WeaponSway::followShots(float dt) {
  // Decay comes before the check for a new shot, so the frame that sees a shot shows the full
  // kick.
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
  t.field("reloadDrop", &WeaponSway::reloadDrop);
  t.field("reloadRoll", &WeaponSway::reloadRoll);
  t.field("reloadPitch", &WeaponSway::reloadPitch);
}

}  // namespace ql

/*
 * Each frame turns the look and zoom input into two results: the zoomed flag on the PlayerVitals
 * of the same object, and the smoothed side and raise offsets. A frame with no elapsed time
 * changes neither.
 */
#include "platform/kit/AimSights.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"

namespace ql {

void AimSights::Awake() {
  if (!input) input = getComponent<InputState>();
}

void AimSights::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  InputState* in = input.get();
  PlayerVitals* v = getComponent<PlayerVitals>();
  if (v) {
    // Stays false without a weapon set or a current weapon, so zoom drops at once during a switch
    // or with a grenade in hand.
    bool ready = false;
    if (WeaponSet* ws = WeaponSet::instance.get())
      if (WeaponUnit* w = ws->CurrentWeaponBehaviorComponent.get())
        ready = !ws->switching && !w->isgrenade && w->canZoom;
    v->zoomed = in && in->zoomHold && ready && !v->dead;
  }
  // Fraction of the remaining gap closed this frame: 8 * 0.016 s gives about 0.13. The clamp keeps
  // a long frame from overshooting the target.
  const float k = clamp01(lagSmooth * dt);
  side = lerpf(side, in ? clampf(-in->lookX, -1, 1) : 0.0f, k);
  raise = lerpf(raise, in ? clampf(-in->lookY, -1, 1) : 0.0f, k);
}

QL_REFLECT(AimSights) {
  t.field("input", &AimSights::input);
  t.field("camPositionBobAmt", &AimSights::camPositionBobAmt);
  t.field("camAngleBobAmt", &AimSights::camAngleBobAmt);
  t.field("rollReturnSpeed", &AimSights::rollReturnSpeed);
  t.field("rollReturnSpeedSwim", &AimSights::rollReturnSpeedSwim);
  t.field("sprintStrafeRoll", &AimSights::sprintStrafeRoll);
  t.field("walkStrafeRoll", &AimSights::walkStrafeRoll);
  t.field("btLookRoll", &AimSights::btLookRoll);
  t.field("swimLookRoll", &AimSights::swimLookRoll);
  t.field("lookRoll", &AimSights::lookRoll);
  t.field("zoomFov", &AimSights::zoomFov);
  t.field("normalFov", &AimSights::normalFov);
  t.field("lagSmooth", &AimSights::lagSmooth);
}

}  // namespace ql

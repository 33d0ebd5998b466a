/*
 * Builds the camera offsets anew each frame from a library pose scaled by the bob weight, then
 * adds the shake and derives the weapon offsets from the sum. Only the phase, weight, shake
 * strength and shake clock carry over between frames. blastAt raises the shake strength from
 * outside, and Update fades it and turns it into motion.
 */
#include "platform/kit/CameraAnimRig.h"

#include <cmath>

#include "platform/anim/PoseLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"

namespace ql {

void CameraAnimRig::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  if (!walker)
    if (PlayerVitals* v = PlayerVitals::instance.get()) walker = v->getComponent<PlayerWalker>();
  PlayerWalker* w = walker.get();
  const bool stepping = w && w->moving && w->grounded;
  const bool sprint = w && w->sprintActive;
  const bool allowed = engine().prefs().getInt(kPrefKey, 1) != 0;
  // The weight fades while the phase below simply stops, so on halting the bob shrinks from its
  // current pose instead of snapping to rest. At the default speed a full fade takes 1/6 s.
  bobWeight = moveTowards(bobWeight, stepping && allowed ? 1.0f : 0.0f, fadeSpeed * dt);
  if (stepping) bobPhase = repeatf(bobPhase + (sprint ? sprintBobRate : walkBobRate) * dt, 1.0f);
  const RigPose p = PoseLibrary::evaluate(sprint ? "camera_run" : "camera", bobPhase);
  camPosAnim = p.camPos * (bobAmount * bobWeight);
  camAngleAnim = p.camAngles * (angleAmount * bobWeight);
  if (!allowed) shake = 0;
  shake = std::max(0.0f, shake - shakeFade * dt);
  if (shake > 0) {
    // Strength squared, so a faint shake stays faint; three unrelated waves so it never settles
    // into a visible rhythm.
    shakeTime_ += dt;
    // Squaring takes a strength of 0.5 down to 0.25 of the full sway.
    const float k = shake * shake, t = shakeTime_ * 2.0f * kPi;
    const Vec3 wave{std::sin(t * 7.3f) + 0.5f * std::sin(t * 13.1f), std::sin(t * 9.7f + 1.3f),
                    std::sin(t * 5.9f + 2.1f)};
    camPosAnim += wave * (shakeAmount * k);
    camAngleAnim += Vec3{wave.y, wave.x, wave.z * 0.5f} * (shakeAngle * k);
  }
  // Taken after the shake is added, so the weapon moves with both bob and shake.
  weapPosAnim = camPosAnim * 0.5f;
  weapAngleAnim = camAngleAnim * 1.5f;
}

void CameraAnimRig::blastAt(Engine& engine, Vec3 centre, float radius) {
  if (!(radius > 0)) return;
  for (CameraAnimRig* r : engine.findObjectsOfType<CameraAnimRig>()) {
    // With radius 6 and the default shakeReach the reach is 15 m, so a rig 6 m away gets 1 - 6/15
    // = 0.6. The lower bound avoids dividing by zero. The stronger of the old and new strength
    // wins, so blasts do not add up.
    const float reach = radius * std::max(r->shakeReach, 1e-3f);
    const float near = 1.0f - distance(r->transform().position(), centre) / reach;
    if (near > 0 && engine.prefs().getInt(kPrefKey, 1) != 0)
      r->shake = std::min(1.0f, std::max(r->shake, near));
  }
}

QL_REFLECT(CameraAnimRig) {
  t.field("walker", &CameraAnimRig::walker);
  t.field("walkBobRate", &CameraAnimRig::walkBobRate);
  t.field("sprintBobRate", &CameraAnimRig::sprintBobRate);
  t.field("bobAmount", &CameraAnimRig::bobAmount);
  t.field("shakeAmount", &CameraAnimRig::shakeAmount);
  t.field("shakeAngle", &CameraAnimRig::shakeAngle);
  t.field("shakeFade", &CameraAnimRig::shakeFade);
  t.field("shakeReach", &CameraAnimRig::shakeReach);
  t.field("angleAmount", &CameraAnimRig::angleAmount);
  t.field("fadeSpeed", &CameraAnimRig::fadeSpeed);
}

}  // namespace ql

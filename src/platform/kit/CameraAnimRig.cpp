#include "platform/kit/CameraAnimRig.h"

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
  bobWeight = moveTowards(bobWeight, stepping ? 1.0f : 0.0f, fadeSpeed * dt);
  if (stepping) bobPhase = repeatf(bobPhase + (sprint ? sprintBobRate : walkBobRate) * dt, 1.0f);
  const RigPose p = PoseLibrary::evaluate(sprint ? "camera_run" : "camera", bobPhase);
  camPosAnim = p.camPos * (bobAmount * bobWeight);
  camAngleAnim = p.camAngles * (angleAmount * bobWeight);
  weapPosAnim = camPosAnim * 0.5f;
  weapAngleAnim = camAngleAnim * 1.5f;
}

QL_REFLECT(CameraAnimRig) {
  t.field("walker", &CameraAnimRig::walker);
  t.field("walkBobRate", &CameraAnimRig::walkBobRate);
  t.field("sprintBobRate", &CameraAnimRig::sprintBobRate);
  t.field("bobAmount", &CameraAnimRig::bobAmount);
  t.field("angleAmount", &CameraAnimRig::angleAmount);
  t.field("fadeSpeed", &CameraAnimRig::fadeSpeed);
}

}  // namespace ql

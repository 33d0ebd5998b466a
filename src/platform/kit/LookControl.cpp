#include "platform/kit/LookControl.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"

namespace ql {

void LookControl::Start() {
  if (!input)
    if (PlayerVitals* v = PlayerVitals::instance.get()) input = v->getComponent<InputState>();
  rotationX = transform().eulerAngles().y;
}

void LookControl::AddRecoil(float pitchDeg, float yawDeg) {
  recoilY += pitchDeg;
  recoilX += yawDeg;
}

void LookControl::Update() {
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  InputState* in = input.get();
  // Motion that is not a number (a bad device, a bad recording) would turn the view into NaN for
  // good; it is ignored, whatever its source.
  const float lookX = in && std::isfinite(in->lookX) ? in->lookX : 0.0f;
  const float lookY = in && std::isfinite(in->lookY) ? in->lookY : 0.0f;
  horizontalDelta = std::isfinite(lookX * sensitivityX) ? lookX * sensitivityX : 0.0f;
  rotationX += horizontalDelta;
  const float pitch = rotationY + lookY * sensitivityY;
  if (in && std::isfinite(pitch)) rotationY = clampf(pitch, minimumY, maximumY);
  const float k = clamp01(recoilReturnSpeed * dt);
  recoilX -= recoilX * k;
  recoilY -= recoilY * k;
  xQuat = Quat::angleAxis(rotationX + recoilX, Vec3::up());
  yQuat = Quat::angleAxis(-(rotationY + recoilY), Vec3::right());
  // The body first: the rig is usually its child, and turning the body afterwards would add this
  // frame's yaw to the rig a second time. A third-person camera orbiting an idle player leaves
  // the body facing where it was.
  if (GameObject* p = playerObj.get(); p && !(thirdPerson && tpIdleCamRotate))
    p->transform().setRotation(Quat::angleAxis(rotationX, Vec3::up()));
  if (!thirdPerson) transform().setRotation((originalRotation * xQuat * yQuat).normalized());
}

QL_REFLECT(LookControl) {
  t.field("input", &LookControl::input);
  t.field("playerObj", &LookControl::playerObj);
  t.field("sensitivityX", &LookControl::sensitivityX);
  t.field("sensitivityY", &LookControl::sensitivityY);
  t.field("minimumY", &LookControl::minimumY);
  t.field("maximumY", &LookControl::maximumY);
  t.field("recoilReturnSpeed", &LookControl::recoilReturnSpeed);
}

}  // namespace ql

#pragma once
// Smoothed look rotation of the camera rig from the look axes: yaw (rotationX) and pitch
// (rotationY) in degrees plus the weapon's recoil kick, which springs back. The rig's own
// rotation is set in first person; the player body, when linked, takes the yaw (except while the
// third-person camera orbits an idle player). The look axes arrive already scaled by the stored
// sensitivity and invert setting, which the camera hands to the touch layer when a level starts.
// Non-finite motion is ignored.
#include "platform/core/Component.h"

namespace ql {

class InputState;

class LookControl : public Component {
 public:
  Ref<InputState> input;
  Ref<GameObject> playerObj;                       // turned to the look yaw
  float sensitivityX = 2.0f, sensitivityY = 2.0f;  // degrees per unit of look axis
  float minimumY = -85.0f, maximumY = 85.0f;
  float recoilReturnSpeed = 8.0f;  // per second

  float rotationX = 0, rotationY = 0;
  float recoilX = 0, recoilY = 0;
  float horizontalDelta = 0;
  float playerMovedTime = -16;
  bool thirdPerson = false;
  bool tpIdleCamRotate = false;
  Quat originalRotation{}, xQuat{}, yQuat{};

  void Start() override;
  void Update() override;
  void AddRecoil(float pitchDeg, float yawDeg);
};

}  // namespace ql

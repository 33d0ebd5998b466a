#pragma once
// Aiming down the sights and the settings the camera rig applies for bob and roll. While the aim
// input is held (and a weapon is ready) the player counts as zoomed; `side` and `raise` follow the
// look input for the weapon's lag, and the camera writes the landing dip into `jumpAmt`.
#include "platform/core/Component.h"

namespace ql {

class InputState;

class AimSights : public Component {
 public:
  Ref<InputState> input;
  Vec2 camPositionBobAmt{1.0f, 1.0f};
  Vec3 camAngleBobAmt{1.0f, 1.0f, 1.0f};
  float rollReturnSpeed = 4.0f, rollReturnSpeedSwim = 2.0f;
  float sprintStrafeRoll = 2.0f, walkStrafeRoll = 1.0f;
  float btLookRoll = 0.02f, swimLookRoll = 0.5f, lookRoll = 0.02f;
  float zoomFov = 40.0f, normalFov = 65.0f;
  float side = 0, raise = 0;  // weapon lag from the look input
  float jumpAmt = 0;          // the camera's landing dip, passed to the weapon
  float lagSmooth = 8.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace ql

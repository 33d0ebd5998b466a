#pragma once
// Sways the weapon root against the look input, and kicks it back and up with each shot of the
// weapon in hand (springing back within a tenth of a second); the camera rig switches it off in
// third person and zeroes localRaise and localSide when it comes back.
#include "platform/core/Component.h"

namespace ql {

class InputState;

class WeaponSway : public Component {
 public:
  Ref<InputState> input;
  float swayAmount = 0.02f;  // m per unit of look input
  float maxSway = 0.06f;
  float swaySmooth = 6.0f;
  float localRaise = 0, localSide = 0;
  float kickBack = 0.035f;   // m the gun jumps towards the eye on a shot
  float kickPitch = 5.0f;    // degrees its muzzle tips up
  float kickReturn = 10.0f;  // of a whole kick per second, back to rest
  float kick = 0;            // 1 at a shot, 0 at rest

  void Start() override;
  void Update() override;

 private:
  void followShots(float dt);
  Vec3 rest_{};
  Quat restRotation_{};
  float lastShot_ = -16;
};

}  // namespace ql

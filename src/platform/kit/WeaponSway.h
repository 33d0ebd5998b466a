#pragma once
// Sways the weapon root against the look input; the camera rig switches it off in third person
// and zeroes localRaise and localSide when it comes back.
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

  void Start() override;
  void Update() override;

 private:
  Vec3 rest_{};
};

}  // namespace ql

#pragma once
// A stand-in attacker for trying the damage indicators without a zombie: it keeps facing the
// player and raises its indicator while its forward ray meets the player within range.
#include "platform/core/Component.h"

namespace ql {

class TestIndicatorRegister : public Component {
 public:
  Ref<GameObject> player;  // found as the object tagged "Player" when first enabled
  float alowedRange = 10.0f;
  float targetDistance = 0.0f;  // distance of the last ray hit
  float speed = 0.0f;           // carried for the scene; it stays where it is placed
  float destroyTimer = 15.0f;   // carried for the scene

  static constexpr float kRayLength = 100.0f;

  void OnEnable() override;
  void Update() override;

  // Raises the indicator only while this attacker is off screen.
  void Register();

 private:
  bool enabledOnce_ = false;
};

}  // namespace ql

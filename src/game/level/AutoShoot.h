#pragma once
// Fires the weapon in hand by itself while a living zombie is in the sights: one ray a frame from
// this object along its forward. Only the pistol slot and the four gun slots fire this way; the
// weapon's own cadence decides how often a shot actually goes off.
//
// The level's player carries one that follows the player's choice: the stored "AutoFire" (1 on,
// 0 off) or, without a choice, the device (on where the screen takes fingers, off for mouse and
// controller players). The choice is read every frame, so the settings switch acts at once.
#include <array>

#include "platform/core/Component.h"

namespace ql {

class AutoShoot : public Component {
 public:
  static constexpr float kRange = 100.0f;                       // m
  static constexpr std::array<int, 5> kSlots{2, 4, 6, 17, 18};  // tested in this order
  static constexpr int kPistolSlot = 2;

  bool followSetting = false;  // false: always fires (a scene that wants it whatever the setting)

  // Whether the player wants the gun to fire by itself: the stored choice, else the device's.
  static bool wanted(Engine& engine);

  void Update() override;
};

}  // namespace ql

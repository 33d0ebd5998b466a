#pragma once
// Fires the weapon in hand by itself while a living zombie is in the sights: one ray a frame from
// this object along its forward. Only the pistol slot and the four gun slots fire this way; the
// weapon's own cadence decides how often a shot actually goes off.
#include <array>

#include "platform/core/Component.h"

namespace ql {

class AutoShoot : public Component {
 public:
  static constexpr float kRange = 100.0f;                       // m
  static constexpr std::array<int, 5> kSlots{2, 4, 6, 17, 18};  // tested in this order
  static constexpr int kPistolSlot = 2;

  void Update() override;
};

}  // namespace ql

#pragma once
// Where a hit's blood lands: on the wall behind the body along the shot, and on the floor below
// the wound. Only where something draws (the decal service exists); headless runs cast no rays.
#include "platform/core/Math.h"

namespace ql {

class Engine;

class BloodSplatter {
 public:
  static constexpr float kWallReach = 2.5f;   // m behind the wound along the shot
  static constexpr float kFloorReach = 3.0f;  // m below the wound
  // scale: 1 for a body shot, more for a head or a blast.
  static void fromHit(Engine& engine, Vec3 wound, Vec3 shotDirection, float scale);
};

}  // namespace ql

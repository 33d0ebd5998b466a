#pragma once
// An NPC's attack: one strike per Fire() towards the agent's aim point (lastVisibleTargetPosition),
// a melee blow within reach or a ranged shot, within its own fire rate. Strikes on the player go
// through PlayerVitals.ApplyDamage; strikes on another agent through its damage components.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class NpcGun : public Component {
 public:
  bool melee = true;
  float damage = 10.0f;
  float fireRate = 1.0f;    // s between strikes
  float meleeRange = 2.2f;  // m from the agent to the aim point, on the ground plane
  float range = 60.0f;      // m, ranged shots
  int hitMask = -1;
  std::string attackSound;
  float lastFireTime = -16;
  int strikes = 0;  // strikes made (hit or miss)

  void Fire();
};

}  // namespace ql

#pragma once
// A body part that forwards hits to its agent's BodyDamage: the player's hits multiplied by the
// zone's multiplier, everyone else's unchanged. A zone with a headShot sound is a head: a killing
// shot by the player from closer than 15 m, not by an explosion, is a head shot, once per zone.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class BodyDamage;
class NpcAgent;
class Rigidbody;

class HitZone : public Component {
 public:
  static constexpr float kHeadshotRange = 15.0f;

  Ref<NpcAgent> AIComponent;  // the agent above this part when unset
  float damageMultiplier = 1.0f;
  float damageForce = 2.75f;
  std::string headShot;  // sound clip; set only on a head
  bool headShotState = false;
  Ref<Rigidbody> hitBody;  // this part's body when unset

  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                   bool isExplosion);
  NpcAgent* agent();
  // The agent's BodyDamage, which takes this zone's hits; nullptr without one.
  BodyDamage* body();
  bool isHead() const { return !headShot.empty(); }
};

}  // namespace ql

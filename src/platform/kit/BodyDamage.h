#pragma once
// An NPC's hit points and death. ApplyDamage runs in a fixed order (see DamageHooks for where the
// level's additions attach): the hook, a dead body ignores the rest, the agent's reaction to
// being hurt, the hit-point update, and on the killing hit the hook and the kit's death: the
// plain path for a body without a ragdoll, else the ragdoll path. The ragdoll's bodies stay
// kinematic (ragdollActive is never set by the kit), so the animator's death state shows it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class NavMeshAgent;
class NpcAgent;
class Rigidbody;

class BodyDamage : public Component {
 public:
  float hitPoints = 100.0f;
  float initialHitPoints = 0;          // taken from hitPoints when it wakes if left at 0
  std::vector<Ref<Rigidbody>> bodies;  // the ragdoll's parts
  bool ragdollActive = false;
  std::vector<CallBinding> onDie;
  Ref<NpcAgent> AIComponent;  // the agent on this object when unset
  // Set by the level's hooks: the hit reaction and the navigation agent they pause.
  bool Applaydamage = false;
  Ref<NavMeshAgent> agent;

  std::string dieSound = "zombie_death_1";
  float backstabMultiplier = 32.0f;
  float backstabRange = 2.5f;  // m between the attacker and the body
  float slowMoChance = 0;      // 0..1 per death or head shot
  float slowMoTimeScale = 0.35f;
  float slowMoDuration = 0.8f;  // real seconds
  bool removeBody = true;
  float bodyRemovalTime = 8.0f;  // s after death

  // What the last hit was.
  Vec3 attackDir{}, attackerPos{};
  bool explosionDamage = false;
  bool dead = false;
  float deathTime = -16;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, GameObject* attacker, bool isPlayer,
                   bool isExplosion, Rigidbody* hitBody, float bodyForce);
  void stop_fn();
  // The kit's slow-motion roll for a death or head shot.
  void RollSlowMotion();

 private:
  void reactToAttacker(NpcAgent& a, GameObject* attacker, bool isPlayer);
  void die();
  void switchOffAgent(NpcAgent* a);
  Routine SlowMotion();
};

}  // namespace ql

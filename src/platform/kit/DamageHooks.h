#pragma once
// Where the level's damage additions attach to the kit. The game installs one implementation as
// an engine service (engine.setService<DamageHooks>(...)); without one the kit's own handling runs
// alone. Each method is called at one fixed place of the kit's order, given in its comment.
#include "platform/core/Math.h"

namespace ql {

class BodyDamage;
class HitZone;
class PlayerVitals;

// What one hit by the player did to a body that was alive before it.
struct PlayerHit {
  Vec3 point;              // where it landed (a blast: the body's position)
  bool head = false;       // on a head zone (one with a headshot sound)
  bool killed = false;     // it brought the body to 0
  bool explosion = false;  // the player's grenade rather than a shot
};

class DamageHooks {
 public:
  virtual ~DamageHooks() = default;
  // BodyDamage.ApplyDamage, before anything else, on every call (a dead body too).
  virtual void onHit(BodyDamage&) {}
  // The hit that brought a body to 0: after the hit-point update, before the kit's death.
  virtual void onZombieKilled(BodyDamage&) {}
  // Every frame, before the kit's ragdoll upkeep.
  virtual void beforeUpkeep(BodyDamage&) {}
  // BodyDamage.stop_fn, the handler of that name.
  virtual void onStop(BodyDamage&) {}
  // Ragdoll death path: after leaving the roster and the spawn point, before the agent is switched off.
  virtual void onRagdollDeath(BodyDamage&) {}
  // HitZone: a killing head shot by the player within range, not by an explosion; after the
  // kit's sound, before the zone's headShotState is set (so at most once per zone).
  virtual void onHeadshot(HitZone&) {}
  // A shot or blast of the player hurt a living body: after the kit's damage handling of that
  // hit (so after onZombieKilled and onHeadshot), before the weapon shows its effects.
  virtual void onPlayerHit(BodyDamage&, const PlayerHit&) {}
  // PlayerVitals.ApplyDamage: the hit that left fewer than 1 hit point, before "Die" is sent.
  virtual void onPlayerDeath(PlayerVitals&) {}
};

}  // namespace ql

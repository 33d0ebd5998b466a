#pragma once
// The level's additions to the kit's damage handling: each zombie death reaches the kill tally
// once (with the cash pop-up on the 5th and 25th kill), a killing head shot counts one headshot
// after its kill, a hit stops the zombie for 0.5 s, a zombie at 70 hit points or fewer crawls
// and runs at speed 2, and the player's death fails the level; each hit of the player shows on
// the HUD's hit marker. GameManager installs one as the engine's DamageHooks service when it
// wakes, so every level scene has them.
#include "platform/core/Ref.h"
#include "platform/kit/DamageHooks.h"

namespace ql {

class Animator;
class Engine;
class HitMarker;

class LevelDamageHooks : public DamageHooks {
 public:
  static constexpr float kHitReaction = 0.5f;  // s a hit stops the zombie
  static constexpr float kWoundedHitPoints = 70.0f;
  static constexpr float kWoundedSpeed = 2.0f;  // m/s

  // Installs the hooks unless the engine already has damage hooks (a test's own, or ours).
  static void install(Engine& engine);

  void onHit(BodyDamage& body) override;
  void onZombieKilled(BodyDamage& body) override;
  void beforeUpkeep(BodyDamage& body) override;
  void onStop(BodyDamage& body) override;
  void onRagdollDeath(BodyDamage& body) override;
  void onHeadshot(HitZone& zone) override;
  void onPlayerDeath(PlayerVitals& player) override;
  void onPlayerHit(BodyDamage& body, const PlayerHit& hit) override;

  // The zombie's animator: its agent's, else the first one on or below the body.
  static Animator* animatorOf(BodyDamage& body);

 private:
  // The hooks outlive scenes; the marker of the scene in play is looked up again after a load.
  HitMarker* markerIn(Engine& engine);
  Ref<HitMarker> marker_;
};

}  // namespace ql

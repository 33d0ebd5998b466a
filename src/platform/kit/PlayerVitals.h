#pragma once
// The player's hit points, damage intake and death, and the use action that commands friendly
// agents. Sets the time scale to 1 when it wakes, so every level scene starts running.
#include "platform/core/Component.h"

namespace ql {

class InputState;
class NpcAgent;

class PlayerVitals : public Component {
 public:
  static Ref<PlayerVitals> instance;

  float hitPoints = 200.0f;
  float maximumHitPoints = 200.0f;
  bool showHpUnderZero = false;
  Ref<GameObject> weaponObj;  // the weapon root (holds the WeaponSet)
  Ref<GameObject> cameraObj;  // where the use ray starts; the main camera when unset
  Ref<InputState> input;
  bool zoomed = false;           // aiming down the sights
  bool removePrefabRoot = true;  // the player object stands free at the scene root
  bool invulnerable = false;     // takes no damage (the --god switch)
  bool blockState = false;       // guarding: melee hits are softened
  float blockDamageFactor = 0.25f;
  std::string painSound;           // no clip of our library yet; the flash still shows
  float painSoundInterval = 0.4f;  // s between two pain sounds
  float painFadeAmt = 0;           // 1 on a hit, fading to 0 over painFadeTime (screen flash)
  float painFadeTime = 0.6f;
  float useReach = 2.5f;    // m to a friendly agent that can be ordered
  float useRange = 500.0f;  // m to the ground that followers are sent to
  bool dead = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // One hit. Returns at once while already below 1 hit point, so a death fails the level once.
  void ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack, bool isExplosion = false);
  void HealPlayer(float amount);
  void Die();        // the "Die" message: stops movement and weapons
  void UseAction();  // as the use input does

 private:
  float lastPainTime_ = -16;
};

}  // namespace ql

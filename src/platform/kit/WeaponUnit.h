#pragma once
// One weapon: a hit-scan gun with its own cadence, magazine and reload, or the grenade, which it
// throws as a projectile. Fire() may be called every frame; it shoots only when the weapon's own
// fire rate allows, and each shot runs the single-shot routine, which spends the bullet (the
// loadout's ShotHooks count it there) and then hits or throws. Where something draws the game,
// a shot flashes at the muzzle and leaves blood on flesh, sparks and dust on anything else.
#include <string>

#include "platform/core/Component.h"

namespace ql {

struct RaycastHit;

class WeaponUnit : public Component {
 public:
  // What the loadout writes.
  bool haveWeapon = false;
  int damage = 20;
  int bulletsLeft = 30, bulletsPerClip = 30, bulletsToReload = 30;
  float aimDirRecoilIncrease = 2.0f;  // degrees the spread grows per shot
  float reloadTime = 2.0f;            // s of game time
  bool doReload = true;               // a magazine weapon
  int ammo = 300;                     // reserve (the grenade's count)
  bool isgrenade = false;

  // Scene settings.
  float fireRate = 0.1f;    // s between shots
  float range = 200.0f;     // m
  float force = 2.0f;       // push given to a hit body
  float baseSpread = 0.5f;  // degrees
  float maxSpread = 8.0f;
  float spreadRecovery = 10.0f;  // degrees per second back to the base
  float recoilKick = 0.8f;       // degrees of camera kick per shot
  bool unlimitedReserve = true;  // reloads do not use up `ammo` (the level sells no ammunition)
  bool autoReload = true;        // an empty magazine starts reloading by itself
  bool silentShots = false;
  bool canZoom = true;
  int hitMask = -1;  // layers the shot hits
  std::string fireSound = "gunshot_rifle";
  std::string reloadSound = "reload";
  Ref<GameObject> aimOrigin;  // where shots start, along its forward; the main camera when unset
  Ref<GameObject> owner;      // the shooter; the player when unset
  Vec3 muzzle{0, 0, 0.3f};    // the barrel's end in the weapon's own frame (m)
  float muzzleFlash = 1.0f;   // size of its flash; 0: none
  // The grenade.
  Ref<GameObject> projectile;  // template of the thrown body; a plain grenade when unset
  float throwSpeed = 14.0f;    // m/s
  float fuseTime = 2.5f;       // s
  float blastRadius = 6.0f;    // m
  float blastDamage = 250.0f;

  // Read by the camera rig and the agents.
  float shootStartTime = -16;  // when the last shot went off
  bool fpZoomForTp = true;
  float readyTimeAmt = 0.3f;
  float meleeSwingDelay = 0;
  float releaseTimer = -16;
  bool reloading = false;
  float spread = 0;
  int shotsFired = 0;

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  // One shot if the cadence, the magazine and a running reload allow; true when it fired.
  bool Fire();
  void Fire_fn();  // the same, as a handler
  // Starts a reload if the magazine is not full; it ends reloadTime seconds of game time later.
  void Reload();

 private:
  Routine FireOneShot();
  Routine ReloadRoutine();
  void hitScan();
  Vec3 aimDirection(const Transform& from);
  void strike(const RaycastHit& hit, GameObject& g, Vec3 dir, Vec3 origin);
  void showMuzzleFlash();
  void showImpact(const RaycastHit& hit, bool flesh, bool head);
  void throwGrenade();
  GameObject* shooter() const;
};

}  // namespace ql

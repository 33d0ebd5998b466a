#pragma once
// Sways the weapon root against the look input, and kicks it back and up with each shot of the
// weapon in hand (springing back within a tenth of a second); while the gun in hand reloads it
// drops and rolls the gun towards the player, slaps the magazine home halfway through and raises
// it again as the reload ends. The camera rig switches it off in third person and zeroes
// localRaise and localSide when it comes back.
#include "platform/core/Component.h"

namespace ql {

class InputState;

class WeaponSway : public Component {
 public:
  Ref<InputState> input;
  float swayAmount = 0.02f;  // m per unit of look input
  float maxSway = 0.06f;
  float swaySmooth = 6.0f;
  float localRaise = 0, localSide = 0;
  float kickBack = 0.035f;    // m the gun jumps towards the eye on a shot
  float kickPitch = 5.0f;     // degrees its muzzle tips up
  float kickReturn = 10.0f;   // of a whole kick per second, back to rest
  float kick = 0;             // 1 at a shot, 0 at rest
  float reloadDrop = 0.12f;   // m the gun sinks while reloading
  float reloadRoll = 35.0f;   // degrees it rolls over to show its side
  float reloadPitch = 12.0f;  // degrees its muzzle tips up
  float reload = 0;           // 0 at rest, 1 fully lowered for the reload

  void Start() override;
  void Update() override;

 private:
  void followShots(float dt);
  void followReload(float dt);
  // The lowered share at `progress` 0..1 of the reload, and the magazine's slap on top.
  static float reloadShape(float progress);
  static float slapShape(float progress);
  double reloadStart_ = -1;
  float slap_ = 0;
  Vec3 rest_{};
  Quat restRotation_{};
  float lastShot_ = -16;
};

}  // namespace ql

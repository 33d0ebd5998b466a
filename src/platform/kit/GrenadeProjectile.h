#pragma once
// A thrown grenade: flies under gravity, stops where it lands and explodes when its fuse runs
// out, hurting every body and the player within `radius` (less towards the edge), as an explosion.
#include "platform/core/Component.h"

namespace ql {

class GrenadeProjectile : public Component {
 public:
  Vec3 velocity{};
  float gravity = 9.81f;
  float fuseTime = 2.5f;
  float radius = 6.0f;    // m
  float damage = 250.0f;  // at the centre, falling to 0 at the radius
  float force = 10.0f;
  std::string explosionSound = "grenade_blast";
  Ref<GameObject> attacker;
  bool exploded = false;

  void Update() override;
  void launch();  // starts the fuse now
  void Explode();

  // The blast itself, usable without a projectile.
  static void blast(Engine& engine, Vec3 centre, float radius, float damage, float force,
                    GameObject* attacker);

 private:
  double explodeAt_ = 1e30;
  bool resting_ = false;
};

}  // namespace ql

#pragma once
// The loadout's place in the kit's single-shot routine: hands each spent bullet to the scene's
// GunSpecs. It holds nothing of the scene, so it may outlive it (the engine keeps services across
// scene loads); with no GunSpecs in the scene a shot counts nothing.
#include "platform/kit/ShotHooks.h"

namespace ql {

class LoadoutShotHooks : public ShotHooks {
 public:
  void bulletSpent(WeaponUnit& weapon) override;
};

}  // namespace ql

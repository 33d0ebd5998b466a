/*
 * Forwards each spent bullet to the current GunSpecs, looked up per shot.
 */
#include "game/arsenal/LoadoutShotHooks.h"

#include "game/arsenal/GunSpecs.h"

namespace ql {

void LoadoutShotHooks::bulletSpent(WeaponUnit& weapon) {
  if (GunSpecs* specs = GunSpecs::instance.get()) specs->bulletSpent(weapon);
}

}  // namespace ql

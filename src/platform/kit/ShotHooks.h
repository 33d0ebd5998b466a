#pragma once
// Where the loadout counts spent ammunition. The game installs one implementation as an engine
// service (engine.setService<ShotHooks>(...)).
namespace ql {

class WeaponUnit;

class ShotHooks {
 public:
  virtual ~ShotHooks() = default;
  // The single-shot routine spending one bullet: for a magazine weapon (doReload) right after
  // bulletsLeft was lowered; for any other weapon before its ammo is lowered.
  virtual void bulletSpent(WeaponUnit&) {}
};

}  // namespace ql

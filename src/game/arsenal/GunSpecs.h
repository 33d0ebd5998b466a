#pragma once
// The level's loadout. When a level scene wakes it turns the arsenal's choice into the player's
// weapons: the grenade count, the equipped gun and every gun below it, the equipped entry's
// colours on the gun's model, and the gun's damage, magazine, recoil growth and reload time for its
// stored Damage level. During play it counts the equipped entry's stored ammunition and the stored
// grenades down as the player's weapons spend them (through the kit's ShotHooks).
//
// Everything it needs to know about guns comes from the balance table, the same file the arsenal
// screen reads. A bad table, an equipped index outside 0..41 or a Damage level without a row
// leaves the weapons as the scene sets them (the grenade count is loaded in every case).
#include <string>
#include <vector>

#include "game/arsenal/GunSpecsGuns.h"
#include "game/arsenal/GunTable.h"
#include "platform/core/Component.h"

namespace ql {

class MeshRenderer;
class WeaponSet;
class WeaponUnit;

class GunSpecs : public Component {
 public:
  static Ref<GunSpecs> instance;

  // Per base gun 0..13, the model parts that take the equipped entry's colours. A gun the scene
  // gives no parts for uses the children of its weapon object named after the table's model boxes.
  std::vector<GunSpecsGuns> _Guns;
  // Per entry 0..41, the colours and pattern of that entry; taken from the balance table.
  std::vector<GunMaterial> gun_materials;
  // The balance table under the assets folder.
  std::string balanceTable = "config/guns.json";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One bullet of a player's weapon spent: a magazine gun lowers the equipped entry's stored
  // ammunition, the grenade the stored grenade count; neither goes below zero.
  void bulletSpent(WeaponUnit& weapon);

  // Paints one part of a gun model as the loadout does (the arsenal's pictures too): the table's
  // box of that name says body or accent colour, a part it does not name is body; the body wears
  // the entry's pattern, both its finish.
  static void paintPart(MeshRenderer& r, const std::string& part, const BaseGun* gun, const GunMaterial& m);

 private:
  WeaponSet* findWeaponSet() const;
  void giveLoadout(WeaponSet& set);
  void loadGrenades(WeaponSet& set);
  void paint(int entry, int baseGun, WeaponSet& set);
  std::vector<Ref<GameObject>> defaultParts(int baseGun, WeaponSet& set) const;

  GunTable table_;
  bool tried_ = false;  // the loadout ran (or was refused) once
};

}  // namespace ql

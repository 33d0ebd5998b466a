#pragma once
// The player's weapon slots. Slot s is weaponOrder[s]; the weapon in hand is the one slot whose
// object is active. Selects `firstWeapon` when it starts (after the loadout has woken and set
// it), switches on the weapon keys and fires or reloads the weapon in hand.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class InputState;
class WeaponUnit;

class WeaponSet : public Component {
 public:
  static Ref<WeaponSet> instance;

  std::vector<Ref<GameObject>> weaponOrder;
  int firstWeapon = 0;
  int currentWeapon = -1;
  Ref<WeaponUnit> CurrentWeaponBehaviorComponent;
  Ref<InputState> input;     // the player's input when unset
  float switchDelay = 0.4f;  // s before a newly drawn weapon fires
  float switchTime = -16;
  bool switching = false;
  int grenadeSlot = 18;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Draws the weapon of that slot if the player has it. False (and nothing changes) otherwise.
  bool SelectWeapon(int slot);
  void SelectNext(int direction);
  WeaponUnit* weaponAt(int slot) const;
};

}  // namespace ql

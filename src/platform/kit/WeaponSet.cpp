/*
 * Keeps at most one weapon object of a row active and turns the player's input into actions on it.
 * Slot changes go through SelectWeapon, which swaps the active object and starts a short wait.
 * Update first ends a wait that has run out, then handles the selection keys, and passes reload
 * and fire on only when no switch is running, so a key that changes weapon also holds fire in that
 * frame.
 */
#include "platform/kit/WeaponSet.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponUnit.h"

namespace ql {

Ref<WeaponSet> WeaponSet::instance;

void WeaponSet::Awake() {
  // The first set to wake keeps the instance; OnDestroy clears it only for that same set.
  if (!instance) instance = this;
}

void WeaponSet::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

WeaponUnit* WeaponSet::weaponAt(int slot) const {
  // Out-of-range slots, including the initial -1, give null before the index is cast to an
  // unsigned type.
  if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
  GameObject* g = weaponOrder[static_cast<size_t>(slot)].get();
  return g ? g->getComponent<WeaponUnit>() : nullptr;
}

void WeaponSet::Start() {
  if (!input)
    if (PlayerVitals* v = PlayerVitals::instance.get()) input = v->getComponent<InputState>();
  // Every slot starts holstered; the first weapon is drawn, or the first one owned.
  for (auto& r : weaponOrder)
    if (GameObject* g = r.get()) g->setActive(false);
  // SelectWeapon refuses a slot that is out of range or not owned, so the scan from slot 0 finds a
  // substitute.
  if (!SelectWeapon(firstWeapon))
    for (int s = 0; s < static_cast<int>(weaponOrder.size()); ++s)
      if (SelectWeapon(s)) break;
  switching = false;  // nothing to wait for at the start of a level
  switchTime = -16;
}

bool WeaponSet::SelectWeapon(int slot) {
  WeaponUnit* w = weaponAt(slot);
  if (!w || !w->haveWeapon) return false;
  // Picking the weapon already in hand succeeds without restarting the switch delay.
  if (slot == currentWeapon && CurrentWeaponBehaviorComponent.get() == w) return true;
  // Deactivating the other objects also ends a reload running on one of them, through
  // WeaponUnit::OnDisable.
  for (int s = 0; s < static_cast<int>(weaponOrder.size()); ++s)
    if (GameObject* g = weaponOrder[static_cast<size_t>(s)].get(); g && s != slot) g->setActive(false);
  weaponOrder[static_cast<size_t>(slot)]->setActive(true);
  currentWeapon = slot;
  CurrentWeaponBehaviorComponent = w;
  switchTime = static_cast<float>(time().time);
  switching = true;
  return true;
}

void WeaponSet::SelectNext(int direction) {
  const int n = static_cast<int>(weaponOrder.size());
  if (n == 0) return;
  for (int k = 1; k < n; ++k) {
    // The second modulo fixes the negative remainder C++ gives: with 5 slots, slot 0 and direction
    // -1, -1 % 5 is -1, plus 5 is 4, the last slot.
    int s = ((currentWeapon + direction * k) % n + n) % n;
    if (s == grenadeSlot) continue;
    if (SelectWeapon(s)) return;
  }
}

void WeaponSet::Update() {
  if (switching && time().time >= switchTime + switchDelay) switching = false;
  InputState* in = input.get();
  if (!in || time().deltaTime <= 0) return;
  if (in->selectNextPress) SelectNext(1);
  if (in->selectPrevPress) SelectNext(-1);
  // Number keys count the owned guns in slot order, so "1" is always the first gun held.
  if (in->selectWeaponPress > 0) {
    int k = 0;
    for (int s = 0; s < static_cast<int>(weaponOrder.size()); ++s) {
      WeaponUnit* w = weaponAt(s);
      if (!w || !w->haveWeapon || s == grenadeSlot) continue;
      // With guns owned in slots 0, 2 and 5, key 2 stops at slot 2 and key 4 selects nothing.
      if (++k == in->selectWeaponPress) {
        SelectWeapon(s);
        break;
      }
    }
  }
  if (in->grenadePress) {
    // A second press puts the grenade away for the nearest owned slot below it, wrapping round,
    // not for the weapon held before.
    if (currentWeapon == grenadeSlot)
      SelectNext(-1);
    else
      SelectWeapon(grenadeSlot);
  }
  WeaponUnit* cur = CurrentWeaponBehaviorComponent.get();
  if (!cur || switching) return;
  if (in->reloadPress) cur->Reload();
  // A grenade needs a new press for each throw, while a gun repeats as long as fire is held, paced
  // by Fire().
  if (cur->isgrenade ? in->firePress : in->fireHold) cur->Fire();
}

QL_REFLECT(WeaponSet) {
  t.field("weaponOrder", &WeaponSet::weaponOrder);
  t.field("firstWeapon", &WeaponSet::firstWeapon);
  t.field("input", &WeaponSet::input);
  t.field("switchDelay", &WeaponSet::switchDelay);
  t.field("grenadeSlot", &WeaponSet::grenadeSlot);
}

}  // namespace ql

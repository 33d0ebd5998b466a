/*
 * Update works as a chain of early exits: the setting, the ray, the tag, the target's health, then
 * the weapon slots. Fire is called on each frame that passes them all, and nothing is remembered
 * between frames.
 */
#include "game/level/AutoShoot.h"

#include "game/progress/GameplaySwitches.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/Physics.h"

namespace ql {

bool AutoShoot::wanted(Engine& e) {
  // No choice stored (or one we cannot read): the device decides.
  return autoFireOn(e.prefs(), InputFrame::of(e).touch().touchControlsActive());
}

void AutoShoot::Update() {
  if (followSetting && !wanted(engine())) return;
  auto hit = Physics::Raycast(engine(), transform().position(), transform().forward(), kRange);
  if (!hit) return;
  GameObject* g = hit->gameObject();
  if (!g || !g->compareTag("Flesh")) return;
  // The body is searched for up the hierarchy, so the object the ray hits may be a child of the
  // one holding the hit points.
  const BodyDamage* body = g->getComponentInParent<BodyDamage>();
  if (!body || body->hitPoints <= 0) return;
  WeaponSet* set = WeaponSet::instance.get();
  if (!set) return;
  // The first active weapon ends the search, even when it has no WeaponUnit to fire.
  for (int slot : kSlots) {
    if (slot < 0 || static_cast<size_t>(slot) >= set->weaponOrder.size()) continue;
    GameObject* w = set->weaponOrder[static_cast<size_t>(slot)].get();
    if (!w || !w->activeSelf()) continue;
    logLine(slot == kPistolSlot ? "Pistol" : "Gun");
    if (WeaponUnit* unit = w->getComponent<WeaponUnit>()) unit->Fire();
    return;
  }
}

QL_REFLECT(AutoShoot) { t.field("followSetting", &AutoShoot::followSetting); }

}  // namespace ql

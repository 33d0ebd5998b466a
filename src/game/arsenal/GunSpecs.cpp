#include "game/arsenal/GunSpecs.h"

#include <memory>

#include "game/arsenal/LoadoutShotHooks.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/AssetPath.h"
#include "platform/core/ContentDamage.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/ShotHooks.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/render/GunSkinTextures.h"
#include "platform/render/MeshRenderer.h"

namespace ql {

// A scene writes one gun's parts as a plain list of object paths: "_Guns": [["Gun0/receiver"], ...].
template <>
struct FieldTraits<GunSpecsGuns> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{};
      f.kind = FieldKind::List;
      f.element = fieldTypeObjectRef();
      f.copy = [](void* d, const void* s) {
        *static_cast<GunSpecsGuns*>(d) = *static_cast<const GunSpecsGuns*>(s);
      };
      f.size = [](const void* p) { return static_cast<const GunSpecsGuns*>(p)->Bodyparts.size(); };
      f.resize = [](void* p, size_t n) { static_cast<GunSpecsGuns*>(p)->Bodyparts.resize(n); };
      f.at = [](void* p, size_t i) -> void* {
        auto& v = static_cast<GunSpecsGuns*>(p)->Bodyparts;
        return i < v.size() ? static_cast<void*>(&v[i]) : nullptr;
      };
      return f;
    }();
    return &t;
  }
};

Ref<GunSpecs> GunSpecs::instance;

namespace {

// The kit's weapon set wants this many slots: the guns in 2..15 and the grenade in 18.
constexpr size_t kSlotsNeeded = 19;

// One step down that never passes zero; a count already below zero (a damaged store) comes back to 0.
int countedDown(int n) { return n > 0 ? n - 1 : 0; }

}  // namespace

void GunSpecs::Awake() {
  if (instance) {
    // A second loadout would give the weapons twice and count every shot twice.
    logLine("GunSpecs: a second loadout in this scene is ignored");
    return;
  }
  instance = this;
  engine().setService<ShotHooks>(std::make_shared<LoadoutShotHooks>());

  std::string err;
  table_ = GunTable::fromFile(assetFile(engine().assetsDir(), balanceTable), &err);
  // Without its gun table a level could hand out a weapon that does not kill: the run ends there.
  if (!table_.loaded())
    reportContentDamage(engine(), "GunSpecs: " + err + "; the weapons keep their scene settings");
  if (gun_materials.empty() && table_.loaded())
    for (int i = 0; i < GunTable::kEntries; ++i) gun_materials.push_back(table_.entry(i)->material);

  // The weapon set selects its first weapon when it starts, so the loadout has to be in by then;
  // a weapon set later in the scene file is already there, only not awake yet.
  if (WeaponSet* set = findWeaponSet()) {
    tried_ = true;
    giveLoadout(*set);
  }
}

void GunSpecs::Start() {
  if (instance.get() != this || tried_) return;
  tried_ = true;
  // The player came into the scene after us.
  WeaponSet* set = findWeaponSet();
  if (!set) {
    logLine("GunSpecs: no player weapon set in this scene; no loadout");
    return;
  }
  giveLoadout(*set);
  // Drawn already: draw the equipped gun now.
  if (set->started()) set->SelectWeapon(set->firstWeapon);
}

void GunSpecs::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

WeaponSet* GunSpecs::findWeaponSet() const {
  if (WeaponSet* s = WeaponSet::instance.get()) return s;
  return engine().findObjectOfType<WeaponSet>(true);
}

void GunSpecs::loadGrenades(WeaponSet& set) {
  int stored = prefs().getInt(keys::Grenade, 0);
  if (stored < 0) {
    logLine("GunSpecs: stored Grenade " + std::to_string(stored) + " is below zero; now 0");
    stored = 0;
    prefs().setInt(keys::Grenade, 0);
  }
  if (WeaponUnit* g = set.weaponAt(table_.grenadeSlot())) g->ammo = stored;
}

void GunSpecs::giveLoadout(WeaponSet& set) {
  if (set.weaponOrder.size() < kSlotsNeeded)
    logLine("GunSpecs: the weapon set has " + std::to_string(set.weaponOrder.size()) +
            " slots, the loadout needs " + std::to_string(kSlotsNeeded));
  loadGrenades(set);

  int c = prefs().getInt(keys::currActiveGun, 0);
  if (GunTable::baseGunOf(c) < 0) {
    // A damaged store: the first entry, as the arsenal screen shows it, so the level can be won.
    logLine("GunSpecs: stored currActiveGun " + std::to_string(c) + " is no arsenal entry; using entry 0");
    c = 0;
  }
  const int k = GunTable::baseGunOf(c);
  const BaseGun* gun = table_.baseGun(k);
  if (!gun) return;  // no table: reported when it failed to load

  paint(c, k, set);
  for (int s : gun->slotsGiven)
    if (WeaponUnit* w = set.weaponAt(s)) w->haveWeapon = true;
  set.firstWeapon = gun->weaponSlot;

  // A skin shares its base gun's upgrades, so the level is read under the base gun's number.
  const int level = prefs().getInt(keys::gunKey(k, keys::Damage), 0);
  const LevelRow* row = table_.levelRow(level);
  const std::optional<int> magazine = table_.magazine(k, level);
  WeaponUnit* w = set.weaponAt(gun->weaponSlot);
  if (!row || !magazine || !w) return;  // a level without a row keeps the scene's combat values
  w->damage = level;
  w->bulletsLeft = *magazine;
  w->bulletsPerClip = *magazine;
  w->bulletsToReload = *magazine;
  w->aimDirRecoilIncrease = row->aimDirRecoilIncrease;
  w->reloadTime = row->reloadTime;
}

std::vector<Ref<GameObject>> GunSpecs::defaultParts(int k, WeaponSet& set) const {
  std::vector<Ref<GameObject>> parts;
  const BaseGun* gun = table_.baseGun(k);
  const WeaponUnit* w = gun ? set.weaponAt(gun->weaponSlot) : nullptr;
  if (!w) return parts;
  for (const GunBox& b : gun->model)
    if (b.paint != "metal")
      if (Transform* t = w->transform().find(b.part)) parts.emplace_back(&t->gameObject());
  return parts;
}

void GunSpecs::paint(int entry, int k, WeaponSet& set) {
  if (entry < 0 || static_cast<size_t>(entry) >= gun_materials.size()) {
    logLine("GunSpecs: no material for entry " + std::to_string(entry));
    return;
  }
  const GunMaterial& m = gun_materials[static_cast<size_t>(entry)];
  const BaseGun* gun = table_.baseGun(k);
  std::vector<Ref<GameObject>> parts;
  if (static_cast<size_t>(k) < _Guns.size()) parts = _Guns[static_cast<size_t>(k)].Bodyparts;
  if (parts.empty()) parts = defaultParts(k, set);
  for (const Ref<GameObject>& p : parts) {
    GameObject* o = p.get();
    if (MeshRenderer* r = o ? o->getComponent<MeshRenderer>() : nullptr) paintPart(*r, o->name, gun, m);
  }
}

void GunSpecs::paintPart(MeshRenderer& r, const std::string& part, const BaseGun* gun, const GunMaterial& m) {
  // The model's boxes say which of the two colours a part wears; a part the table does not name
  // is body.
  bool accent = false;
  if (gun)
    for (const GunBox& b : gun->model)
      if (b.part == part) accent = b.paint == "accent";
  r.color = accent ? m.accent : m.color;
  // The pattern is drawn over the body; accent parts are stippled (or polished, like the body).
  r.texture =
      accent ? GunSkinTextures::name(m.finish == "chrome" ? "plain" : "grip", m.finish, m.accent, m.accent)
             : GunSkinTextures::name(m.pattern, m.finish, m.color, m.accent);
}

void GunSpecs::bulletSpent(WeaponUnit& weapon) {
  // Only the player's weapons draw on the saved counts.
  WeaponSet* set = weapon.getComponentInParent<WeaponSet>();
  if (!set || set != WeaponSet::instance.get()) return;
  if (weapon.doReload) {
    // Every magazine gun draws on the equipped entry's stock (a skin's own, not its base gun's).
    const int c = prefs().getInt(keys::currActiveGun, 0);
    if (!GunTable::validEntry(c)) return;
    const std::string key = keys::gunKey(c, keys::Amoo);
    const int n = prefs().getInt(key, 0);
    logLine("Ammo: " + std::to_string(n));
    if (countedDown(n) != n) prefs().setInt(key, countedDown(n));
  } else if (weapon.isgrenade) {
    const int n = prefs().getInt(keys::Grenade, 0);
    if (countedDown(n) != n) prefs().setInt(keys::Grenade, countedDown(n));
  }
}

QL_REFLECT(GunSpecs) {
  t.field("_Guns", &GunSpecs::_Guns);
  t.field("balanceTable", &GunSpecs::balanceTable);
}

}  // namespace ql

/*
 * Runs one weapon from the trigger to its effect. Fire() checks whether a shot is allowed and
 * stamps its time, then FireOneShot spends the round and either casts a ray or launches a grenade.
 * A ray hit goes to strike, which finds who takes the damage, tells the hooks about the player's
 * hits and shows the impact. Reload() makes the checks and ReloadRoutine does the waiting and
 * refilling, with the reloading flag blocking fire in between. Spread ties shots together: each
 * ray widens it and Update narrows it again.
 */
#include "platform/kit/WeaponUnit.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BloodSplatter.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/ShotHooks.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Effects.h"

namespace ql {

// Without this the spread would start at 0, tighter than the base, until the first Update.
void WeaponUnit::Awake() { spread = baseSpread; }

void WeaponUnit::OnDisable() {
  // Holstering cancels a reload (the routine stops with the object); nothing is refilled.
  reloading = false;
}

// With the defaults, a shot adds 2 degrees and the 0.1 s to the next one takes back 1, so steady
// fire widens by about a degree per shot up to the cap.
void WeaponUnit::Update() { spread = std::max(baseSpread, spread - spreadRecovery * time().deltaTime); }

// An owner set on the weapon wins over the player; the result is null when there is neither, and
// callers must allow for that.
GameObject* WeaponUnit::shooter() const {
  if (GameObject* o = owner.get()) return o;
  if (PlayerVitals* v = PlayerVitals::instance.get()) return &v->gameObject();
  return nullptr;
}

bool WeaponUnit::Fire() {
  if (!haveWeapon || !isActiveAndEnabled() || reloading) return false;
  const double now = time().time;
  // A small allowance: 6 frames of 1/60 s are one shot period of 0.1 s, not one frame short.
  if (now + 1e-4 < static_cast<double>(shootStartTime) + fireRate) return false;
  // An empty magazine leaves shootStartTime alone, so the failed attempt does not count as a shot
  // for the cadence or for WeaponSway.
  if (doReload && bulletsLeft <= 0) {
    if (autoReload) Reload();
    return false;
  }
  if (!doReload && ammo <= 0) return false;
  // Stamped before the routine starts; the cadence check above and WeaponSway's kick both read
  // this value.
  shootStartTime = static_cast<float>(now);
  StartCoroutine(FireOneShot(), "FireOneShot");
  return true;
}

// The reflection table lists this form, which drops the result of Fire().
void WeaponUnit::Fire_fn() { Fire(); }

Routine WeaponUnit::FireOneShot() {
  ShotHooks* hooks = engine().service<ShotHooks>();
  // The hook sees different moments: a magazine is already one bullet down when it runs, while a
  // reserve of 3 still reads 3 and falls to 2 afterwards.
  if (doReload) {
    --bulletsLeft;
    if (hooks) hooks->bulletSpent(*this);
  } else {
    if (hooks) hooks->bulletSpent(*this);
    --ammo;
  }
  ++shotsFired;
  if (isgrenade) {
    throwGrenade();
  } else {
    showMuzzleFlash();
    hitScan();
  }
  // A grenade is heard even when silentShots is set.
  if (!silentShots || isgrenade) KitAudio::playAt(gameObject(), fireSound, 1.0f);
  // The reload begins with the last bullet, without waiting for another pull of the trigger.
  if (doReload && bulletsLeft <= 0 && autoReload) Reload();
  co_return;
}

void WeaponUnit::Reload() {
  // Checking reloading here keeps a second routine from starting, which would refill the magazine
  // twice.
  if (!doReload || reloading || bulletsLeft >= bulletsPerClip || !isActiveAndEnabled()) return;
  if (!unlimitedReserve && ammo <= 0) return;
  StartCoroutine(ReloadRoutine(), "Reload");
}

Routine WeaponUnit::ReloadRoutine() {
  // Fire() and Reload() refuse while this is set; OnDisable clears it if the weapon is put away
  // during the wait.
  reloading = true;
  KitAudio::playAt(gameObject(), reloadSound, 1.0f);
  co_await waitSeconds(reloadTime);
  // Counted after the wait, so a reload cut short costs nothing. With 12 of 30 left this gives 18;
  // a limited reserve of 10 cuts it to 10 and ends at 0.
  int add = std::min(bulletsToReload, bulletsPerClip - bulletsLeft);
  if (!unlimitedReserve) {
    add = std::min(add, ammo);
    // The amount is negative if the magazine was raised above its size during the wait; the floor
    // then leaves both counts unchanged.
    ammo -= std::max(0, add);
  }
  bulletsLeft += std::max(0, add);
  reloading = false;
}

namespace {
// Falls back from the set origin to the main camera and then to the weapon itself, so there is
// always a transform to aim from.
Transform& aimFrom(const WeaponUnit& w) {
  if (GameObject* o = w.aimOrigin.get()) return o->transform();
  if (Camera* c = Camera::main(w.engine())) return c->transform();
  return w.transform();
}
}  // namespace

Vec3 WeaponUnit::aimDirection(const Transform& from) {
  // Spread: a random tilt within the cone, growing with every shot.
  const float tilt = random().range(0.0f, spread);
  // The tilt leans the ray off the forward axis and the turn rolls that lean around it, so a shot
  // can go to any side. Tilt is even in angle, not in area, which makes hits denser near the
  // centre.
  const float turn = random().range(0.0f, 360.0f);
  const Quat cone = Quat::angleAxis(turn, Vec3::forward()) * Quat::angleAxis(tilt, Vec3::right());
  const Vec3 dir = (from.rotation() * (cone * Vec3::forward())).normalized();
  // Widened only after this shot's direction is drawn: from rest the first shot uses 0.5 degrees
  // and leaves 2.5 behind.
  spread = std::min(maxSpread, spread + aimDirRecoilIncrease);
  if (PlayerVitals* v = PlayerVitals::instance.get())
    if (GameObject* cam = v->cameraObj.get())
      if (auto* look = cam->getComponentInParent<LookControl>()) look->AddRecoil(recoilKick, 0);
  return dir;
}

void WeaponUnit::hitScan() {
  Transform& from = aimFrom(*this);
  const Vec3 origin = from.position();
  const Vec3 dir = aimDirection(from);
  // A hitMask of -1 becomes 32 set bits in the cast, which selects every layer.
  auto hit = Physics::Raycast(engine(), origin, dir, range, static_cast<uint32_t>(hitMask));
  if (!hit) return;
  if (GameObject* g = hit->gameObject()) strike(*hit, *g, dir, origin);
}

void WeaponUnit::strike(const RaycastHit& hit, GameObject& g, Vec3 dir, Vec3 origin) {
  GameObject* me = shooter();
  const bool byPlayer = me && PlayerVitals::instance && me == &PlayerVitals::instance->gameObject();
  HitZone* zone = g.getComponent<HitZone>();
  // A hit zone names its own body; other objects look for one on themselves or their parents.
  BodyDamage* body = zone ? zone->body() : g.getComponentInParent<BodyDamage>();
  // Read before the damage is applied, so the killing shot is still reported to the hooks but
  // later shots into the dead body are not.
  const bool wasAlive = body && body->hitPoints > 0;
  // The zone comes first, then the body, then the player's vitals. Only the direct body route
  // passes on the rigidbody and the push; anything else just gets the impact effect below.
  if (zone) {
    zone->ApplyDamage(static_cast<float>(damage), dir, origin, me, byPlayer, false);
  } else if (body) {
    body->ApplyDamage(static_cast<float>(damage), dir, origin, me, byPlayer, false,
                      g.getComponent<Rigidbody>(), force);
  } else if (PlayerVitals* pv = g.getComponentInParent<PlayerVitals>()) {
    // A ray that meets the shooter's own object does no harm, and a hit on player vitals returns
    // without an impact effect.
    if (&g != me) pv->ApplyDamage(static_cast<float>(damage), me, false);
    return;
  }
  const bool head = zone && zone->isHead();
  // Runs after the damage, so hitPoints <= 0 here tells the hook that this shot killed.
  if (body && byPlayer && wasAlive)
    if (DamageHooks* h = engine().service<DamageHooks>())
      h->onPlayerHit(*body, {hit.point, head, body->hitPoints <= 0});
  showImpact(hit, body != nullptr, head);
}

void WeaponUnit::showMuzzleFlash() {
  Effects* fx = Effects::find(engine());
  if (!fx || muzzleFlash <= 0) return;
  const Transform& t = transform();
  // The muzzle offset is in the weapon's own frame and has to be turned into a world position.
  fx->spawn(EffectKind::MuzzleFlash, t.transformPoint(muzzle), t.forward(), muzzleFlash);
}

void WeaponUnit::showImpact(const RaycastHit& hit, bool flesh, bool head) {
  // Played before the effects are looked up, so a hit has its sound even where nothing is drawn.
  KitAudio::bulletHit(engine(), hit.point, flesh, head, hit.gameObject());
  Effects* fx = Effects::find(engine());
  if (!fx) return;
  if (flesh) {
    // A head bursts: more and bigger blood than a body shot.
    fx->spawn(EffectKind::BloodPuff, hit.point, hit.normal, head ? 1.8f : 1.0f);
    // The normal points out of the surface; the minus sign turns it into the body, along the way
    // of the bullet.
    BloodSplatter::fromHit(engine(), hit.point, hit.normal * -1.0f, head ? 1.5f : 1.0f);
    return;
  }
  fx->spawn(EffectKind::HitSpark, hit.point, hit.normal);
  fx->spawn(EffectKind::Dust, hit.point, hit.normal);
}

void WeaponUnit::throwGrenade() {
  Transform& from = aimFrom(*this);
  GameObject* g = nullptr;
  if (GameObject* t = projectile.get()) g = engine().instantiate(*t, nullptr);
  // Also covers a template that could not be instantiated, so g is set from here on.
  if (!g) g = &engine().createObject("Grenade");
  GrenadeProjectile* p = g->getComponent<GrenadeProjectile>();
  if (!p) p = g->addComponent<GrenadeProjectile>();
  g->transform().setPosition(from.position() + from.forward() * 0.5f);
  // The added 2 m/s upwards lifts a level throw at 14 m/s by about 8 degrees.
  p->velocity = from.forward() * throwSpeed + Vec3{0, 2.0f, 0};
  p->fuseTime = fuseTime;
  p->radius = blastRadius;
  p->damage = blastDamage;
  p->attacker = shooter();
  // Launched last, once speed, fuse, blast and attacker are all filled in.
  p->launch();
}

// Settings and ammunition counts are listed; running state such as spread, reloading and
// shootStartTime is not.
QL_REFLECT(WeaponUnit) {
  t.field("haveWeapon", &WeaponUnit::haveWeapon);
  t.field("damage", &WeaponUnit::damage);
  t.field("bulletsLeft", &WeaponUnit::bulletsLeft);
  t.field("bulletsPerClip", &WeaponUnit::bulletsPerClip);
  t.field("bulletsToReload", &WeaponUnit::bulletsToReload);
  t.field("aimDirRecoilIncrease", &WeaponUnit::aimDirRecoilIncrease);
  t.field("reloadTime", &WeaponUnit::reloadTime);
  t.field("doReload", &WeaponUnit::doReload);
  t.field("ammo", &WeaponUnit::ammo);
  t.field("isgrenade", &WeaponUnit::isgrenade);
  t.field("fireRate", &WeaponUnit::fireRate);
  t.field("range", &WeaponUnit::range);
  t.field("force", &WeaponUnit::force);
  t.field("baseSpread", &WeaponUnit::baseSpread);
  t.field("maxSpread", &WeaponUnit::maxSpread);
  t.field("spreadRecovery", &WeaponUnit::spreadRecovery);
  t.field("recoilKick", &WeaponUnit::recoilKick);
  t.field("unlimitedReserve", &WeaponUnit::unlimitedReserve);
  t.field("autoReload", &WeaponUnit::autoReload);
  t.field("silentShots", &WeaponUnit::silentShots);
  t.field("canZoom", &WeaponUnit::canZoom);
  t.field("hitMask", &WeaponUnit::hitMask);
  t.field("fireSound", &WeaponUnit::fireSound);
  t.field("reloadSound", &WeaponUnit::reloadSound);
  t.field("aimOrigin", &WeaponUnit::aimOrigin);
  t.field("owner", &WeaponUnit::owner);
  t.field("muzzle", &WeaponUnit::muzzle);
  t.field("muzzleFlash", &WeaponUnit::muzzleFlash);
  t.field("projectile", &WeaponUnit::projectile);
  t.field("throwSpeed", &WeaponUnit::throwSpeed);
  t.field("fuseTime", &WeaponUnit::fuseTime);
  t.field("blastRadius", &WeaponUnit::blastRadius);
  t.field("blastDamage", &WeaponUnit::blastDamage);
  t.field("fpZoomForTp", &WeaponUnit::fpZoomForTp);
  t.field("readyTimeAmt", &WeaponUnit::readyTimeAmt);
  t.field("meleeSwingDelay", &WeaponUnit::meleeSwingDelay);
  t.method("Fire_fn", &WeaponUnit::Fire_fn);
  t.method("Reload", &WeaponUnit::Reload);
}

}  // namespace ql

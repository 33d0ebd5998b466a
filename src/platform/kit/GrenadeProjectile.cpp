/*
 * Flies a grenade by simple integration until it touches the level, then lets it lie there until
 * its fuse runs out. Explode plays the sound and effects, deals the damage through blast and
 * shakes the cameras. blast is independent of any projectile: it needs only an engine, a centre
 * and the damage figures.
 */
#include "platform/kit/GrenadeProjectile.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/CameraAnimRig.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/physics/Physics.h"
#include "platform/render/Effects.h"

namespace ql {

void GrenadeProjectile::launch() { explodeAt_ = time().time + fuseTime; }

void GrenadeProjectile::Update() {
  if (exploded) return;
  // A deadline still above 1e29 counts as not set, so a grenade that was never launched starts its
  // fuse on its first update.
  if (explodeAt_ > 1e29) launch();
  const float dt = time().deltaTime;
  if (!resting_ && dt > 0) {
    velocity.y -= gravity * dt;
    const Vec3 p = transform().position();
    const Vec3 step = velocity * dt;
    const float len = step.length();
    // The ray covers the whole step, so a fast grenade cannot skip through a thin wall between
    // frames. A step of almost no length has no usable direction and is left out.
    if (len > 1e-6f) {
      // Characters do not stop a grenade; only the level does (layer 0).
      if (auto hit = Physics::Raycast(engine(), p, step, len, Physics::layerBit(0))) {
        // Rests 5 cm off the surface, so it does not sit inside the geometry. There is no bounce;
        // only the fuse goes on.
        transform().setPosition(hit->point + hit->normal * 0.05f);
        resting_ = true;
        velocity = {};
      } else {
        transform().setPosition(p + step);
      }
    }
  }
  if (time().time >= explodeAt_) Explode();
}

void GrenadeProjectile::Explode() {
  if (exploded) return;
  // Set first, because the object lives for another second and Update or a call by name could
  // otherwise set it off again.
  exploded = true;
  const Vec3 c = transform().position();
  KitAudio::playAt(gameObject(), explosionSound, 1.0f);
  if (Effects* fx = Effects::find(engine())) {
    // The fireball and its smoke grow with the blast's reach (6 m is the usual grenade).
    const float size = clampf(radius / 6.0f, 0.5f, 2.0f);
    fx->spawn(EffectKind::GrenadeBlast, c + Vec3{0, 0.4f * size, 0}, Vec3::up(), size);
    fx->spawn(EffectKind::Dust, c, Vec3::up(), 2.5f * size);
  }
  blast(engine(), c, radius, damage, force, attacker.get());
  CameraAnimRig::blastAt(engine(), c, radius);
  engine().destroy(gameObject(), 1.0f);  // the sound plays out
}

void GrenadeProjectile::blast(Engine& e, Vec3 centre, float radius, float damage, float force,
                              GameObject* attacker) {
  if (!(radius > 0)) return;
  const bool byPlayer =
      attacker && PlayerVitals::instance && attacker == &PlayerVitals::instance->gameObject();
  // Holds references instead of raw pointers, since damage runs hooks and death handlers that may
  // destroy bodies later in the list; those are skipped.
  std::vector<Ref<BodyDamage>> bodies;
  for (BodyDamage* b : e.findObjectsOfType<BodyDamage>()) bodies.emplace_back(b);
  for (auto& r : bodies) {
    BodyDamage* b = r.get();
    if (!b) continue;
    const Vec3 p = b->transform().position();
    const float d = distance(p, centre);
    if (d >= radius) continue;
    // Must be read before the damage, so that a blast on a corpse is not reported as a player hit.
    const bool wasAlive = b->hitPoints > 0;
    // Damage falls off linearly to 0 at the radius: 100 damage with radius 6 deals 75 at 1.5 m.
    b->ApplyDamage(damage * (1.0f - d / radius), (p - centre).normalized(), centre, attacker, byPlayer, true,
                   nullptr, force);
    if (byPlayer && wasAlive)
      if (DamageHooks* h = e.service<DamageHooks>()) h->onPlayerHit(*b, {p, false, b->hitPoints <= 0, true});
  }
  // The player is handled apart from the bodies with the same falloff, and is hurt by their own
  // grenade too.
  if (PlayerVitals* v = PlayerVitals::instance.get()) {
    const float d = distance(v->transform().position(), centre);
    if (d < radius) v->ApplyDamage(damage * (1.0f - d / radius), attacker, false, true);
  }
}

QL_REFLECT(GrenadeProjectile) {
  t.field("velocity", &GrenadeProjectile::velocity);
  t.field("gravity", &GrenadeProjectile::gravity);
  t.field("fuseTime", &GrenadeProjectile::fuseTime);
  t.field("radius", &GrenadeProjectile::radius);
  t.field("damage", &GrenadeProjectile::damage);
  t.field("force", &GrenadeProjectile::force);
  t.field("explosionSound", &GrenadeProjectile::explosionSound);
  t.method("Explode", &GrenadeProjectile::Explode);
}

}  // namespace ql

/*
 * Turns one Fire() call into at most one damaged object. The agent component beside the gun
 * supplies the eye position, the aim point and, for melee, the target; the gun adds the rate limit
 * and reach, then passes the object it reached to strike(), which picks the damage component.
 * Without an agent nothing happens, and the fire timer is left alone.
 */
#include "platform/kit/NpcGun.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/physics/Physics.h"

namespace ql {

namespace {
// Damage to whatever the strike reached: the player, a body part, or a body.
void strike(GameObject& g, GameObject& attacker, float damage, Vec3 dir, Vec3 from, bool melee) {
  // The order decides who takes the damage: a HitZone must sit on the struck object itself, and
  // the BodyDamage further up is used only when there is none. Scenery matches no case and takes
  // nothing.
  if (PlayerVitals* v = g.getComponentInParent<PlayerVitals>()) {
    v->ApplyDamage(damage, &attacker, melee);
  } else if (HitZone* z = g.getComponent<HitZone>()) {
    z->ApplyDamage(damage, dir, from, &attacker, false, false);
  } else if (BodyDamage* b = g.getComponentInParent<BodyDamage>()) {
    b->ApplyDamage(damage, dir, from, &attacker, false, false, nullptr, 1.0f);
  }
}
}  // namespace

void NpcGun::Fire() {
  const float now = static_cast<float>(time().time);
  // With fireRate 1 and a strike at 10.0 s, calls before 11.0 s are dropped without changing any
  // state.
  if (now < lastFireTime + fireRate) return;
  NpcAgent* agent = getComponent<NpcAgent>();
  if (!agent) return;
  // Stamped and counted before the reach test, so a melee swing that falls short still costs the
  // full interval.
  lastFireTime = now;
  ++strikes;
  KitAudio::playAt(gameObject(), attackSound, 1.0f);
  const Vec3 pos = transform().position();
  const Vec3 eye = pos + agent->upVec * agent->eyeHeight;
  const Vec3 aim = agent->lastVisibleTargetPosition;
  const Vec3 dir = (aim - eye).normalized();
  if (melee) {
    // Height is left out: an aim point 1.5 m and 2 m away along the two axes is 2.5 m off and
    // beyond the default 2.2 m.
    const float dx = aim.x - pos.x, dz = aim.z - pos.z;
    if (std::sqrt(dx * dx + dz * dz) > meleeRange) return;
    if (GameObject* t = agent->target.get(); t && t->activeInHierarchy())
      strike(*t, gameObject(), damage, dir, eye, true);
    return;
  }
  for (const RaycastHit& h : Physics::RaycastAll(engine(), eye, dir, range, static_cast<uint32_t>(hitMask))) {
    Transform* ht = h.transform();
    // Without this skip a shot starting at the agent's eye could end on its own colliders. The
    // first other hit ends the shot, even if it can't be damaged.
    if (!ht || ht->isChildOf(transform())) continue;  // its own body parts
    strike(ht->gameObject(), gameObject(), damage, dir, eye, false);
    return;
  }
}

QL_REFLECT(NpcGun) {
  t.field("melee", &NpcGun::melee);
  t.field("damage", &NpcGun::damage);
  t.field("fireRate", &NpcGun::fireRate);
  t.field("meleeRange", &NpcGun::meleeRange);
  t.field("range", &NpcGun::range);
  t.field("hitMask", &NpcGun::hitMask);
  t.field("attackSound", &NpcGun::attackSound);
  t.method("Fire", &NpcGun::Fire);
}

}  // namespace ql

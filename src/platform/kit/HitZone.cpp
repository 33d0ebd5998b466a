/*
 * Passes a hit on one body part to the BodyDamage of the agent that owns the part. ApplyDamage
 * goes through body(), which goes through agent(), so the hierarchy search happens on first need
 * and its result stays in AIComponent. After a player's hit has been passed on, the body's hit
 * points decide whether it counts as a head shot.
 */
#include "platform/kit/HitZone.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/NpcAgent.h"
#include "platform/physics/Rigidbody.h"

namespace ql {

NpcAgent* HitZone::agent() {
  if (!AIComponent.wasSet())
    if (NpcAgent* a = gameObject().getComponentInParent<NpcAgent>()) AIComponent = a;
  return AIComponent.get();
}

BodyDamage* HitZone::body() {
  NpcAgent* a = agent();
  return a ? a->getComponent<BodyDamage>() : nullptr;
}

void HitZone::ApplyDamage(float damage, Vec3 dir, Vec3 fromPos, GameObject* attacker, bool isPlayer,
                          bool isExplosion) {
  BodyDamage* body = this->body();
  if (!body) {
    logLine("HitZone " + gameObject().path() + " has no NPC agent with a BodyDamage");
    return;
  }
  if (!hitBody) hitBody = getComponent<Rigidbody>();
  if (!isPlayer) {
    body->ApplyDamage(damage, dir, fromPos, attacker, false, isExplosion, hitBody.get(), damageForce);
    return;
  }
  // Only this branch scales: 20 damage with a multiplier of 3 arrives as 60.
  body->ApplyDamage(damage * damageMultiplier, dir, fromPos, attacker, true, isExplosion, hitBody.get(),
                    damageForce);
  // Must follow the call above, since hitPoints has to include this hit. The range is exclusive:
  // at exactly 15 m there is no head shot.
  if (!headShot.empty() && !headShotState && body->hitPoints <= 0 &&
      distance(transform().position(), fromPos) < kHeadshotRange && !isExplosion) {
    KitAudio::playAt(gameObject(), headShot, 1.0f);
    body->RollSlowMotion();
    if (DamageHooks* h = engine().service<DamageHooks>()) h->onHeadshot(*this);
    headShotState = true;
  }
}

QL_REFLECT(HitZone) {
  t.field("AIComponent", &HitZone::AIComponent);
  t.field("damageMultiplier", &HitZone::damageMultiplier);
  t.field("damageForce", &HitZone::damageForce);
  t.field("headShot", &HitZone::headShot);
  t.field("headShotState", &HitZone::headShotState);
  t.field("hitBody", &HitZone::hitBody);
}

}  // namespace ql

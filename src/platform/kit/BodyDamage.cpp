/*
 * Takes hits for an NPC and carries out its death. ApplyDamage lets the agent react, lowers
 * hitPoints, records the hit, and on the killing hit calls die, which runs the onDie bindings,
 * takes the agent off its lists, switches it off and schedules the object's removal. DamageHooks
 * is looked up at each point of use and may be absent. The agent is optional too, so a body
 * without one still takes damage and dies.
 */
#include "platform/kit/BodyDamage.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/NpcSpawnPoint.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace ql {

void BodyDamage::Awake() {
  if (initialHitPoints <= 0) initialHitPoints = hitPoints;
  if (!AIComponent) AIComponent = getComponent<NpcAgent>();
}

void BodyDamage::OnEnable() { agent = getComponent<NavMeshAgent>(); }

void BodyDamage::Update() {
  if (DamageHooks* h = engine().service<DamageHooks>()) h->beforeUpkeep(*this);
  // Ragdoll upkeep: bodies stay kinematic (following the animated parts) until released.
  for (auto& r : bodies)
    if (Rigidbody* b = r.get()) b->isKinematic = !ragdollActive;
}

void BodyDamage::stop_fn() {
  if (DamageHooks* h = engine().service<DamageHooks>()) h->onStop(*this);
}

// Turns the agent on whoever hurt it; the caller has checked that attacker is not null. Setting
// damaged stops later hits from choosing a new target while it stays set, whereas an ignored
// attacker leaves it clear and the next hit is judged again. With 100 initial points, a hit taken
// at 70 brings no reaction, but one taken at 60 does.
void BodyDamage::reactToAttacker(NpcAgent& a, GameObject* attacker, bool isPlayer) {
  if (isPlayer) {
    if (a.ignoreFriendlyFire) return;
    a.target = attacker;
    a.playerAttacked = true;
    a.TargetAIComponent.reset();
    if (auto* w = attacker->getComponent<PlayerWalker>()) a.targetEyeHeight = 0.25f * w->capsuleHeight();
    a.damaged = true;
    return;
  }
  NpcAgent* other = attacker->getComponent<NpcAgent>();
  if (!other || other->factionNum == a.factionNum) return;
  a.target = attacker;
  a.TargetAIComponent = other;
  a.targetEyeHeight = other->eyeHeight;
  a.damaged = true;
}

void BodyDamage::ApplyDamage(float damage, Vec3 dir, Vec3 fromPos, GameObject* attacker, bool isPlayer,
                             bool isExplosion, Rigidbody*, float) {
  DamageHooks* hooks = engine().service<DamageHooks>();
  if (hooks) hooks->onHit(*this);
  // The killing hit leaves exactly 0, so further hits on the corpse stop here and cannot run the
  // death a second time.
  if (hitPoints <= 0) return;

  NpcAgent* a = AIComponent.get();
  // The reaction to being hurt is judged on the hit points before this hit.
  if (a && !a->damaged && !a->huntPlayer && initialHitPoints > 0 && hitPoints / initialHitPoints < 0.65f &&
      attacker && !isExplosion)
    reactToAttacker(*a, attacker, isPlayer);

  // Applies to shots only, and after the reaction above. At the default multiplier a 4 point hit
  // from behind becomes 128, enough to kill a fresh body of 100.
  if (isPlayer && !isExplosion && a && a->playerIsBehind &&
      distance(fromPos, transform().position()) < backstabRange)
    damage *= backstabMultiplier;
  if (hitPoints - damage <= 0)
    hitPoints = 0;
  else
    hitPoints -= damage;
  // Recorded before the kill hook and die run, so both can read what the last hit was.
  attackDir = dir;
  attackerPos = fromPos;
  explosionDamage = isExplosion;
  if (a) a->attackedTime = static_cast<float>(time().time);

  if (hitPoints > 0) return;
  if (hooks) hooks->onZombieKilled(*this);
  die();
}

void BodyDamage::switchOffAgent(NpcAgent* a) {
  if (!a) return;
  if (auto* gun = a->getComponent<NpcGun>()) gun->setEnabled(false);
  a->StopAllCoroutines();
  if (auto* nav = a->navAgent()) nav->setEnabled(false);
  a->setEnabled(false);
}

void BodyDamage::die() {
  dead = true;
  deathTime = static_cast<float>(time().time);
  // Handlers run with dead and deathTime already set, but while the agent is still enabled and on
  // the roster.
  for (const CallBinding& b : onDie)
    if (GameObject* g = b.target.get()) {
      (void)g;
      // Bindings call a handler by name on every component of the target that has it.
      for (auto& c : g->components())
        if (const TypeInfo* t = c->typeInfo())
          if (const MethodInfo* m = t->findMethod(b.method)) m->call(*c, b.arg);
    }
  NpcAgent* a = AIComponent.get();
  if (a)
    if (AudioSource* v = a->vocalFx.get()) v->Stop();
  RollSlowMotion();
  // Shared by both death paths, because the ragdoll path has to call its hook between leaving the
  // lists and switching the agent off.
  auto leaveLists = [this, a] {
    if (!a) return;
    if (NpcRoster* r = NpcRoster::find(engine())) r->Unregister(*a);
    if (NpcSpawnPoint* s = a->NPCSpawnerComponent.get()) s->UnregisterSpawnedNPC(*a);
  };
  if (bodies.size() < 2) {
    // Plain death: no ragdoll to show it, so the body just stops and is cleared away.
    leaveLists();
    switchOffAgent(a);
  } else if (!ragdollActive) {
    KitAudio::playAt(gameObject(), dieSound, 1.0f);
    leaveLists();
    if (DamageHooks* h = engine().service<DamageHooks>()) h->onRagdollDeath(*this);
    switchOffAgent(a);
  }
  // Removal is delayed so that the death can be seen; it applies whichever path ran above.
  if (removeBody) engine().destroy(gameObject(), bodyRemovalTime);
}

void BodyDamage::RollSlowMotion() {
  // A chance of 0.25 passes for rolls below 0.25, and a chance of 0 returns before drawing a
  // random number.
  if (slowMoChance <= 0 || random().value() >= slowMoChance) return;
  engine().setTimeScale(slowMoTimeScale);
  StartCoroutine(SlowMotion(), "SlowMotion");
}

Routine BodyDamage::SlowMotion() {
  // Waits in real time because game time is slowed: at the defaults, 0.8 real seconds is only 0.28
  // s of game time.
  co_await waitSecondsRealtime(slowMoDuration);
  // A pause or a level end may have set its own time scale meanwhile; leave that alone.
  if (time().timeScale == slowMoTimeScale) engine().setTimeScale(1.0f);
}

QL_REFLECT(BodyDamage) {
  t.field("hitPoints", &BodyDamage::hitPoints);
  t.field("initialHitPoints", &BodyDamage::initialHitPoints);
  t.field("bodies", &BodyDamage::bodies);
  t.field("ragdollActive", &BodyDamage::ragdollActive);
  t.field("onDie", &BodyDamage::onDie);
  t.field("AIComponent", &BodyDamage::AIComponent);
  t.field("dieSound", &BodyDamage::dieSound);
  t.field("backstabMultiplier", &BodyDamage::backstabMultiplier);
  t.field("backstabRange", &BodyDamage::backstabRange);
  t.field("slowMoChance", &BodyDamage::slowMoChance);
  t.field("slowMoTimeScale", &BodyDamage::slowMoTimeScale);
  t.field("slowMoDuration", &BodyDamage::slowMoDuration);
  t.field("removeBody", &BodyDamage::removeBody);
  t.field("bodyRemovalTime", &BodyDamage::bodyRemovalTime);
  // Registered by name so that a CallBinding, such as those in onDie, can find it through
  // findMethod.
  t.method("stop_fn", &BodyDamage::stop_fn);
}

}  // namespace ql

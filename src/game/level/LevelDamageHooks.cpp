/*
 * Turns the kit's damage events into level effects: animator flags, agent speed, the kill tally
 * and HUD calls. A hit only raises Applaydamage and books a delayed stop; beforeUpkeep() then
 * holds the zombie still while the flag is up, and onStop() undoes it. Managers are looked up at
 * each event and skipped when absent, so a scene without them still takes damage.
 */
#include "game/level/LevelDamageHooks.h"

#include <memory>

#include "game/ai/AI.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayUIManager.h"
#include "game/level/HitMarker.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/nav/NavMeshAgent.h"

namespace ql {

void LevelDamageHooks::install(Engine& engine) {
  if (!engine.service<DamageHooks>()) engine.setService<DamageHooks>(std::make_shared<LevelDamageHooks>());
}

Animator* LevelDamageHooks::animatorOf(BodyDamage& body) {
  if (auto* ai = ComponentClass::cast<AI>(body.AIComponent.get()))
    if (Animator* a = ai->AnimatorComponent.get()) return a;
  // Reached both when the body has no AI and when its AI has no animator set.
  return body.gameObject().getComponentInChildren<Animator>(true);
}

void LevelDamageHooks::onHit(BodyDamage& body) {
  // Earlier pending stops stay: the first one ends the reaction, a later one finds it ended.
  body.Applaydamage = true;
  // Hits at 0 s and 0.3 s book stops for 0.5 s and 0.8 s; the reaction ends at 0.5 s, so a second
  // hit does not lengthen it.
  body.Invoke("stop_fn", kHitReaction);
}

void LevelDamageHooks::onZombieKilled(BodyDamage&) {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  gm->zombiekill();
  // Tested after zombiekill(), so the count is the one that call leaves behind.
  if (gm->killcount == 5 || gm->killcount == 25)
    if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->cashon_fn();
}

void LevelDamageHooks::beforeUpkeep(BodyDamage& body) {
  Animator* anim = animatorOf(body);
  if (anim && body.hitPoints <= kWoundedHitPoints) {
    anim->SetBool("IsCrowled", true);
    anim->SetBool("IsRuning", true);
  }
  NavMeshAgent* nav = body.agent.get();
  // Read after the wounded flags are set, so a zombie that has just dropped to 70 slows in this
  // same pass. Any other body with IsRuning set gets this speed too.
  if (anim && nav && anim->GetBool("IsRuning")) nav->speed = kWoundedSpeed;
  if (body.Applaydamage) {
    // Repeated on each upkeep until onStop() clears the flag, so an agent enabled in between is
    // switched off again.
    if (nav) nav->setEnabled(false);
    if (anim) anim->SetBool("IsHIt", true);
  }
}

void LevelDamageHooks::onStop(BodyDamage& body) {
  body.Applaydamage = false;
  // A dead body's agent stays off: switched back on it would stand in the crowd's way.
  if (NavMeshAgent* nav = body.agent.get(); nav && body.hitPoints > 0) nav->setEnabled(true);
  if (Animator* anim = animatorOf(body)) anim->SetBool("IsHIt", false);
}

void LevelDamageHooks::onRagdollDeath(BodyDamage& body) {
  if (Animator* anim = animatorOf(body)) anim->SetBool("IsDead", true);
}

void LevelDamageHooks::onHeadshot(HitZone&) {
  if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->headshort_fn();
  if (GameManager* gm = GameManager::instance.get()) ++gm->headshot;
}

HitMarker* LevelDamageHooks::markerIn(Engine& engine) {
  if (!marker_) marker_ = engine.findObjectOfType<HitMarker>();
  return marker_.get();
}

void LevelDamageHooks::onPlayerHit(BodyDamage& body, const PlayerHit& hit) {
  if (HitMarker* m = markerIn(body.engine())) m->Show(hit.head, hit.killed);
}

void LevelDamageHooks::onPlayerDeath(PlayerVitals& player) {
  player.logLine("levelfail");
  if (GamePlayUIManager* ui = GamePlayUIManager::instance.get()) ui->levelfail_fn();
}

}  // namespace ql

/*
 * Tracks the player's hit points from damage to death and turns the use input into orders for
 * agents. A fatal hit in ApplyDamage notifies the game's hook and then sends "Die", whose handler
 * sets dead; from then on Update ignores the use input and healing is refused. Other components
 * reach the player through the shared instance, which Awake claims and OnDestroy releases.
 */
#include "platform/kit/PlayerVitals.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/KitAudio.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponSet.h"
#include "platform/physics/Physics.h"

namespace ql {

Ref<PlayerVitals> PlayerVitals::instance;

void PlayerVitals::Awake() {
  // The first player to wake keeps the slot; a later one doesn't replace it.
  if (!instance) instance = this;
  if (!input) input = getComponent<InputState>();
  engine().setTimeScale(1.0f);
}

void PlayerVitals::OnDestroy() {
  // Only the holder clears the slot, so destroying a second player object leaves the live
  // reference intact.
  if (instance.get() == this) instance.reset();
}

void PlayerVitals::Update() {
  const float dt = time().deltaTime;
  // Runs before the dead test so the flash also fades after death. At 0.6 s a frame of 0.03 s
  // takes off 0.05; the 0.01 floor prevents division by zero.
  if (painFadeAmt > 0) painFadeAmt = std::max(0.0f, painFadeAmt - dt / std::max(0.01f, painFadeTime));
  if (dead) return;
  if (InputState* in = input.get(); in && in->usePress) UseAction();
}

void PlayerVitals::ApplyDamage(float damage, GameObject*, bool isMeleeAttack, bool) {
  if (hitPoints < 1.0f) {
    if (!showHpUnderZero) hitPoints = 0;
    return;
  }
  // Written as a negated comparison so that NaN is rejected along with zero and negative damage.
  if (invulnerable || !(damage > 0)) return;
  // A guarded melee hit of 40 costs 10 at the default factor.
  if (isMeleeAttack && blockState) damage *= blockDamageFactor;
  painFadeAmt = 1.0f;
  const float now = static_cast<float>(time().time);
  if (now > lastPainTime_ + painSoundInterval) {
    KitAudio::playAt(gameObject(), painSound, 1.0f);
    lastPainTime_ = now;
  }
  hitPoints -= damage;
  // Any remainder under 1 counts as death, so 0.5 hit points is fatal. The hook runs first and
  // still sees the unclamped hitPoints and dead as false.
  if (hitPoints < 1.0f) {
    if (DamageHooks* h = engine().service<DamageHooks>()) h->onPlayerDeath(*this);
    if (!showHpUnderZero) hitPoints = 0;  // dead reads as 0
    gameObject().sendMessage("Die");
  }
}

void PlayerVitals::HealPlayer(float amount) {
  if (dead || !(amount > 0)) return;
  // Healing 25 at 190 of 200 stops at 200.
  hitPoints = std::min(maximumHitPoints, hitPoints + amount);
}

void PlayerVitals::Die() {
  dead = true;
  zoomed = false;
  // Movement happens in the walker's Update, so disabling the component stops the player, falling
  // included.
  if (auto* w = getComponent<PlayerWalker>()) w->setEnabled(false);
  if (GameObject* wo = weaponObj.get())
    if (auto* ws = wo->getComponentInChildren<WeaponSet>(true)) ws->setEnabled(false);
}

void PlayerVitals::UseAction() {
  Transform* from = cameraObj ? &cameraObj->transform() : nullptr;
  if (!from)
    if (Camera* cam = Camera::main(engine())) from = &cam->transform();
  // The last resort is the player's own transform, so the action works in a scene without a
  // camera.
  if (!from) from = &transform();
  auto hit = Physics::Raycast(engine(), from->position(), from->forward(), useRange);
  if (!hit || !hit->gameObject()) return;
  GameObject& g = *hit->gameObject();
  NpcAgent* agent = nullptr;
  if (HitZone* z = g.getComponent<HitZone>()) agent = z->agent();
  if (!agent) agent = g.getComponentInParent<NpcAgent>();
  if (agent) {
    // A hit on an agent ends the action even when the order is refused. Using a friend 3 m away,
    // beyond the 2.5 m reach, therefore doesn't send the followers to that spot.
    if (hit->distance <= useReach && agent->factionNum == 1 && agent->followOnUse &&
        agent->isActiveAndEnabled())
      agent->CommandNPC();
    return;
  }
  // Only surfaces on layer 0 serve as a destination for the followers.
  if (g.layer == 0)
    if (NpcRoster* roster = NpcRoster::find(engine())) roster->MoveFolowingNpcs(hit->point);
}

QL_REFLECT(PlayerVitals) {
  t.field("hitPoints", &PlayerVitals::hitPoints);
  t.field("maximumHitPoints", &PlayerVitals::maximumHitPoints);
  t.field("showHpUnderZero", &PlayerVitals::showHpUnderZero);
  t.field("weaponObj", &PlayerVitals::weaponObj);
  t.field("cameraObj", &PlayerVitals::cameraObj);
  t.field("input", &PlayerVitals::input);
  t.field("removePrefabRoot", &PlayerVitals::removePrefabRoot);
  t.field("invulnerable", &PlayerVitals::invulnerable);
  t.field("blockDamageFactor", &PlayerVitals::blockDamageFactor);
  t.field("painSound", &PlayerVitals::painSound);
  t.field("painSoundInterval", &PlayerVitals::painSoundInterval);
  t.field("painFadeTime", &PlayerVitals::painFadeTime);
  t.field("useReach", &PlayerVitals::useReach);
  t.field("useRange", &PlayerVitals::useRange);
  t.method("Die", &PlayerVitals::Die);
  t.method("UseAction", &PlayerVitals::UseAction);
  t.method("HealPlayer", &PlayerVitals::HealPlayer);
}

}  // namespace ql

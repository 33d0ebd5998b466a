/*
 * Holds references to the registered agents and uses them for target search and for group orders.
 * An asking agent passes itself in, and the result is written into its own target fields rather
 * than returned. Stored references can turn null, so both loops test each one before using it.
 */
#include "platform/kit/NpcRoster.h"

#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"

namespace ql {

NpcRoster* NpcRoster::find(Engine& e) {
  if (GameObject* m = e.find("NPC Manager"))
    if (auto* r = m->getComponent<NpcRoster>()) return r;
  return e.findObjectOfType<NpcRoster>();
}

// Registering an agent twice leaves a single entry, so it can't receive a group order twice.
void NpcRoster::Register(NpcAgent& npc) {
  for (auto& r : Npcs)
    if (r.get() == &npc) return;
  Npcs.emplace_back(&npc);
}

void NpcRoster::Unregister(NpcAgent& npc) {
  std::erase_if(Npcs, [&npc](const Ref<NpcAgent>& r) { return r.get() == &npc; });
}

GameObject* NpcRoster::player() const {
  if (GameObject* p = playerObj.get()) return p;
  if (PlayerVitals* v = PlayerVitals::instance.get()) return &v->gameObject();
  return nullptr;
}

// The offset is added to the capsule's centre: a 2.0 m capsule gives 0.5 m, which is 1.5 m above
// the feet. It shrinks with crouching and is 0 without a player or a walker.
float NpcRoster::playerChestHeight() const {
  GameObject* p = player();
  PlayerWalker* w = p ? p->getComponent<PlayerWalker>() : nullptr;
  return w ? 0.25f * w->capsuleHeight() : 0.0f;
}

// Finds the nearest hostile agent first, then weighs the player against it. When neither
// qualifies, the agent's earlier target stays as it was.
void NpcRoster::FindClosestTarget(GameObject*, NpcAgent* me, Vec3 myPos, float range, int myFaction) {
  if (!me) return;
  GameObject* p = player();
  float playerDist = std::numeric_limits<float>::infinity();
  // Stealth shortens the range for the player alone; other agents are tested against the full
  // range. With range 40 and sneakRangeMod 0.5, a crouched player is noticed within 20 and a prone
  // one within 15. An agent that has heard the player ignores the stance.
  float detect = range;
  if (p) {
    playerDist = distance(myPos, p->transform().position());
    if (!me->heardPlayer)
      if (PlayerWalker* w = p->getComponent<PlayerWalker>()) {
        if (w->prone)
          detect = range * me->sneakRangeMod * 0.75f;
        else if (w->crouched)
          detect = range * me->sneakRangeMod;
      }
  }
  NpcAgent* nearest = nullptr;
  float nearestDist = std::numeric_limits<float>::infinity();
  for (auto& r : Npcs) {
    NpcAgent* other = r.get();
    if (!other || other == me || !NpcAgent::hostile(myFaction, other->factionNum)) continue;
    const float d = distance(myPos, other->transform().position());
    if (d < range && d < nearestDist) {  // strict: of two at one distance the earlier wins
      nearest = other;
      nearestDist = d;
    }
  }
  // A hunter takes the player at any distance. Otherwise faction 1 never picks the player, and the
  // player must be strictly nearer than the nearest hostile agent, so a tie goes to the agent.
  if (p && (me->huntPlayer || (myFaction != 1 && playerDist < detect && playerDist < nearestDist))) {
    me->target = p;
    me->targetEyeHeight = playerChestHeight();
    // Drops the agent link of an earlier search, which would otherwise contradict the new target.
    me->TargetAIComponent.reset();
    return;
  }
  if (nearest) {
    me->TargetAIComponent = nearest;
    me->targetEyeHeight = nearest->eyeHeight;
    me->target = &nearest->gameObject();
    // This is the point NpcGun aims at, so it has to move along with the target.
    me->lastVisibleTargetPosition =
        nearest->transform().position() + nearest->transform().up() * nearest->eyeHeight;
  }
}

void NpcRoster::MoveFolowingNpcs(Vec3 position) {
  std::vector<Ref<NpcAgent>> list = Npcs;  // an order may change the roster
  bool answered = false;
  for (auto& r : list) {
    NpcAgent* a = r.get();
    // Agents already on an ordered move are included, so a group can be redirected before it
    // arrives.
    if (!a || a->factionNum != 1 || a->leadPlayer || !(a->followPlayer || a->orderedMove)) continue;
    a->GoToPosition(position, true);
    a->followPlayer = false;
    // One order gets at most one spoken reply; the remaining agents still move, but silently.
    if (answered || (a->moveToFx1.empty() && a->moveToFx2.empty())) continue;
    answered = true;
    const std::string& clip = random().value() > 0.5f ? a->moveToFx1 : a->moveToFx2;
    if (AudioSource* v = a->vocalFx.get(); v && !clip.empty()) {
      v->clip = clip;
      v->pitch = random().range(0.94f, 1.0f);
      v->spatialBlend = 0.0f;
      v->PlayOneShot(clip, 1.0f);
    }
  }
}

QL_REFLECT(NpcRoster) {
  t.field("Npcs", &NpcRoster::Npcs);
  t.field("playerObj", &NpcRoster::playerObj);
}

}  // namespace ql

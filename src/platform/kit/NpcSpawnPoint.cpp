#include "platform/kit/NpcSpawnPoint.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WaypointRoute.h"

namespace ql {

void NpcSpawnPoint::Start() { nextSpawn_ = time().time + spawnDelay; }

void NpcSpawnPoint::Update() {
  if (spawnDelay <= 0 || time().time < nextSpawn_) return;
  nextSpawn_ = time().time + spawnDelay;
  SpawnNpc();
}

void NpcSpawnPoint::SpawnNpc_fn() { SpawnNpc(); }

GameObject* NpcSpawnPoint::SpawnNpc() {
  std::erase_if(NPCs, [](const Ref<NpcAgent>& r) { return !r; });
  GameObject* prefab = NPCPrefab.get();
  if (!prefab) {
    logLine("NpcSpawnPoint " + gameObject().path() + " has no NPC template");
    return nullptr;
  }
  if (static_cast<int>(NPCs.size()) >= maxActiveNpcs) return nullptr;
  if (totalToSpawn > 0 && spawnedCount >= totalToSpawn) return nullptr;

  // The copy is made under an inactive holder, so its agent wakes already knowing it was spawned.
  GameObject& holder = engine().createObject("spawn holder");
  holder.setActive(false);
  GameObject* o = engine().instantiate(*prefab, &holder);
  if (!o) {
    engine().destroy(holder);
    return nullptr;
  }
  o->transform().setPosition(transform().position());
  o->transform().setRotation(transform().rotation());
  NpcAgent* a = o->getComponentInChildren<NpcAgent>(true);
  if (a) {
    a->spawned = true;
    a->huntPlayer = huntPlayer;
    a->waypointGroup = waypointGroup;
    a->firstWaypoint = firstWaypoint;
    a->walkOnPatrol = false;
    a->standWatch = false;
    a->NPCSpawnerComponent = this;
  }
  o->transform().setParent(nullptr, true);
  engine().destroy(holder);
  ++spawnedCount;
  if (!a) return o;
  NPCs.emplace_back(a);
  a->SpawnNPC();
  // A hunter is sent at the player at once. An agent with a route already runs to its first
  // waypoint (SpawnNPC) and walks the route from there; an ordered move on top would make the
  // patrol stand guard wherever that move ended.
  if (huntPlayer)
    if (PlayerVitals* v = PlayerVitals::instance.get()) a->GoToPosition(v->transform().position(), true);
  return o;
}

void NpcSpawnPoint::UnregisterSpawnedNPC(NpcAgent& npc) {
  std::erase_if(NPCs, [&npc](const Ref<NpcAgent>& r) { return !r || r.get() == &npc; });
}

QL_REFLECT(NpcSpawnPoint) {
  t.field("NPCPrefab", &NpcSpawnPoint::NPCPrefab);
  t.field("huntPlayer", &NpcSpawnPoint::huntPlayer);
  t.field("waypointGroup", &NpcSpawnPoint::waypointGroup);
  t.field("firstWaypoint", &NpcSpawnPoint::firstWaypoint);
  t.field("spawnDelay", &NpcSpawnPoint::spawnDelay);
  t.field("maxActiveNpcs", &NpcSpawnPoint::maxActiveNpcs);
  t.field("totalToSpawn", &NpcSpawnPoint::totalToSpawn);
  t.method("SpawnNpc_fn", &NpcSpawnPoint::SpawnNpc_fn);
}

}  // namespace ql

#pragma once
// Spawns NPC agents from a template at its own place: marks each `spawned`, hands it the route
// (or the hunt), starts it with SpawnNPC and orders it to its first waypoint or to the player.
// Keeps the live ones in NPCs until BodyDamage reports their death.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class NpcAgent;
class WaypointRoute;

class NpcSpawnPoint : public Component {
 public:
  Ref<GameObject> NPCPrefab;  // a template ("@Zombie") or a scene object
  bool huntPlayer = false;
  Ref<WaypointRoute> waypointGroup;
  int firstWaypoint = 1;
  float spawnDelay = 0;  // s between automatic spawns; 0 spawns only on request
  int maxActiveNpcs = 5;
  int totalToSpawn = 0;             // 0 = no limit
  std::vector<Ref<NpcAgent>> NPCs;  // spawned and alive
  int spawnedCount = 0;

  void Start() override;
  void Update() override;

  // One agent now, if the limits allow; its object, or nullptr.
  GameObject* SpawnNpc();
  void SpawnNpc_fn();
  void UnregisterSpawnedNPC(NpcAgent& npc);

 private:
  double nextSpawn_ = 0;
};

}  // namespace ql

#pragma once
// The registry of live NPC agents (on the scene object "NPC Manager"): target search by faction
// and the group move order of the player's use action.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class NpcAgent;

class NpcRoster : public Component {
 public:
  std::vector<Ref<NpcAgent>> Npcs;
  Ref<GameObject> playerObj;  // the player (PlayerVitals.instance's object) when unset

  // The roster of the scene: the one on "NPC Manager", else any.
  static NpcRoster* find(Engine& engine);

  void Register(NpcAgent& npc);
  void Unregister(NpcAgent& npc);

  // Sets the asking agent's target: the player, or the nearest hostile agent within `distance`.
  void FindClosestTarget(GameObject* NPC, NpcAgent* NpcAIcomponent, Vec3 myPos, float distance,
                         int myFaction);
  // Sends the player's followers (faction 1, not led by a zone) to `position`, running.
  void MoveFolowingNpcs(Vec3 position);

  GameObject* player() const;
  // 0.25 x the player's capsule height (the height agents aim at).
  float playerChestHeight() const;
};

}  // namespace ql

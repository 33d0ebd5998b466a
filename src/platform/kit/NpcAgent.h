#pragma once
// The part of an NPC agent that the kit sees. The game's agent (`AI`) derives from this and
// registers these fields with its own (reflectNpcAgentFields); the kit's roster, spawn points,
// move zones, damage and attack components read and write them and call the four operations.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/kit/WaypointRoute.h"

namespace ql {

class AudioSource;
class NavMeshAgent;
class NpcSpawnPoint;
template <class C>
class TypeBuilder;

class NpcAgent : public Component {
 public:
  // Mode and orders.
  int factionNum = 1;  // 1 friendly, 2 enemy, 3 hostile to all
  bool huntPlayer = false;
  bool standWatch = false;
  bool walkOnPatrol = true;
  bool spawned = false;  // made by an NpcSpawnPoint, which starts it itself
  bool followOnUse = false;
  bool followPlayer = false;
  bool orderedMove = false;
  bool leadPlayer = false;  // led by a MoveZone; left out of group moves
  bool followed = false;    // a MoveZone's order is under way
  bool cancelRotate = false;
  Ref<WaypointRoute> waypointGroup;
  int firstWaypoint = 1;  // 1-based
  float pickNextDestDist = 2.5f;
  Ref<NpcSpawnPoint> NPCSpawnerComponent;

  // Perception and the reaction to being hurt.
  Ref<GameObject> target;  // the object whose transform is the target
  Ref<NpcAgent> TargetAIComponent;
  float targetEyeHeight = 0;
  Vec3 lastVisibleTargetPosition{};
  float eyeHeight = 0.4f;
  Vec3 upVec = Vec3::up();
  bool heardPlayer = false;
  bool damaged = false;
  bool playerAttacked = false;
  bool ignoreFriendlyFire = false;
  bool playerIsBehind = false;
  float attackedTime = -16;
  float attackTime = -16;
  float sneakRangeMod = 0.4f;

  // Voice.
  Ref<AudioSource> vocalFx;
  std::string moveToFx1, moveToFx2;

  // (Re)starts the agent's behaviour from scratch.
  virtual void SpawnNPC() = 0;
  // Home becomes `position`; `runToPos` makes the move an ordered run.
  virtual void GoToPosition(Vec3 position, bool runToPos) = 0;
  // The player's follow-or-stay order.
  virtual void CommandNPC() = 0;
  // A turn towards `position`; the caller starts it (under the name "RotateTowards").
  virtual Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) = 0;

  // Faction hostility between agents: 1, 2 and 3 each fight the other two; other numbers no one.
  static bool hostile(int myFaction, int otherFaction);
  // In the fight: active, and its body (if it has one) neither marked dead nor out of hit points.
  bool standing() const;
  // The agent's own navigation agent, if any.
  NavMeshAgent* navAgent() const;
};

template <class C>
void reflectNpcAgentFields(TypeBuilder<C>& t) {
  t.field("factionNum", &NpcAgent::factionNum);
  t.field("huntPlayer", &NpcAgent::huntPlayer);
  t.field("standWatch", &NpcAgent::standWatch);
  t.field("walkOnPatrol", &NpcAgent::walkOnPatrol);
  t.field("spawned", &NpcAgent::spawned);
  t.field("followOnUse", &NpcAgent::followOnUse);
  t.field("followPlayer", &NpcAgent::followPlayer);
  t.field("orderedMove", &NpcAgent::orderedMove);
  t.field("leadPlayer", &NpcAgent::leadPlayer);
  t.field("followed", &NpcAgent::followed);
  t.field("waypointGroup", &NpcAgent::waypointGroup);
  t.field("firstWaypoint", &NpcAgent::firstWaypoint);
  t.field("pickNextDestDist", &NpcAgent::pickNextDestDist);
  t.field("eyeHeight", &NpcAgent::eyeHeight);
  t.field("ignoreFriendlyFire", &NpcAgent::ignoreFriendlyFire);
  t.field("sneakRangeMod", &NpcAgent::sneakRangeMod);
  t.field("moveToFx1", &NpcAgent::moveToFx1);
  t.field("moveToFx2", &NpcAgent::moveToFx2);
}

}  // namespace ql

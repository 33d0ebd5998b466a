#include "KitFixture.h"
#include "platform/kit/MoveZone.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcSpawnPoint.h"
#include "platform/kit/WaypointRoute.h"

namespace ql {
namespace {

using NpcComponentsTest = KitTest;

TEST_F(NpcComponentsTest, ASpawnPointMarksItsAgentBeforeItWakesThenStartsIt) {
  // Parked far from the spawn point, so that the original stays out of the way of its copies.
  TestAgent& prefab = zombie("Prefab", {50, 0, 50});
  prefab.gameObject().setActive(false);
  GameObject& route = make("Route", {}, [](GameObject& g) { g.addComponent<WaypointRoute>(); });
  // Waypoints are indexed from 0, so firstWaypoint = 1 below means W1.
  route.getComponent<WaypointRoute>()->wayPoints = {&make(
                                                        "W0", {1, 0, 0}, [](GameObject&) {}, &route),
                                                    &make(
                                                        "W1", {2, 0, 5}, [](GameObject&) {}, &route)};
  GameObject& sp = make("Spawn", {0, 0, 0}, [](GameObject& g) { g.addComponent<NpcSpawnPoint>(); });
  auto* s = sp.getComponent<NpcSpawnPoint>();
  s->NPCPrefab = &prefab.gameObject();
  s->waypointGroup = route.getComponent<WaypointRoute>();
  s->firstWaypoint = 1;
  s->maxActiveNpcs = 1;
  prefab.gameObject().setActive(true);  // the copy is made active
  GameObject* o = s->SpawnNpc();
  ASSERT_NE(o, nullptr);
  auto* a = o->getComponent<TestAgent>();
  EXPECT_TRUE(a->spawned);
  EXPECT_FALSE(a->walkOnPatrol);
  EXPECT_EQ(a->NPCSpawnerComponent.get(), s);
  // The spawn point itself calls SpawnNPC, and does so once.
  EXPECT_EQ(a->spawns, 1);
  // No order on top: the agent sets off along its route itself, and an ordered move would end
  // the patrol where it arrived.
  EXPECT_TRUE(a->orders.empty());
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_EQ(s->SpawnNpc(), nullptr);  // the limit of one live agent
  // Its death takes it off the spawn point's list.
  o->transform().find("Torso")->gameObject().getComponent<HitZone>()->ApplyDamage(500, {}, {}, nullptr, false,
                                                                                  false);
  // The 500 damage is far above the prefab's 100 hit points. An emptied list matters because the
  // limit on live agents is counted from it.
  EXPECT_TRUE(s->NPCs.empty());
  EXPECT_FALSE(a->enabled());
}

TEST_F(NpcComponentsTest, AHuntingSpawnPointSendsItsAgentAtThePlayer) {
  PlayerVitals& p = player({7, 1, 3});
  TestAgent& prefab = zombie("Prefab", {50, 0, 50});
  GameObject& sp =
      make("Spawn", {}, [](GameObject& g) { g.addComponent<NpcSpawnPoint>()->huntPlayer = true; });
  auto* s = sp.getComponent<NpcSpawnPoint>();
  s->NPCPrefab = &prefab.gameObject();
  auto* a = s->SpawnNpc()->getComponent<TestAgent>();
  EXPECT_TRUE(a->huntPlayer);
  // Unlike an agent with a route, a hunting one gets a move order, exactly one, to where the
  // player stands at the time of the spawn.
  ASSERT_EQ(a->orders.size(), 1u);
  EXPECT_EQ(a->orders[0].first, p.transform().position());
}

TEST_F(NpcComponentsTest, AMoveZoneOrdersItsAgentOnceAndSwitchesOffOnArrival) {
  PlayerVitals& p = player({20, 1, 0});
  TestAgent& guide = zombie("Guide", {0, 0, 0});
  guide.factionNum = 1;
  guide.followOnUse = true;
  GameObject& next = make("Next", {}, [](GameObject&) {});
  // Starts switched off, so that finding it active later proves this zone passed the lead on.
  next.setActive(false);
  GameObject& goal = make("Goal", {0, 0, 10}, [](GameObject&) {});
  // The zone's fields are filled in while it is inactive, so it already knows its agent and goal
  // when it wakes.
  GameObject& zone = make("Zone", {0, 1, 0}, [&](GameObject& g) {
    auto* c = g.addComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = {4, 3, 4};
    auto* z = g.addComponent<MoveZone>();
    z->npcToMove = &guide;
    z->movePosition = &goal;
    z->nextZone = &next;
  });
  e.step();
  EXPECT_TRUE(guide.leadPlayer);
  EXPECT_FALSE(guide.followOnUse);
  e.stepFrames(5);
  EXPECT_TRUE(guide.orders.empty());  // the player is not inside yet
  // The box is 4 m wide around the origin, reaching 2 m to either side, so this puts the player
  // inside where 20 m away was not.
  p.transform().setPosition({0, 1, 0});
  e.stepFrames(5);
  ASSERT_EQ(guide.orders.size(), 1u);
  EXPECT_EQ(guide.orders[0].first, (Vec3{0, 0, 10}));
  EXPECT_TRUE(guide.followed);
  EXPECT_TRUE(next.activeSelf());
  guide.transform().setPosition({0, 0, 9});  // arrived within pickNextDestDist
  e.step();
  EXPECT_FALSE(guide.followed);
  EXPECT_FALSE(zone.activeSelf());
  // Five frames inside the zone and the arrival added no second order.
  EXPECT_EQ(guide.orders.size(), 1u);
}

TEST_F(NpcComponentsTest, AnNpcStrikesThePlayerWithinReachAndItsOwnRate) {
  PlayerVitals& p = player({0, 1, 1.5f});
  TestAgent& z = zombie("Z", {0, 0, 0});
  auto* gun = z.gameObject().addComponent<NpcGun>();
  gun->damage = 10;
  gun->fireRate = 1;
  z.target = &p.gameObject();
  z.lastVisibleTargetPosition = p.transform().position();
  // The gun limits its own rate, so calling it every frame is fine. With one second between
  // strikes, they land at about 0 s and 1 s, and 2 x 10 damage takes the player from 200 to 180.
  for (int f = 0; f < 90; ++f) {  // 1.5 s of calls every frame: two strikes
    gun->Fire();
    e.step();
  }
  EXPECT_EQ(gun->strikes, 2);
  EXPECT_FLOAT_EQ(p.hitPoints, 180);
  // Reach is measured to the last seen position, not to the player, who is still standing 1.5 m
  // away. The strike is counted all the same, but takes no hit points.
  z.lastVisibleTargetPosition = {0, 1, 5};  // out of reach: a swing at the air
  e.stepSeconds(1.0);
  gun->Fire();
  EXPECT_EQ(gun->strikes, 3);
  EXPECT_FLOAT_EQ(p.hitPoints, 180);
}

TEST_F(NpcComponentsTest, ARangedNpcShotStopsAtTheFirstThingThatIsNotItself) {
  PlayerVitals& p = player({0, 1, 10});
  TestAgent& z = zombie("Z", {0, 0, 0});
  auto* gun = z.gameObject().addComponent<NpcGun>();
  gun->melee = false;
  gun->damage = 15;
  z.eyeHeight = 1.2f;  // from inside its own torso: its own zones do not stop the shot
  z.lastVisibleTargetPosition = p.transform().position();
  e.step();
  gun->Fire();
  EXPECT_FLOAT_EQ(p.hitPoints, 185);
  // Stands halfway between the agent at z = 0 and the player at z = 10, so the second shot ends
  // there and the 185 left by the first one stays.
  make("Wall", {0, 1, 5}, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {4, 4, 0.2f}; });
  e.stepSeconds(1.1);
  gun->Fire();
  EXPECT_FLOAT_EQ(p.hitPoints, 185);
}

}  // namespace
}  // namespace ql

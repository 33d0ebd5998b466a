// Patrols: the order in which routes are walked, the hand-over to guarding, routes that point
// outside themselves, and the agent a spawn point sends to its first waypoint.
#include <vector>

#include "AiWorld.h"
#include "platform/kit/NpcSpawnPoint.h"

namespace ql {
namespace {

using namespace aitest;

// Sends agents along waypoint routes and checks which waypoints they head for and where they end
// up. A test builds its route first, because the agent needs the pointer before it wakes, then
// steps the engine through walk, which notes each change of the agent's current waypoint. No
// player is placed, so the patrols run undisturbed. Settings and spawn points number waypoints
// from 1, while the recorded orders use list indices from 0.
class Patrolling : public ::testing::Test {
 protected:
  Patrolling() {
    w.floor();
    w.roster();
    e.stepSeconds(1.1);
  }
  // Waypoints 8 m apart along x, from x = -8.
  WaypointRoute& line(int n) {
    // Three waypoints lie at x = -8, 0 and 8. The floor ends at x = 20, so a route can have at
    // most four: the fifth would be at 24.
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) pts.push_back({-8.0f + 8.0f * static_cast<float>(i), 0, 6});
    return w.route(pts);
  }
  // The list indices of the waypoints walked to, in order, over `seconds`.
  std::vector<int> walk(AI& a, double seconds) {
    // An entry is added when the agent's target changes, not when it arrives, so the last one may
    // still be on its way. Before a first waypoint is chosen the pointer is null, equals `last`,
    // and adds nothing.
    std::vector<int> order;
    const WaypointRoute* r = a.waypointGroup.get();
    GameObject* last = nullptr;
    const double end = e.time().time + seconds;
    while (e.time().time < end) {
      if (GameObject* cur = a.curWayPoint.get(); cur != last) {
        order.push_back(r->indexOf(cur));
        last = cur;
      }
      e.step();
    }
    return order;
  }
  // Starts 12 m from the first waypoint. At 5 m/s that takes about 2.4 s and each 8 m leg 1.6 s,
  // so the longest listed order fits well into the 16 s the test walks.
  AI& patroller(WaypointRoute& r, bool once = false, int first = 1) {
    return w.agent("Z", {-8, 0, -6}, [&](AI& ai) {
      ai.waypointGroup = &r;
      ai.patrolOnce = once;
      ai.firstWaypoint = first;
      ai.walkSpeed = 5;
    });
  }
  Engine e;
  AiWorld w{e};
};

struct OrderCase {
  const char* name;
  int waypoints;
  bool once;
  std::vector<int> order;  // waypoints walked to
  int guardsAt;            // -1: still patrolling at the end
};

class RouteOrder : public Patrolling, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RouteOrder, IsWalkedBackAndForthOrOnceThenGuarded) {
  const OrderCase& c = GetParam();
  WaypointRoute& r = line(c.waypoints);
  AI& a = patroller(r, c.once);
  const std::vector<int> order = walk(a, 16);
  // Has to stop the test on a short list, since the next line copies that many entries. An agent
  // that keeps patrolling usually records more than the case lists, so only the beginning is
  // compared.
  ASSERT_GE(order.size(), c.order.size());
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + static_cast<long>(c.order.size())), c.order);
  if (c.guardsAt >= 0) {
    EXPECT_EQ(order.size(), c.order.size()) << "no waypoint after the last";
    Vec3 wp;
    ASSERT_TRUE(r.position(c.guardsAt, wp));
    EXPECT_EQ(a.startPosition, wp) << "its new home";
    EXPECT_LT(flatDistance(a.transform().position(), wp), a.pickNextDestDist);
  }
}

// On three waypoints the walk turns at the end: 0, 1, 2, then back over 1 to 0, and forward to 1
// again. A route of one point has nowhere to go on to, so the agent guards it even without
// patrolOnce.
INSTANTIATE_TEST_SUITE_P(Cases, RouteOrder,
                         ::testing::Values(OrderCase{"ThreeWaypoints", 3, false, {0, 1, 2, 1, 0, 1}, -1},
                                           OrderCase{"TwoWaypoints", 2, false, {0, 1, 0, 1, 0}, -1},
                                           OrderCase{"OneWaypoint", 1, false, {0}, 0},
                                           OrderCase{"Once", 3, true, {0, 1, 2}, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

struct PickCase {
  bool backwards;
  int number;
  int next;  // -1: nothing
  bool backwardsAfter;
};

TEST_F(Patrolling, PickingTheNextWaypointStaysInsideTheRoute) {
  WaypointRoute& r = line(3);
  AI& a = w.agent("Z", {0, 0, -6}, [&](AI& ai) {
    ai.standWatch = true;
    ai.waypointGroup = &r;
  });
  // At the last index, 2, the direction flips and 1 comes next; at 0 going backwards it flips
  // again and gives 1. Index 5 flips the direction too but yields nothing, while -1 going forwards
  // leads to 0.
  const PickCase cases[] = {
      {false, 0, 1, false}, {false, 1, 2, false}, {false, 2, 1, true},  {true, 1, 0, true},
      {true, 0, 1, false},  {false, 5, -1, true}, {true, -1, -1, true}, {false, -1, 0, false},
  };
  for (const PickCase& c : cases) {
    // The call can change the direction, so it is set anew for each case.
    a.countBackwards = c.backwards;
    Ref<GameObject> next = a.PickNextWaypoint(a.curWayPoint, c.number);
    EXPECT_EQ(next ? r.indexOf(next.get()) : -1, c.next) << c.backwards << " " << c.number;
    EXPECT_EQ(a.countBackwards, c.backwardsAfter) << c.backwards << " " << c.number;
  }
}

// A first waypoint outside the route, or an emptied slot, leaves the agent guarding its home.
TEST_F(Patrolling, AMissingFirstWaypointGuardsHome) {
  WaypointRoute& r = line(3);
  r.wayPoints[1].reset();
  // The route has numbers 1 to 3, so 0 and 4 are just outside and -3 is far out; 2 is the slot at
  // index 1 that was emptied above.
  for (int first : {0, 4, 2, -3}) {
    AI& a = patroller(r, false, first);
    const Vec3 home = a.transform().position();
    e.stepSeconds(2);
    EXPECT_FALSE(a.curWayPoint) << first;
    EXPECT_EQ(a.startPosition, home) << first;
    EXPECT_LT(flatDistance(a.transform().position(), home), 0.3f) << first;
    e.destroy(a.gameObject());
    e.step();
  }
}

struct SpawnedCase {
  int firstWaypoint;       // 1-based, as the spawn point's setting
  std::vector<int> order;  // list indices walked to
};

class SpawnedPatrol : public Patrolling, public ::testing::WithParamInterface<SpawnedCase> {};

// A spawn point's agent runs to the route's waypoint number `firstWaypoint` and walks the route
// on from there; it never stops to stand guard on the way.
TEST_P(SpawnedPatrol, RunsToItsFirstWaypointThenWalksTheRoute) {
  const SpawnedCase& c = GetParam();
  WaypointRoute& r = line(3);
  GameObject& templates = w.make("Templates", {}, [](GameObject&) {});
  // The parent must be inactive before the agent is made: the helper ends by activating the agent,
  // and only this parent keeps the template asleep.
  templates.setActive(false);
  w.agent(
      "Zombie", {},
      [](AI& ai) {
        ai.walkSpeed = 2.5f;
        ai.runSpeed = 5;
      },
      0, &templates);
  GameObject& point = w.make("Spawner", {-10, 0, -10}, [&](GameObject& g) {
    auto* sp = g.addComponent<NpcSpawnPoint>();
    // The template is the parent's only child. The fields are set while the spawn point is still
    // inactive.
    sp->NPCPrefab = &templates.transform().child(0)->gameObject();
    sp->waypointGroup = &r;
    sp->firstWaypoint = c.firstWaypoint;
  });
  GameObject* z = point.getComponent<NpcSpawnPoint>()->SpawnNpc();
  ASSERT_NE(z, nullptr);
  AI& a = *z->getComponent<AI>();
  // No step has run since the spawn, so these values are in place as soon as SpawnNpc returns.
  EXPECT_TRUE(a.spawned);
  EXPECT_FALSE(a.walkOnPatrol);
  // Even the nearest waypoint is about 16 m away, over 3 s at 5 m/s, so after one second the agent
  // is still on its first run.
  e.stepSeconds(1);
  EXPECT_FLOAT_EQ(a.agent->speed, 5) << "running there";
  EXPECT_EQ(a.curWayPoint.get(), r.wayPoints[static_cast<size_t>(c.firstWaypoint - 1)].get());
  const std::vector<int> order = walk(a, 16);
  ASSERT_GE(order.size(), c.order.size()) << "stopped patrolling";
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + static_cast<long>(c.order.size())), c.order);
  // Reaching the first waypoint switches the agent from running to the normal patrol, at the
  // template's walking speed.
  EXPECT_TRUE(a.walkOnPatrol);
  EXPECT_FALSE(a.orderedMove);
  EXPECT_FLOAT_EQ(a.agent->speed, 2.5f) << "walking on";
}

// Starting at number 2 means index 1: the agent goes on to 2 and turns back to 1. Starting at
// number 3 it is already at the end and walks back at once.
INSTANTIATE_TEST_SUITE_P(Cases, SpawnedPatrol,
                         ::testing::Values(SpawnedCase{1, {0, 1, 2}}, SpawnedCase{2, {1, 2, 1}},
                                           SpawnedCase{3, {2, 1, 0}}),
                         [](const auto& i) { return "First" + std::to_string(i.param.firstWaypoint); });

}  // namespace
}  // namespace ql

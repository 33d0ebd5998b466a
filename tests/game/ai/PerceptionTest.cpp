// Sight and hearing: what one sight-and-hearing test makes of the player, the walls and the
// hits of its ray. Most cases hold the agent still (its routines stopped) and run the test once.
#include "AiWorld.h"

namespace ql {
namespace {

using namespace aitest;

class Perception : public ::testing::Test {
 protected:
  Perception() {
    w.floor();
    w.roster();
  }
  // Past the scene's first second, so engagements start without their opening wait.
  void settle() { e.stepSeconds(1.1); }
  // An agent that only perceives when asked: spawned more than 1 s ago, routines stopped.
  AI& still(Vec3 pos, float yaw, const std::function<void(AI&)>& configure = {}) {
    AI& a = w.agent("Z", pos, configure, yaw);
    a.StopAllCoroutines();
    e.stepSeconds(1.05);
    return a;
  }
  Engine e;
  AiWorld w{e};
};

TEST_F(Perception, NothingChangesInTheFirstSecondAfterSpawning) {
  w.player();
  settle();
  AI& a = w.agent("Z", {0, 0, -8});  // faces +z, the player in plain view
  const float spawned = a.spawnTime;
  ASSERT_TRUE(w.stepUntil([&] { return a.now() >= spawned + 0.95f; }, 2));
  EXPECT_TRUE(a.target) << "the roster's search is not held back";
  EXPECT_FALSE(a.targetVisible);
  ASSERT_TRUE(w.stepUntil([&] { return a.now() >= spawned + 1.25f; }, 2));
  EXPECT_TRUE(a.targetVisible);
}

struct HearingCase {
  const char* name;
  bool silent;
  float droppedAgo;  // s since the player dropped something; < 0 for never
  float distance;    // m from the agent
  bool heard;
};

class Hearing : public Perception, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(Hearing, AShotIsHeardUnlessSilentJustAfterADropOrOutOfEarshot) {
  const HearingCase& c = GetParam();
  PlayerVitals& p = w.player(0, 0);
  settle();
  // Facing away: hearing needs no sight.
  AI& a = still({0, 0, -c.distance}, 180, [](AI& ai) { ai.listenRange = 12; });
  WeaponUnit* gun = a.PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
  ASSERT_NE(gun, nullptr);
  gun->silentShots = c.silent;
  gun->shootStartTime = a.now() - 0.5f;
  if (c.droppedAgo >= 0) p.getComponent<PlayerWalker>()->dropTime = a.now() - c.droppedAgo;
  a.CanSeeTarget();
  EXPECT_EQ(a.heardPlayer, c.heard);
  EXPECT_EQ(a.target.get() == &p.gameObject(), c.heard);
  if (c.heard) {
    EXPECT_NEAR(a.timeout, a.now() + 6, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Hearing,
                         ::testing::Values(HearingCase{"Shot", false, -1, 10, true},
                                           HearingCase{"SilentWeapon", true, -1, 10, false},
                                           HearingCase{"JustDropped", false, 1.0f, 10, false},
                                           HearingCase{"DroppedLongAgo", false, 3.0f, 10, true},
                                           HearingCase{"OutOfEarshot", false, -1, 13, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Perception, AFriendNeitherHearsNorPicksAPlayerWhoNeverHurtIt) {
  PlayerVitals& p = w.player();
  settle();
  AI& a = w.agent("Friend", {0, 0, -6}, [](AI& ai) { ai.factionNum = 1; });
  WeaponUnit* gun = a.PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
  gun->shootStartTime = a.now();
  e.stepSeconds(1.5);
  gun->shootStartTime = a.now();
  e.stepSeconds(0.4);
  EXPECT_FALSE(a.heardPlayer);
  EXPECT_FALSE(a.target);
  a.playerAttacked = true;  // what a hit by the player leaves behind
  gun->shootStartTime = a.now();
  e.stepSeconds(0.4);
  EXPECT_TRUE(a.heardPlayer);
  EXPECT_EQ(a.target.get(), &p.gameObject());
}

struct ObstacleCase {
  const char* name;
  bool targetThePlayer;  // else an enemy standing beyond the player
  bool playerAttacked;
  bool playerInLine;
  bool visible;
};

class PlayerAsObstacle : public Perception, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(PlayerAsObstacle, AFriendUnhurtByThePlayerCannotSeeThroughItsCapsule) {
  const ObstacleCase& c = GetParam();
  PlayerVitals& p = w.player(c.playerInLine ? 0.0f : 3.0f, 0);
  settle();
  AI& enemy = w.agent("Enemy", {0, 0, 6});
  enemy.StopAllCoroutines();
  AI& a = still({0, 0, -6}, 0, [&](AI& ai) {
    ai.factionNum = 1;
    ai.playerAttacked = c.playerAttacked;
  });
  if (c.targetThePlayer) {
    a.target = &p.gameObject();
    a.targetEyeHeight = 0.45f;
  } else {
    a.target = &enemy.gameObject();
    a.TargetAIComponent = &enemy;
    a.targetEyeHeight = enemy.eyeHeight;
  }
  a.heardPlayer = true;  // alert, so the test is about the ray alone
  a.CanSeeTarget();
  EXPECT_EQ(a.targetVisible, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerAsObstacle,
                         ::testing::Values(ObstacleCase{"EnemyBehindThePlayer", false, false, true, false},
                                           ObstacleCase{"EnemyWithThePlayerAside", false, false, false, true},
                                           ObstacleCase{"ThePlayerItself", true, false, true, false},
                                           ObstacleCase{"ThePlayerAfterItHurtTheFriend", true, true, true,
                                                        true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct BehindCase {
  const char* name;
  float yaw;  // of the agent at (0, 0, -6); 0 faces the player
  bool sprinting, hurtRecently, hunting;
  bool visible;
};

class Behind : public Perception, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(Behind, APlayerCreepingUpFromBehindIsNotSeen) {
  const BehindCase& c = GetParam();
  PlayerVitals& p = w.player();
  settle();
  AI& a = still({0, 0, -6}, c.yaw, [&](AI& ai) { ai.huntPlayer = c.hunting; });
  p.getComponent<PlayerWalker>()->sprintActive = c.sprinting;  // the walker sets it every frame
  a.target = &p.gameObject();
  a.targetEyeHeight = 0.45f;
  if (c.hurtRecently) a.attackedTime = a.now() - 1;
  a.CanSeeTarget();
  EXPECT_EQ(a.targetVisible, c.visible);
  EXPECT_EQ(a.playerIsBehind, !c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, Behind,
                         ::testing::Values(BehindCase{"InFront", 0, false, false, false, true},
                                           BehindCase{"Behind", 180, false, false, false, false},
                                           BehindCase{"JustInsideTheBackArc", 125, false, false, false,
                                                      false},
                                           BehindCase{"BesideIsStillSeen", 110, false, false, false, true},
                                           BehindCase{"BehindButSprinting", 180, true, false, false, true},
                                           BehindCase{"BehindAnAlertAgent", 180, false, true, false, true},
                                           BehindCase{"BehindAHunter", 180, false, false, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct RayCase {
  const char* name;
  float wallNear, wallFar;  // z extent of a thin wall on the sight line; the player's centre is at z = 0
  bool visible;
};

class RayOrder : public Perception, public ::testing::WithParamInterface<RayCase> {};

// The engine hands the hits back nearest first, so whichever the ray meets first decides.
TEST_P(RayOrder, TheHitsAreTakenInTheOrderTheQueryReturns) {
  const RayCase& c = GetParam();
  w.box("Wall", {-1, 0, c.wallNear}, {1, 3, c.wallFar});
  PlayerVitals& p = w.player();
  p.getComponent<PlayerWalker>()->setEnabled(false);  // held where it stands, wall or no wall
  settle();
  AI& a = still({0, 0, -8}, 0);
  a.target = &p.gameObject();
  a.targetEyeHeight = 0.45f;
  a.heardPlayer = true;
  a.CanSeeTarget();
  EXPECT_EQ(a.targetVisible, c.visible);
  if (c.visible) {
    ASSERT_TRUE(a.attackHit.collider);
    EXPECT_EQ(a.attackHit.gameObject(), &p.gameObject());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RayOrder,
                         ::testing::Values(RayCase{"WallBeforeThePlayer", -2.1f, -2.0f, false},
                                           RayCase{"WallInsideThePlayersBody", -0.25f, -0.15f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Perception, ATargetThatGoesAwayIsDropped) {
  w.player();
  settle();
  AI& enemy = w.agent("Enemy", {0, 0, 6});
  AI& a = still({0, 0, -6}, 0, [](AI& ai) { ai.factionNum = 1; });
  a.target = &enemy.gameObject();
  a.TargetAIComponent = &enemy;
  a.heardTarget = true;
  enemy.setEnabled(false);  // what a death does to its agent
  a.CanSeeTarget();
  EXPECT_FALSE(a.target);
  EXPECT_FALSE(a.TargetAIComponent);
  EXPECT_FALSE(a.heardTarget);
}

}  // namespace
}  // namespace ql

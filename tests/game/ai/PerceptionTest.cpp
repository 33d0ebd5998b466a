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
  float shotAgo;     // s since the player's weapon fired
  float droppedAgo;  // s since the player dropped something; < 0 for never
  float distance;    // m from the agent
  bool heard;
};

class Hearing : public Perception, public ::testing::WithParamInterface<HearingCase> {};

// Heard: a shot less than 2 s old, not silent, more than 2.5 s after a drop, within earshot.
TEST_P(Hearing, AShotIsHeardUnlessSilentStaleJustAfterADropOrOutOfEarshot) {
  const HearingCase& c = GetParam();
  PlayerVitals& p = w.player(0, 0);
  settle();
  // Facing away: hearing needs no sight.
  AI& a = still({0, 0, -c.distance}, 180, [](AI& ai) { ai.listenRange = 12; });
  WeaponUnit* gun = a.PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
  ASSERT_NE(gun, nullptr);
  gun->silentShots = c.silent;
  gun->shootStartTime = a.now() - c.shotAgo;
  if (c.droppedAgo >= 0) p.getComponent<PlayerWalker>()->dropTime = a.now() - c.droppedAgo;
  a.CanSeeTarget();
  EXPECT_EQ(a.heardPlayer, c.heard);
  EXPECT_EQ(a.target.get() == &p.gameObject(), c.heard);
  if (c.heard) {
    EXPECT_NEAR(a.timeout, a.now() + 6, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hearing,
    ::testing::Values(HearingCase{"Shot", false, 0.5f, -1, 10, true},
                      HearingCase{"ShotJustUnderTwoSecondsAgo", false, 1.9f, -1, 10, true},
                      HearingCase{"ShotJustOverTwoSecondsAgo", false, 2.1f, -1, 10, false},
                      HearingCase{"SilentWeapon", true, 0.5f, -1, 10, false},
                      HearingCase{"DroppedJustUnderTheWindow", false, 0.5f, 2.4f, 10, false},
                      HearingCase{"DroppedJustOverTheWindow", false, 0.5f, 2.6f, 10, true},
                      HearingCase{"JustInEarshot", false, 0.5f, -1, 11.9f, true},
                      HearingCase{"JustOutOfEarshot", false, 0.5f, -1, 12.1f, false}),
    [](const auto& i) { return std::string(i.param.name); });

// Once it has heard the player, the agent looks instead of listening again: the sight test runs
// and the hearing does not stretch the search.
TEST_F(Perception, AnAgentThatHeardThePlayerLooksRatherThanListensAgain) {
  PlayerVitals& p = w.player();
  settle();
  AI& a = still({0, 0, -8}, 0);
  a.target = &p.gameObject();
  a.targetEyeHeight = 0.45f;
  a.heardPlayer = true;
  a.timeout = a.now() + 1;
  a.PlayerWeaponsComponent->CurrentWeaponBehaviorComponent->shootStartTime = a.now();
  a.CanSeeTarget();
  EXPECT_TRUE(a.targetVisible);
  EXPECT_NEAR(a.timeout, a.now() + 1, 1e-4f);
}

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
  bool sprinting;
  float hurtAgo;  // s since the agent was last hit; < 0 for never
  bool hunting;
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
  if (c.hurtAgo >= 0) a.attackedTime = a.now() - c.hurtAgo;
  a.CanSeeTarget();
  EXPECT_EQ(a.targetVisible, c.visible);
  EXPECT_EQ(a.playerIsBehind, !c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Behind,
    ::testing::Values(BehindCase{"InFront", 0, false, -1, false, true},
                      BehindCase{"Behind", 180, false, -1, false, false},
                      BehindCase{"JustInsideTheBackArc", 125, false, -1, false, false},
                      BehindCase{"BesideIsStillSeen", 110, false, -1, false, true},
                      BehindCase{"BehindButSprinting", 180, true, -1, false, true},
                      BehindCase{"BehindAnAgentHurtJustUnderSixSecondsAgo", 180, false, 5.9f, false, true},
                      BehindCase{"BehindAnAgentHurtJustOverSixSecondsAgo", 180, false, 6.1f, false, false},
                      BehindCase{"BehindAHunter", 180, false, -1, true, true}),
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

struct OwnBodyCase {
  const char* name;
  bool partOfTheAgent;  // the box before its eyes is one of its own parts (else another body)
  bool wallBehindIt;    // a wall further along the sight line, short of the player
  bool visible;
};

class OwnBody : public Perception, public ::testing::WithParamInterface<OwnBodyCase> {};

// The agent's own body never blinds it, but what lies beyond it still does.
TEST_P(OwnBody, TheAgentSeesPastItsOwnPartsButNotPastAnythingElse) {
  const OwnBodyCase& c = GetParam();
  if (c.wallBehindIt) w.box("Wall", {-1, 0, -2.1f}, {1, 3, -2.0f});
  PlayerVitals& p = w.player();
  p.getComponent<PlayerWalker>()->setEnabled(false);
  settle();
  AI& a = still({0, 0, -8}, 0);
  // A forearm raised across the line from the eye (1.6 m up at z = -8) to the player's chest.
  w.make(
      "Arm", {0, 1.55f, -7.4f},
      [](GameObject& g) {
        auto* box = g.addComponent<BoxCollider>();
        box->size = {0.4f, 0.3f, 0.2f};
        box->kinematic = true;
      },
      c.partOfTheAgent ? &a.gameObject() : nullptr, 13);
  e.step();
  a.target = &p.gameObject();
  a.targetEyeHeight = 0.45f;
  a.heardPlayer = true;
  a.CanSeeTarget();
  EXPECT_EQ(a.targetVisible, c.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnBody,
                         ::testing::Values(OwnBodyCase{"ItsOwnArm", true, false, true},
                                           OwnBodyCase{"AnotherBodysArm", false, false, false},
                                           OwnBodyCase{"ItsOwnArmWithAWallBeyond", true, true, false}),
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

struct LeanCase {
  const char* name;
  float distance;  // m between the agent and the player, flat
  float leanAmt;
  bool onLeanBefore;
  bool alert;     // heard the player
  float hurtAgo;  // s since the agent was hit; < 0 for never
  bool onLeanAfter;
};

class Leaning : public Perception, public ::testing::WithParamInterface<LeanCase> {};

// An alert agent more than 2 m off follows a lean of more than 0.1 to the lean object, and back to
// the body once the player is within 2 m or stands straight.
TEST_P(Leaning, AnAlertAgentTargetsTheLeanObjectWhileThePlayerLeans) {
  const LeanCase& c = GetParam();
  PlayerVitals& p = w.player();
  PlayerWalker& walker = *p.getComponent<PlayerWalker>();
  GameObject& lean = w.make(
      "Lean", {0.5f, 1.7f, 0}, [](GameObject&) {}, &p.gameObject(), 10);
  walker.leanObj = &lean;
  settle();
  AI& a = still({0, 0, -c.distance}, 0);
  a.target = c.onLeanBefore ? &lean : &p.gameObject();
  a.targetEyeHeight = c.onLeanBefore ? 0.0f : 0.45f;
  a.heardPlayer = c.alert;
  if (c.hurtAgo >= 0) a.attackedTime = a.now() - c.hurtAgo;
  walker.leanAmt = c.leanAmt;
  a.CanSeeTarget();
  EXPECT_EQ(a.target.get(), c.onLeanAfter ? &lean : &p.gameObject());
  EXPECT_FLOAT_EQ(a.targetEyeHeight, c.onLeanAfter ? 0.0f : 0.45f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Leaning,
    ::testing::Values(LeanCase{"LeaningAndHeard", 3, 0.2f, false, true, -1, true},
                      LeanCase{"LeaningLeftAndHurtRecently", 3, -0.2f, false, false, 5, true},
                      LeanCase{"LeaningAtAnUnalertAgent", 3, 0.2f, false, false, -1, false},
                      LeanCase{"LeaningWithinTwoMetres", 1.8f, 0.2f, false, true, -1, false},
                      LeanCase{"BarelyLeaning", 3, 0.05f, false, true, -1, false},
                      LeanCase{"StillLeaning", 3, 0.2f, true, true, -1, true},
                      LeanCase{"StandingStraightAgain", 3, 0.05f, true, true, -1, false},
                      LeanCase{"CloseUpWhileLeaning", 1.8f, 0.2f, true, true, -1, false}),
    [](const auto& i) { return std::string(i.param.name); });

struct FightNoiseCase {
  const char* name;
  float struckAgo;  // s since the target agent's hit; it counts as attacking for 2 s after it
  float distance;   // m to the target agent
  bool heard;
};

class FightNoise : public Perception, public ::testing::WithParamInterface<FightNoiseCase> {};

// A target agent behind a wall is heard while it counts as attacking and stands within earshot.
TEST_P(FightNoise, AnUnseenTargetAgentIsHeardWhileItStrikesWithinEarshot) {
  const FightNoiseCase& c = GetParam();
  w.box("Wall", {-2, 0, 2}, {2, 3, 2.3f});
  settle();
  AI& enemy = w.agent("Enemy", {0, 0, c.distance});
  enemy.StopAllCoroutines();
  AI& a = still({0, 0, 0}, 0, [](AI& ai) {
    ai.factionNum = 1;
    ai.listenRange = 12;
  });
  a.target = &enemy.gameObject();
  a.TargetAIComponent = &enemy;
  a.targetEyeHeight = enemy.eyeHeight;
  enemy.attackTime = a.now() - c.struckAgo + 2.0f;
  a.CanSeeTarget();
  EXPECT_FALSE(a.targetVisible);
  EXPECT_EQ(a.heardTarget, c.heard);
  if (c.heard) {
    EXPECT_NEAR(a.timeout, a.now() + 6, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FightNoise,
                         ::testing::Values(FightNoiseCase{"Striking", 1.9f, 10, true},
                                           FightNoiseCase{"StruckOverTwoSecondsAgo", 2.1f, 10, false},
                                           FightNoiseCase{"JustInEarshot", 1, 11.9f, true},
                                           FightNoiseCase{"JustOutOfEarshot", 1, 12.1f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Only a target farther than the range is out of it: exactly at the range it is still tested.
TEST_F(Perception, ATargetExactlyAtTheRangeIsStillLookedAt) {
  PlayerVitals& p = w.player();
  settle();
  AI& a = still({0, 0, -8}, 0);
  a.target = &p.gameObject();
  a.targetEyeHeight = 0.45f;
  a.heardPlayer = true;
  a.CanSeeTarget();
  ASSERT_TRUE(a.targetVisible);
  const float d = a.targetDistance;  // eye 1.6 m up, chest 0.45 m above the capsule's centre
  const float dy = a.transform().position().y + 1.6f - 1.35f;
  ASSERT_NEAR(d, std::sqrt(64.0f + dy * dy), 1e-3f);
  a.attackRangeAmt = d;
  a.CanSeeTarget();
  EXPECT_TRUE(a.targetVisible);
  a.attackRangeAmt = std::nextafter(d, 0.0f);
  a.CanSeeTarget();
  EXPECT_FALSE(a.targetVisible);
  EXPECT_TRUE(a.sightBlocked);
}

struct HurtCase {
  const char* name;
  float hitPointsBefore;  // of 100
  int attacker;           // 0 the player, 1 an agent of the other side, 2 one of its own side
  bool explosion;
  bool turns;
};

class Hurt : public Perception, public ::testing::WithParamInterface<HurtCase> {};

// Judged before the hit: below 65 % of its hit points an agent turns on whoever hurt it, unless
// the hit came from an explosion or from its own side.
TEST_P(Hurt, AnAgentBelowSixtyFivePercentTurnsOnItsAttacker) {
  const HurtCase& c = GetParam();
  PlayerVitals& p = w.player(0, 8);
  settle();
  AI& other = w.agent("Other", {4, 0, 0}, [&](AI& ai) { ai.factionNum = c.attacker == 1 ? 1 : 2; });
  other.StopAllCoroutines();
  AI& a = still({0, 0, 0}, 180);
  ASSERT_FALSE(a.target);
  GameObject* by = c.attacker == 0 ? &p.gameObject() : &other.gameObject();
  a.CharacterDamageComponent->hitPoints = c.hitPointsBefore;
  a.CharacterDamageComponent->ApplyDamage(1, {0, 0, -1}, by->transform().position(), by, c.attacker == 0,
                                          c.explosion, nullptr, 0);
  EXPECT_EQ(a.damaged, c.turns);
  EXPECT_EQ(a.target.get(), c.turns ? by : nullptr);
  EXPECT_EQ(a.TargetAIComponent.get(), c.turns && c.attacker == 1 ? &other : nullptr);
  EXPECT_EQ(a.playerAttacked, c.turns && c.attacker == 0);
  EXPECT_FLOAT_EQ(a.attackedTime, a.now()) << "every hit stamps the time";
}

INSTANTIATE_TEST_SUITE_P(Cases, Hurt,
                         ::testing::Values(HurtCase{"AboveSixtyFivePercent", 66, 0, false, false},
                                           HurtCase{"BelowSixtyFivePercent", 64, 0, false, true},
                                           HurtCase{"ByAnExplosion", 64, 0, true, false},
                                           HurtCase{"ByAnAgentOfTheOtherSide", 64, 1, false, true},
                                           HurtCase{"ByAnAgentOfItsOwnSide", 64, 2, false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ql

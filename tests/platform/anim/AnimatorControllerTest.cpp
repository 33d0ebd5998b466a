/*
 * Steps an engine by hand and checks which state an Animator reaches as its parameters, triggers
 * and clock change, then calls the controller parser and the pose functions directly. gtest builds
 * a new fixture object for each test, so no engine state carries over. A changed parameter is
 * expected to show in the state after the engine has stepped, so the tests set, step and then
 * read.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/BoxRigPoser.h"
#include "platform/anim/PoseLibrary.h"
#include "platform/core/Engine.h"

namespace ql {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  static EngineConfig assets() {
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    return c;
  }
  Animator& zombieAnimator() {
    GameObject& g = e.createObject("Z");
    // Inactive while the controller name is filled in, so the component first becomes active with
    // the name already set.
    g.setActive(false);
    g.addComponent<Animator>()->controller = "Zombie";
    g.setActive(true);
    return *g.getComponent<Animator>();
  }
  // assets() is static, so it can run here while the fixture is still being constructed.
  Engine e{assets()};
};

// The rows build on each other: each starts with the state and parameters the row before left.
// IsCrowled is still set when IsDead arrives, so that row also shows death winning over crawling.
TEST_F(AnimatorTest, TheZombieControllerFollowsTheParametersTheGameSets) {
  Animator& a = zombieAnimator();
  e.step();
  EXPECT_EQ(a.currentStateName(), "Idle");
  struct Step {
    const char* param;
    int value;  // ints for AnimState, 0/1 for bools
    const char* expect;
  } steps[] = {
      {"AnimState", 1, "Walk"},  {"AnimState", 2, "Run"}, {"IsHIt", 1, "Hit"},      {"IsHIt", 0, "Idle"},
      {"IsCrowled", 1, "Crawl"}, {"IsDead", 1, "Dead"},   {"AnimState", 1, "Dead"},  // nothing leaves death
  };
  for (const Step& s : steps) {
    // Wrapped in std::string because == on two const char* would compare addresses.
    if (std::string(s.param) == "AnimState")
      a.SetInteger(s.param, s.value);
    else
      a.SetBool(s.param, s.value != 0);
    // AnimState still holds 2 from the Run row; it goes back to 0 so that clearing the hit leads
    // to Idle.
    if (std::string(s.param) == "IsHIt" && s.value == 0) a.SetInteger("AnimState", 0);
    e.stepFrames(2);
    EXPECT_EQ(a.currentStateName(), s.expect) << s.param << "=" << s.value;
  }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
  Animator& a = zombieAnimator();
  e.step();
  a.SetTrigger("Attack");
  e.step();
  EXPECT_EQ(a.currentStateName(), "Attack");
  EXPECT_FALSE(a.triggerSet("Attack"));
}

TEST_F(AnimatorTest, NormalizedTimeCountsCyclesOnGameTimeAndStopsWhenPaused) {
  auto c = AnimatorController::parse(R"({"states": [{"name": "A", "length": 0.5}]})", "test", nullptr);
  ASSERT_TRUE(c);
  GameObject& g = e.createObject("G");
  auto* a = g.addComponent<Animator>();
  a->setController(c);
  e.stepSeconds(0.75);
  // 0.75 s of a 0.5 s state is 1.5 cycles: the value keeps counting past 1 instead of wrapping.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 0.05f);
  e.setTimeScale(0);
  e.stepFrames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 0.05f);
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
  auto c = AnimatorController::parse(R"({"states": [{"name": "A", "length": 1}, {"name": "B"}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 0.5}]})",
                                     "test", nullptr);
  ASSERT_TRUE(c);
  GameObject& g = e.createObject("G");
  auto* a = g.addComponent<Animator>();
  a->setController(c);
  // Exit time 0.5 of a 1 s state falls at 0.5 s: 0.45 s is short of it, 0.55 s is past it. The
  // transition has no conditions, so time alone fires it.
  e.stepSeconds(0.45);
  EXPECT_EQ(a->currentStateName(), "A");
  e.stepSeconds(0.1);
  EXPECT_EQ(a->currentStateName(), "B");
}

TEST(AnimatorControllerParse, BadControllersAreRefusedWithOneMessage) {
  const char* bad[] = {
      "not json",
      R"({"states": []})",
      R"({"states": [{"name": "A", "length": 0}]})",
      R"({"states": [{"name": "A"}], "transitions": [{"to": "Nowhere"}]})",
      R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"to": "B", "conditions": [{"param": "x", "mode": "sometimes"}]}]})",
      R"({"parameters": {"x": "string"}, "states": [{"name": "A"}]})",
      R"({"states": [{"name": "A", "length": "long"}]})",
  };
  for (const char* text : bad) {
    // Fresh for each text, so a message left by an earlier case cannot satisfy the check.
    std::string err;
    EXPECT_EQ(AnimatorController::parse(text, "bad.json", &err), nullptr) << text;
    EXPECT_NE(err.find("bad.json"), std::string::npos) << text;
  }
}

TEST(AnimatorControllerFile, AMissingControllerIsLoggedAndTheParametersStillWork) {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  Engine e(std::move(c));
  GameObject& g = e.createObject("G");
  g.setActive(false);
  auto* a = g.addComponent<Animator>();
  a->controller = "NoSuchController";
  g.setActive(true);
  a->SetBool("IsDead", true);
  e.step();
  EXPECT_TRUE(e.log().contains("NoSuchController"));
  EXPECT_TRUE(a->GetBool("IsDead"));
  EXPECT_EQ(a->currentStateName(), "");
}

TEST(PoseLibrary, EveryStateMovesTheRigDifferentlyFromRest) {
  for (const char* pose : {"idle", "walk", "run", "attack", "hit", "crawl", "dead", "camera"}) {
    bool moved = false;
    // Several times are sampled because a swinging pose may pass through rest at one of them.
    for (float t : {0.1f, 0.3f, 0.6f}) {
      RigPose p = PoseLibrary::evaluate(pose, t);
      for (Vec3 v : {p.root, p.rootOffset, p.torso, p.head, p.armL, p.armR, p.legL, p.legR, p.camPos})
        moved |= v.length() > 0.01f;
    }
    EXPECT_TRUE(moved) << pose;
  }
  // Times one cycle apart give the same pose. 0.25 and 1.25 are exact in binary, so the comparison
  // can be exact too.
  EXPECT_EQ(PoseLibrary::evaluate("walk", 0.25f).legL.x, PoseLibrary::evaluate("walk", 1.25f).legL.x);
  // With the third argument false the pose holds its end instead of starting over.
  EXPECT_EQ(PoseLibrary::evaluate("dead", 5.0f, false).root.x,
            PoseLibrary::evaluate("dead", 1.0f, false).root.x);
}

TEST_F(AnimatorTest, TheRigPoserShowsTheStateOnTheParts) {
  GameObject& z = e.createObject("Z");
  z.setActive(false);
  z.addComponent<Animator>()->controller = "Zombie";
  GameObject& leg = e.createObject("LegL", &z);
  z.addComponent<BoxRigPoser>()->legL = &leg;
  z.setActive(true);
  e.stepFrames(3);
  // A copy, not a reference: the poser changes the leg's rotation in place.
  const Quat idle = leg.transform().localRotation;
  z.getComponent<Animator>()->SetInteger("AnimState", 2);
  e.stepSeconds(0.4);
  EXPECT_GT(angleBetween(idle, leg.transform().localRotation), 10.0f);
}

}  // namespace
}  // namespace ql

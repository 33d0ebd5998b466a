// A transform keeps its world pose between reads; these check that the kept pose always follows
// what changed: its own fields, a parent's move, a new parent, a grandparent's turn.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace ql::test {
namespace {

void expectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A rig at (10, 0, 0) holding an arm 2 m ahead of it, holding a hand 1 m ahead of the arm.
struct Rig {
  Engine engine;
  GameObject& rig = engine.createObject("rig");
  GameObject& arm = engine.createObject("arm", &rig);
  GameObject& hand = engine.createObject("hand", &arm);
  Rig() {
    rig.transform().localPosition = {10, 0, 0};
    arm.transform().localPosition = {0, 0, 2};
    hand.transform().localPosition = {0, 0, 1};
  }
};

struct Case {
  const char* what;
  void (*change)(Rig&);
  Vec3 handAt;
  Vec3 handForward;
};

TEST(WorldPose, FollowsEveryChangeAboveAndBelow) {
  const Case cases[] = {
      {"nothing changes", [](Rig&) {}, {10, 0, 3}, {0, 0, 1}},
      {"the rig moves up 5 m", [](Rig& r) { r.rig.transform().localPosition.y = 5; }, {10, 5, 3}, {0, 0, 1}},
      {"the rig turns a quarter to the right",
       [](Rig& r) { r.rig.transform().localRotation = Quat::euler(0, 90, 0); },
       {13, 0, 0},
       {1, 0, 0}},
      {"the arm doubles in size",
       [](Rig& r) {
         r.arm.transform().localScale = {2, 2, 2};
       },
       {10, 0, 4},
       {0, 0, 1}},
      {"the hand itself moves",
       [](Rig& r) {
         r.hand.transform().localPosition = {0, 1, 1};
       },
       {10, 1, 3},
       {0, 0, 1}},
      {"the hand is set in the world",
       [](Rig& r) {
         r.hand.transform().setPosition({0, 0, 0});
       },
       {0, 0, 0},
       {0, 0, 1}},
      {"the hand goes to the rig, keeping its local values",
       [](Rig& r) { r.hand.transform().setParent(&r.rig.transform(), false); },
       {10, 0, 1},
       {0, 0, 1}},
      {"the arm leaves the rig, keeping its local values",
       [](Rig& r) { r.arm.transform().setParent(nullptr, false); },
       {0, 0, 3},
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Rig r;
    // Read everything once so the poses are kept, then change, then read again.
    expectNear(r.hand.transform().position(), {10, 0, 3}, c.what);
    (void)r.hand.transform().rotation();
    (void)r.arm.transform().localToWorld();
    c.change(r);
    expectNear(r.hand.transform().position(), c.handAt, c.what);
    expectNear(r.hand.transform().forward(), c.handForward, c.what);
    expectNear(r.hand.transform().localToWorld().transformPoint({0, 0, 0}), c.handAt, c.what);
  }
}

TEST(WorldPose, TheStampMovesOnlyWhenThePoseMayHave) {
  Rig r;
  const Transform& hand = r.hand.transform();
  const std::uint64_t first = hand.worldStamp();
  EXPECT_EQ(hand.worldStamp(), first);  // read again, nothing changed
  r.engine.createObject("bystander").transform().localPosition = {1, 2, 3};
  EXPECT_EQ(hand.worldStamp(), first);  // another object's move is none of its business
  r.rig.transform().localPosition.x = 11;
  const std::uint64_t moved = hand.worldStamp();
  EXPECT_NE(moved, first);  // the rig above it moved
  r.rig.transform().localPosition.x = 11;
  EXPECT_EQ(hand.worldStamp(), moved);  // the same value written again is no move
}

}  // namespace
}  // namespace ql::test

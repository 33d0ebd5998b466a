#include <gtest/gtest.h>

#include "Probe.h"

namespace ql::test {
namespace {

struct Fixture {
  Engine e;
  Probe* p = e.createObject("o").addComponent<Probe>();
};

}  // namespace

TEST(TimedCalls, OnceFiresOnTheFrameItFallsDueAndOnlyOnce) {
  Fixture f;
  f.p->Invoke("hit", 0.05f);  // 3 frames at 60 per second
  f.e.stepFrames(2);
  EXPECT_EQ(f.p->hits, 0);
  f.e.step();
  EXPECT_EQ(f.p->hits, 1);
  f.e.stepFrames(100);
  EXPECT_EQ(f.p->hits, 1);
}

TEST(TimedCalls, RepeatingKeepsItsPhaseWithoutDrift) {
  Fixture f;
  // 0.35 s is not a whole number of frames: each call fires on the first frame at or after
  // 0.35 + k * 0.35, so after 35 s there have been exactly 100 calls.
  f.p->InvokeRepeating("hit", 0.35f, 0.35f);
  f.e.stepFrames(2099);  // 34.98 s
  EXPECT_EQ(f.p->hits, 99);
  f.e.stepFrames(1);  // 35.00 s
  EXPECT_EQ(f.p->hits, 100);
  f.e.stepFrames(21000 - 2100);  // 350 s: still in phase
  EXPECT_EQ(f.p->hits, 1000);
}

TEST(TimedCalls, CancelByNameAndCancelAll) {
  Fixture f;
  f.p->InvokeRepeating("hit", 1.0f, 1.0f);
  f.p->Invoke("hitWith", 0.5f);
  EXPECT_TRUE(f.p->IsInvoking("hit"));
  f.p->CancelInvoke("hit");
  EXPECT_FALSE(f.p->IsInvoking("hit"));
  EXPECT_TRUE(f.p->IsInvoking("hitWith"));
  f.e.stepSeconds(3.0);
  EXPECT_EQ(f.p->hits, 0);  // hitWith(0) ran and added nothing
  f.p->InvokeRepeating("hit", 1.0f, 1.0f);
  f.p->Invoke("hit", 0.5f);
  f.p->CancelInvoke();
  f.e.stepSeconds(3.0);
  EXPECT_EQ(f.p->hits, 0);
}

TEST(TimedCalls, FrozenAtTimeScaleZero) {
  Fixture f;
  f.p->Invoke("hit", 2.5f);
  f.e.stepSeconds(1.0);
  f.e.setTimeScale(0.0f);
  f.e.stepFrames(600);
  EXPECT_EQ(f.p->hits, 0);
  f.e.setTimeScale(1.0f);
  f.e.stepSeconds(1.5);
  EXPECT_EQ(f.p->hits, 1);
}

TEST(TimedCalls, UnknownHandlerIsRefusedWhenScheduled) {
  Fixture f;
  f.p->Invoke("nosuch", 1.0f);
  EXPECT_TRUE(f.e.log().contains("has no handler 'nosuch'"));
  EXPECT_EQ(f.e.timedCalls().count(), 0u);
}

TEST(TimedCalls, DestroyedTargetNeverFires) {
  Fixture f;
  f.p->Invoke("hit", 0.1f);
  f.e.destroy(f.p->gameObject());
  f.e.stepSeconds(1.0);  // under ASan a call into the freed probe would be caught here
  EXPECT_EQ(f.e.timedCalls().count(), 0u);
}

}  // namespace ql::test

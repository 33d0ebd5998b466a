/*
 * Checks how routines started from a component advance with the engine's frames, wait for one
 * another and stop. Runner supplies routines that leave their progress in trace or loops, and
 * Fixture puts one Runner on an active object in a fresh engine. StartCoroutine itself runs a
 * routine up to its first wait; everything after that needs engine steps.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/TypeRegistry.h"

namespace ql::test {
namespace {

class Runner : public Probe {
 public:
  std::vector<std::string> trace;
  int loops = 0;

  Routine waitGame(float s) {
    trace.push_back("begin");
    co_await waitSeconds(s);
    trace.push_back("end");
  }
  Routine waitReal(float s) {
    co_await waitSecondsRealtime(s);
    trace.push_back("real");
  }
  Routine loop() {
    // Has no end of its own, so it stays scheduled until something stops it.
    for (;;) {
      ++loops;
      co_await nextFrame();
    }
  }
  Routine outer() {
    trace.push_back("outer-begin");
    co_await StartCoroutine(waitGame(1.0f));
    trace.push_back("outer-end");
  }
  Routine stopsItself() {
    trace.push_back("before");
    // This runs while the routine's own frame is executing, so the frame has to stay alive until
    // the co_await below suspends it.
    StopAllCoroutines();
    co_await nextFrame();
    trace.push_back("after");  // never reached
  }
};

struct Fixture {
  // Declared first because the object and the component are made from it, and members are
  // initialised in this order.
  Engine e;
  GameObject& o = e.createObject("o");
  Runner* r = o.addComponent<Runner>();
};

}  // namespace

QL_REFLECT(Runner) {}

TEST(Routines, FirstStepRunsAtOnceThenWaitsOnGameTime) {
  Fixture f;
  f.r->StartCoroutine(f.r->waitGame(0.5f));
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"begin"}));
  // At 60 frames per second, 29 frames make about 0.483 s, just short of the wait.
  f.e.stepFrames(29);
  EXPECT_EQ(f.r->trace.size(), 1u);
  f.e.step();  // 0.5 s
  EXPECT_EQ(f.r->trace.back(), "end");
  EXPECT_EQ(f.e.routines().count(), 0u);
}

TEST(Routines, GameTimeWaitsFreezeAndUnscaledWaitsRunAtTimeScaleZero) {
  Fixture f;
  f.r->StartCoroutine(f.r->waitGame(0.5f));
  f.r->StartCoroutine(f.r->waitReal(0.5f));
  f.e.setTimeScale(0.0f);
  // These 60 frames are one second of unscaled time, enough for the 0.5 s real wait, while game
  // time stands still.
  f.e.stepFrames(60);
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"begin", "real"}));
  f.e.setTimeScale(1.0f);
  f.e.stepSeconds(0.5);
  EXPECT_EQ(f.r->trace.back(), "end");
}

TEST(Routines, WaitingForAnotherRoutine) {
  Fixture f;
  f.r->StartCoroutine(f.r->outer());
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"outer-begin", "begin"}));
  f.e.stepSeconds(1.0);
  f.e.step();
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"outer-begin", "begin", "end", "outer-end"}));
}

TEST(Routines, StopByNameLeavesTheOthers) {
  Fixture f;
  f.r->StartCoroutine(f.r->loop(), "a");
  f.r->StartCoroutine(f.r->waitGame(0.1f), "b");
  f.r->StopCoroutine("b");
  f.e.stepSeconds(1.0);
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"begin"}));
  // One second is about 60 passes; the loose bound only has to show that "a" kept running after
  // "b" was stopped.
  EXPECT_GT(f.r->loops, 50);
  f.r->StopAllCoroutines();
  int before = f.r->loops;
  f.e.stepFrames(10);
  EXPECT_EQ(f.r->loops, before);
}

TEST(Routines, ARoutineCanStopItselfSafely) {
  Fixture f;
  f.r->StartCoroutine(f.r->stopsItself());
  f.e.stepFrames(3);
  EXPECT_EQ(f.r->trace, (std::vector<std::string>{"before"}));
}

TEST(Routines, StoppedWhenTheObjectIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    Fixture f;
    f.r->StartCoroutine(f.r->loop());
    f.e.stepFrames(5);
    int before = f.r->loops;
    if (destroy) {
      f.e.destroy(f.o);
    } else {
      f.o.setActive(false);
    }
    f.e.stepFrames(5);  // ASan catches a resume into a freed frame or object
    EXPECT_EQ(f.e.routines().count(), 0u) << destroy;
    // After destruction f.r points at a component that is gone, so its counter may only be read in
    // the other case.
    if (!destroy) {
      EXPECT_LE(f.r->loops, before + 1);
      f.o.setActive(true);
      f.e.stepFrames(5);
      EXPECT_LE(f.r->loops, before + 1);  // reactivation does not restart it
    }
  }
}

TEST(Routines, InactiveObjectCannotStartOne) {
  Fixture f;
  f.o.setActive(false);
  RoutineHandle h = f.r->StartCoroutine(f.r->waitGame(1.0f));
  EXPECT_FALSE(h);
  // Calling waitGame only creates the routine. Its first step belongs to StartCoroutine, which
  // refuses here, so not even "begin" is written.
  EXPECT_TRUE(f.r->trace.empty());
}

}  // namespace ql::test

/*
 * Steps an Engine by hand and checks when components get their lifecycle calls and how the clock
 * advances. Probe components write labelled lines to a Journal, which the tests compare as a whole
 * where order matters and count where only the number of calls does. A component's journal has to
 * be set before the call to be observed, so several tests build their objects inactive and
 * activate them afterwards.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/TypeRegistry.h"

namespace ql::test {
namespace {

// Starts a zero-delay Invoke and a coroutine from Start, to show where each falls among the
// frame's phases. Invoke takes its method by name, and the reflection block below registers that
// name.
class Sequencer : public Probe {
 public:
  void Start() override {
    Probe::Start();
    Invoke("hit", 0.0f);
    StartCoroutine(body());
  }
  // Runs up to the co_await inside the first frame, before Update; the rest follows the next
  // frame's Update.
  Routine body() {
    note("routine-first");
    co_await nextFrame();
    note("routine-resumed");
  }
};

}  // namespace

QL_REFLECT(Sequencer) { t.method("hit", &Sequencer::hit); }

TEST(FrameOrder, PhasesRunInTheFixedOrder) {
  Journal j;  // outlives the engine, whose shutdown still writes to it
  Engine e;
  auto& o = e.createObject("o");
  o.setActive(false);
  auto* s = o.addComponent<Sequencer>();
  s->journal = &j;
  s->label = "s";
  o.setActive(true);
  // Awake and OnEnable at once, Start in the next frame.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  j.lines.clear();
  e.step();
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"s.Start", "s.routine-first", "s.Update", "s.hit", "s.LateUpdate"}));
  j.lines.clear();
  e.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s.Update", "s.routine-resumed", "s.LateUpdate"}));
  j.lines.clear();
  e.destroy(o);
  e.step();  // destroyed at the end of the frame, after its last Update
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s.OnDisable", "s.OnDestroy"}));
  EXPECT_EQ(e.objects().size(), 0u);
}

TEST(FrameOrder, ObjectsCreatedDuringAFrameActFromTheNext) {
  Journal j;  // outlives the engine, whose shutdown still writes to it
  Engine e;
  struct Spawner : Probe {
    void Update() override {
      if (!journal) return;
      auto& o = engine().createObject("late");
      auto* p = o.addComponent<Probe>();
      p->journal = journal;
      p->label = "late";
      // Clearing the journal makes the guard above return from now on, so only one object is
      // spawned.
      journal = nullptr;
    }
  };
  auto* sp = e.createObject("spawner").addComponent<Spawner>();
  sp->journal = &j;
  e.step();
  EXPECT_EQ(j.count("late.Update"), 0);
  e.step();
  EXPECT_EQ(j.count("late.Start"), 1);
  EXPECT_EQ(j.count("late.Update"), 1);
}

TEST(FrameOrder, DeactivationDisablesAndReactivationEnablesWithoutASecondStart) {
  Journal j;  // outlives the engine, whose shutdown still writes to it
  Engine e;
  auto& parent = e.createObject("parent");
  auto& child = e.createObject("child", &parent);
  // Keeps the child from waking before its journal is set, so its first OnEnable is recorded too.
  parent.setActive(false);
  child.addComponent<Probe>()->journal = &j;
  parent.setActive(true);
  e.step();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  e.step();
  parent.setActive(true);
  e.step();
  EXPECT_EQ(j.count("p.Start"), 1);
  EXPECT_EQ(j.count("p.OnDisable"), 1);
  EXPECT_EQ(j.count("p.OnEnable"), 2);
  // Of the three steps, the middle one runs with the parent inactive and adds no Update.
  EXPECT_EQ(j.count("p.Update"), 2);
}

TEST(FrameOrder, InactiveObjectWakesOnFirstActivation) {
  Journal j;  // outlives the engine, whose shutdown still writes to it
  Engine e;
  auto& o = e.createObject("o");
  o.setActive(false);
  auto* p = o.addComponent<Probe>();
  p->journal = &j;
  e.step();
  EXPECT_TRUE(j.lines.empty());
  o.setActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST(FrameOrder, TimeAdvancesByTheFixedStepScaledByTheTimeScale) {
  Engine e;
  e.stepFrames(60);
  EXPECT_NEAR(e.time().time, 1.0, 1e-5);
  e.setTimeScale(0.0f);
  e.stepFrames(60);
  EXPECT_NEAR(e.time().time, 1.0, 1e-5);
  // Sixty steps make one second, so 120 give 2.0 unscaled while scaled time stays at 1.0.
  EXPECT_NEAR(e.time().unscaledTime, 2.0, 1e-5);
  EXPECT_EQ(e.time().deltaTime, 0.0f);
  e.setTimeScale(0.5f);
  e.stepFrames(60);
  // Sixty steps at half scale add 0.5 to the 1.0 already reached.
  EXPECT_NEAR(e.time().time, 1.5, 1e-6);
  EXPECT_EQ(e.time().frameCount, 180u);
}

}  // namespace ql::test

// A gun's moving parts and its spent cases: the slide or pump cycles after a shot and throws the
// case out as it opens, where something draws the game; headless runs none of it. The cases
// tumble for at most a second and are gone on the floor.
#include "KitFixture.h"
#include "platform/kit/GunAction.h"
#include "platform/render/Effects.h"

namespace ql {
namespace {

class GunActionTest : public KitTest {
 protected:
  // A gun with a slide child and its action; cycleDelay and cycleTime as given.
  GunAction& action(float delay, float cycle, bool ejects = true) {
    WeaponUnit& w = gun({0, 1.5f, 0}, {0, 0, 1});
    w.fireRate = 0.05f;
    gun_ = &w;
    slide_ = &e.createObject("slide", &w.gameObject());
    auto* a = w.gameObject().addComponent<GunAction>();
    a->slide = "slide";
    a->cycleDelay = delay;
    a->cycleTime = cycle;
    a->ejects = ejects;
    e.step();
    return *a;
  }
  // Frames of 1/60 s until `seconds` after the shot.
  void until(double shotAt, double seconds) {
    while (e.time().time < shotAt + seconds - 1e-6) e.step();
  }
  WeaponUnit* gun_ = nullptr;
  GameObject* slide_ = nullptr;
};

TEST_F(GunActionTest, HeadlessTheGunNeitherCyclesNorThrowsCases) {
  GunAction& a = action(0, 0.08f);
  ASSERT_TRUE(gun_->Fire());
  for (int i = 0; i < 10; ++i) {
    e.step();
    EXPECT_EQ(slide_->transform().localPosition.z, 0.0f);
  }
  EXPECT_EQ(a.casesEjected(), 0);
  EXPECT_EQ(Effects::find(e), nullptr);
}

TEST_F(GunActionTest, TheSlideRunsBackAndTheCaseLeavesAsItOpens) {
  Effects& fx = Effects::of(e);
  GunAction& a = action(0, 0.12f);  // fully open at 0.048 s
  const double shot = e.time().time;
  ASSERT_TRUE(gun_->Fire());
  until(shot, 2.0 / 60);
  EXPECT_EQ(a.casesEjected(), 0) << "still opening";
  EXPECT_LT(slide_->transform().localPosition.z, 0.0f) << "running back";
  until(shot, 4.0 / 60);
  EXPECT_EQ(a.casesEjected(), 1);
  EXPECT_EQ(fx.liveCases(), 1u);
  until(shot, 0.2);
  EXPECT_NEAR(slide_->transform().localPosition.z, 0.0f, 1e-6f) << "home again";
  // One case per shot.
  ASSERT_TRUE(gun_->Fire());
  until(e.time().time, 0.1);
  EXPECT_EQ(a.casesEjected(), 2);
}

TEST_F(GunActionTest, APumpThrowsItsCaseOnlyWhenItIsWorked) {
  Effects::of(e);
  GunAction& a = action(0.3f, 0.4f);  // open at 0.3 + 0.16 s
  const double shot = e.time().time;
  ASSERT_TRUE(gun_->Fire());
  until(shot, 0.25);
  EXPECT_EQ(slide_->transform().localPosition.z, 0.0f) << "the pump waits for the kick";
  until(shot, 0.44);
  EXPECT_EQ(a.casesEjected(), 0);
  until(shot, 0.48);
  EXPECT_EQ(a.casesEjected(), 1);
}

TEST_F(GunActionTest, AGunWithoutCasesThrowsNone) {
  Effects& fx = Effects::of(e);
  GunAction& a = action(0, 0.08f, false);
  ASSERT_TRUE(gun_->Fire());
  e.stepFrames(30);
  EXPECT_EQ(a.casesEjected(), 0);
  EXPECT_EQ(fx.liveCases(), 0u);
}

TEST(EffectsCases, ACaseIsGoneAfterASecondOrOnTheFloorAndFewFlyAtOnce) {
  Effects fx;
  fx.ejectCase({0, 100, 0}, {1, 0, 0}, Quat::identity(), -1000, 0.03f);
  fx.ejectCase({0, 1, 0}, {1, 0, 0}, Quat::identity(), 0.9f, 0.03f);  // 10 cm above the floor
  fx.advance(0);
  fx.advance(0.1);  // fallen 5 cm
  EXPECT_EQ(fx.liveCases(), 2u);
  fx.advance(0.2);  // fallen 20 cm: on the floor
  EXPECT_EQ(fx.liveCases(), 1u);
  fx.advance(0.99);
  EXPECT_EQ(fx.liveCases(), 1u);
  fx.advance(1.01);
  EXPECT_EQ(fx.liveCases(), 0u);

  for (std::size_t i = 0; i < Effects::kMaxCases + 5; ++i)
    fx.ejectCase({0, 100, 0}, {}, Quat::identity(), -1000, 0.03f);
  EXPECT_EQ(fx.liveCases(), Effects::kMaxCases);
}

// Drawn cheaply: every case is one item of the same mesh and material, so they draw together.
TEST(EffectsCases, CasesAreDrawnAsItemsOfOneMeshOnceTheirLookIsSet) {
  Effects fx;
  fx.ejectCase({0, 1, 0}, {}, Quat::identity(), -10, 0.03f);
  fx.ejectCase({0, 1, 0.1f}, {}, Quat::identity(), -10, 0.03f);
  FrameDesc f;
  fx.emit(f);
  EXPECT_TRUE(f.items.empty()) << "no look yet";
  fx.setCaseLook(7, 9);
  fx.emit(f);
  ASSERT_EQ(f.items.size(), 2u);
  for (const DrawItem& d : f.items) {
    EXPECT_EQ(d.mesh, 7u);
    EXPECT_EQ(d.material, 9u);
  }
}

}  // namespace
}  // namespace ql

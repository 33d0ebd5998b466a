// A blast shakes the view by how near it went off and the shake dies away within a second; the
// player's "ScreenShake" switch at 0 stills both the shake and the head bob.
#include "KitFixture.h"
#include "platform/kit/CameraAnimRig.h"
#include "platform/kit/GrenadeProjectile.h"

namespace ql {
namespace {

class ScreenShake : public KitTest {
 protected:
  ScreenShake() {
    GameObject& c = e.createObject("CameraRig");
    c.transform().setPosition({0, 1.7f, 0});
    rig = c.addComponent<CameraAnimRig>();
    e.step();
  }
  // The largest view offset over the next `seconds`.
  float strongest(double seconds) {
    float most = 0;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      e.step();
      most = std::max(most, rig->camPosAnim.length());
    }
    return most;
  }
  CameraAnimRig* rig = nullptr;
};

TEST_F(ScreenShake, ABlastShakesByItsNearnessAndTheShakeDiesAway) {
  struct Case {
    float metres;  // from the camera, for a blast of 6 m radius (reach 15 m)
    float atLeast, atMost;
  } cases[] = {
      {0.5f, 0.04f, 0.2f},    // at the feet: a hard shake
      {9.0f, 0.003f, 0.03f},  // down the street: a faint one
      {14.5f, 0.0f, 0.002f},  // just inside the reach: barely
      {15.5f, 0.0f, 0.0f},    // just beyond it: nothing
  };
  for (const Case& c : cases) {
    GameObject& g = e.createObject("Grenade");
    g.transform().setPosition({c.metres, 0.2f, 0});
    auto* gp = g.addComponent<GrenadeProjectile>();
    gp->radius = 6;
    gp->damage = 0;
    gp->explosionSound.clear();
    gp->Explode();
    const float most = strongest(0.3);
    EXPECT_GE(most, c.atLeast) << c.metres << " m";
    EXPECT_LE(most, c.atMost) << c.metres << " m";
    e.stepSeconds(0.5);
    EXPECT_EQ(rig->shake, 0.0f) << "over within 0.8 s, " << c.metres << " m";
    EXPECT_LT(rig->camPosAnim.length(), 1e-6f) << c.metres << " m";
  }
}

TEST_F(ScreenShake, TheSwitchOffStillsTheShake) {
  e.prefs().setInt(CameraAnimRig::kPrefKey, 0);
  CameraAnimRig::blastAt(e, {0, 0, 0}, 6);
  EXPECT_EQ(strongest(0.3), 0.0f);
  e.prefs().setInt(CameraAnimRig::kPrefKey, 1);
  CameraAnimRig::blastAt(e, {0, 0, 0}, 6);
  EXPECT_GT(strongest(0.3), 0.04f);
}

}  // namespace
}  // namespace ql

// The look rig on a child of the body it turns: the rig's yaw is the look yaw, never the yaw
// plus the body's turn of the same frame, and an orbiting third-person camera leaves the body be.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookControl.h"

namespace ql {
namespace {

float signedDeg(float d) { return d > 180.0f ? d - 360.0f : d; }

class LookControlTest : public ::testing::Test {
 protected:
  LookControlTest() {
    GameObject& b = e.createObject("Body");
    in = b.addComponent<InputState>();
    in->manualInput = true;
    GameObject& r = e.createObject("Rig", &b);
    r.setActive(false);
    look = r.addComponent<LookControl>();
    look->input = in;
    look->playerObj = &b;
    r.setActive(true);
    body = &b;
    rig = &r;
    e.step();
  }
  Engine e;
  GameObject* body = nullptr;
  GameObject* rig = nullptr;
  InputState* in = nullptr;
  LookControl* look = nullptr;
};

TEST_F(LookControlTest, TheRigTurnsWithTheLookAndNotTwice) {
  in->lookX = 5;  // 10 degrees a frame at the default sensitivity
  in->lookY = 2;
  for (int frame = 1; frame <= 3; ++frame) {
    e.step();
    EXPECT_NEAR(signedDeg(body->transform().eulerAngles().y), 10.0f * frame, 1e-3f);
    EXPECT_NEAR(signedDeg(rig->transform().eulerAngles().y), 10.0f * frame, 1e-3f);
    EXPECT_NEAR(signedDeg(rig->transform().eulerAngles().x), -4.0f * frame, 1e-3f);  // up is negative x
  }
}

TEST_F(LookControlTest, MotionThatIsNotANumberIsIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::pair<float, float> bad[] = {{nan, 0}, {0, nan}, {inf, 0}, {0, -inf}, {nan, nan}};
  for (const auto& [x, y] : bad) {
    in->lookX = x;
    in->lookY = y;
    e.step();
  }
  EXPECT_TRUE(std::isfinite(look->rotationX));
  EXPECT_TRUE(std::isfinite(look->rotationY));
  in->lookX = 5;  // and the view still turns afterwards
  in->lookY = 0;
  e.step();
  EXPECT_NEAR(signedDeg(rig->transform().eulerAngles().y), 10.0f, 1e-3f);
}

TEST_F(LookControlTest, AnIdleOrbitInThirdPersonLeavesTheBodyFacingWhereItWas) {
  struct Case {
    bool thirdPerson, idleOrbit;
    float bodyYaw;
  } cases[] = {{false, false, 10}, {true, false, 10}, {true, true, 0}, {false, true, 10}};
  for (const Case& c : cases) {
    body->transform().setRotation(Quat::identity());
    look->rotationX = 0;
    look->thirdPerson = c.thirdPerson;
    look->tpIdleCamRotate = c.idleOrbit;
    in->lookX = 5;
    e.step();
    EXPECT_NEAR(signedDeg(body->transform().eulerAngles().y), c.bodyYaw, 1e-3f)
        << c.thirdPerson << c.idleOrbit;
  }
}

}  // namespace
}  // namespace ql

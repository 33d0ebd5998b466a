// Camera::main keeps its answer between searches; these check that it lets go of it whenever the
// scene changes under it.
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace ql::test {
namespace {

struct TwoCameras {
  Engine engine;
  GameObject& side = engine.createObject("Side Camera");  // untagged, made first
  GameObject& eye = engine.createObject("Main Camera");
  Camera* sideCam = side.addComponent<Camera>();
  Camera* eyeCam = eye.addComponent<Camera>();
  TwoCameras() { eye.tag = "MainCamera"; }
};

TEST(MainCamera, IsTheTaggedCameraElseTheFirstEnabledOne) {
  TwoCameras s;
  EXPECT_EQ(Camera::main(s.engine), s.eyeCam);
  EXPECT_EQ(Camera::main(s.engine), s.eyeCam);  // asked again: the same answer
}

// Each case changes the scene once after the main camera was asked for, then asks again.
struct Change {
  const char* what;
  void (*apply)(TwoCameras&);
  bool sideExpected;  // the untagged camera is main afterwards (else none is)
};

TEST(MainCamera, FollowsEveryChangeToTheCameras) {
  const Change cases[] = {
      {"the tagged camera's object is switched off", [](TwoCameras& s) { s.eye.setActive(false); }, true},
      {"the tagged camera is disabled", [](TwoCameras& s) { s.eyeCam->setEnabled(false); }, true},
      {"the tagged camera's object is destroyed",
       [](TwoCameras& s) {
         s.engine.destroy(s.eye);
         s.engine.step();
       },
       true},
      {"the tagged camera alone is destroyed",
       [](TwoCameras& s) {
         s.engine.destroy(*s.eyeCam);
         s.engine.step();
       },
       true},
      {"the tagged camera's parent is switched off",
       [](TwoCameras& s) {
         GameObject& rig = s.engine.createObject("Rig");
         s.eye.transform().setParent(&rig.transform());
         (void)Camera::main(s.engine);
         rig.setActive(false);
       },
       true},
      {"both cameras go",
       [](TwoCameras& s) {
         s.eye.setActive(false);
         s.side.setActive(false);
       },
       false},
  };
  for (const Change& c : cases) {
    TwoCameras s;
    ASSERT_EQ(Camera::main(s.engine), s.eyeCam) << c.what;
    c.apply(s);
    EXPECT_EQ(Camera::main(s.engine), c.sideExpected ? s.sideCam : nullptr) << c.what;
  }
}

TEST(MainCamera, ANewTaggedCameraOrOneSwitchedBackOnTakesOver) {
  TwoCameras s;
  s.eye.setActive(false);
  ASSERT_EQ(Camera::main(s.engine), s.sideCam);
  s.eye.setActive(true);
  EXPECT_EQ(Camera::main(s.engine), s.eyeCam);

  Engine e;
  GameObject& plain = e.createObject("Plain");
  Camera* plainCam = plain.addComponent<Camera>();
  ASSERT_EQ(Camera::main(e), plainCam);
  GameObject& tagged = e.createObject("Player Eye");
  tagged.tag = "MainCamera";
  Camera* taggedCam = tagged.addComponent<Camera>();  // added to a live object: counts at once
  EXPECT_EQ(Camera::main(e), taggedCam);
}

TEST(MainCamera, NoCameraAtAllUntilOneIsMade) {
  Engine e;
  EXPECT_EQ(Camera::main(e), nullptr);
  EXPECT_EQ(Camera::main(e), nullptr);
  Camera* c = e.createObject("Cam").addComponent<Camera>();
  EXPECT_EQ(Camera::main(e), c);
}

}  // namespace
}  // namespace ql::test

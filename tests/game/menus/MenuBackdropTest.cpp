// The street behind the main menu: nothing of it until the window asks, then the map's scenery,
// its walkers and a camera on its loop; a map that cannot be read leaves the menu as it was.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/FingerTap.h"
#include "game/menus/MenuBackdrop.h"
#include "platform/anim/SkinnedBody.h"
#include "platform/core/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLook.h"

namespace ql::test {
namespace {

struct Backdrop {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};
  MenuBackdrop* b = nullptr;
  Backdrop() {
    e.setService(std::make_shared<AdsSdk>(instantAds()));
    e.prefs().setInt(keys::FirstTime, 1);
    std::string error;
    EXPECT_TRUE(e.loadSceneNow("MM", &error)) << error;
    pump(e, 2);
    b = e.findObjectOfType<MenuBackdrop>();
  }
};

TEST(MenuBackdrop, TheMenuHoldsNoSceneryUntilItIsShown) {
  Backdrop m;
  ASSERT_NE(m.b, nullptr);
  EXPECT_FALSE(m.b->shown());
  EXPECT_EQ(Camera::main(m.e), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<MeshRenderer>(), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<SkinnedBody>(), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<SceneLook>(), nullptr);
}

TEST(MenuBackdrop, ShownItBringsTheMapsSceneryWalkersAndACameraButNoPhysics) {
  Backdrop m;
  ASSERT_TRUE(m.b->show());
  ASSERT_TRUE(m.b->show()) << "a second call keeps what is there";
  EXPECT_NE(m.e.findObjectOfType<SceneLook>(), nullptr);
  EXPECT_GT(m.e.findObjectsOfType<MeshRenderer>().size(), 50u);
  EXPECT_EQ(m.e.findObjectsOfType<SkinnedBody>().size(), m.b->walks.size() / 2);
  for (const Collider* c : m.e.findObjectsOfType<Collider>())
    EXPECT_FALSE(c->enabled()) << c->gameObject().path();
  ASSERT_NE(Camera::main(m.e), nullptr);
  pump(m.e, 30);
  const Vec3 at = Camera::main(m.e)->transform().position();
  EXPECT_LT((at - m.b->cameraAt(m.e.time().time)).length(), 0.05f);

  // A scene load takes it all away (the menu loaded afresh has not been shown yet).
  ASSERT_TRUE(m.e.loadSceneNow("MM"));
  pump(m.e);
  EXPECT_EQ(Camera::main(m.e), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<MeshRenderer>(), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<SkinnedBody>(), nullptr);
}

TEST(MenuBackdrop, AFullScreenOverTheMainMenuTakesTheStreetAwayUntilItCloses) {
  Backdrop m;
  ASSERT_TRUE(m.b->show());
  pump(m.e);
  ASSERT_NE(Camera::main(m.e), nullptr);
  ASSERT_TRUE(fingerTap(*m.e.find("Canvas/MainPanel/Levels")));
  pump(m.e, 2);
  EXPECT_EQ(Camera::main(m.e), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<MeshRenderer>(), nullptr) << "nothing of the street is drawn";
  ASSERT_TRUE(fingerTap(*m.e.find("Canvas/LevelSelection/Back")));
  pump(m.e, 2);
  EXPECT_NE(Camera::main(m.e), nullptr);
  EXPECT_NE(m.e.findObjectOfType<MeshRenderer>(), nullptr);
  // The settings open over the main menu, which stays up, and so does the street.
  ASSERT_TRUE(fingerTap(*m.e.find("Canvas/MainPanel/Settings")));
  pump(m.e, 2);
  EXPECT_NE(Camera::main(m.e), nullptr);
}

TEST(MenuBackdrop, AMapThatCannotBeReadIsSaidOnceAndTheMenuStays) {
  Backdrop m;
  m.b->map = "No Such Map";
  EXPECT_FALSE(m.b->show());
  EXPECT_FALSE(m.b->show());
  int said = 0;
  for (const std::string& l : m.e.log().captured())
    said += l.rfind("MenuBackdrop: cannot read the map \"No Such Map\"", 0) == 0 ? 1 : 0;
  EXPECT_EQ(said, 1);
  pump(m.e);
  EXPECT_EQ(Camera::main(m.e), nullptr);
  EXPECT_EQ(m.e.findObjectOfType<MeshRenderer>(), nullptr);
}

TEST(MenuBackdrop, TheCameraPassesEveryStopAndStartsOverAfterTheLoop) {
  MenuBackdrop b;
  b.flight = {{0, 3, 0}, {10, 3, 0}, {10, 3, 10}, {0, 3, 10}};
  b.loopSeconds = 40;
  for (size_t i = 0; i < b.flight.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT((b.cameraAt(10.0f * static_cast<float>(i)) - b.flight[i]).length(), 1e-4f);
    EXPECT_LT((b.cameraAt(40.0f + 10.0f * static_cast<float>(i)) - b.flight[i]).length(), 1e-3f);
  }
  // Between two stops it is on its way, not standing at either.
  const Vec3 half = b.cameraAt(5);
  EXPECT_GT((half - b.flight[0]).length(), 2.0f);
  EXPECT_GT((half - b.flight[1]).length(), 2.0f);
}

TEST(MenuBackdrop, AWalkerTurnsAtTheEndOfItsWayAndComesBack) {
  MenuBackdrop b;
  b.walks = {{0, 0, 0}, {10, 0, 0}};
  b.walkSpeed = 1;
  bool out = false;
  // The first walker sets off from the start: 10 m there, 10 m back.
  EXPECT_NEAR(b.walkerAt(0, 9.9f, &out).x, 9.9f, 1e-3f);
  EXPECT_TRUE(out);
  EXPECT_NEAR(b.walkerAt(0, 10.1f, &out).x, 9.9f, 1e-3f);
  EXPECT_FALSE(out);
  EXPECT_NEAR(b.walkerAt(0, 19.9f, &out).x, 0.1f, 1e-3f);
  EXPECT_NEAR(b.walkerAt(0, 20.1f, &out).x, 0.1f, 1e-3f);
  EXPECT_TRUE(out);
  EXPECT_EQ(b.walkerAt(1, 3).x, 0.0f) << "no second pair, no second walker";
}

}  // namespace
}  // namespace ql::test

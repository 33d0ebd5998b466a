// The street behind the main menu in an offscreen window: the window's first drawing of the menu
// brings it, it is drawn at its own quality and pixel budget whatever the player's setting, and
// the next scene gets the setting back.
#include <gtest/gtest.h>

#include "OffscreenGame.h"
#include "game/menus/MenuBackdrop.h"
#include "platform/core/Camera.h"
#include "platform/render/RenderQuality.h"

namespace ql {
namespace {

class MenuBackdropWindowTest : public test::OffscreenGame {};

TEST_F(MenuBackdropWindowTest, TheMenuDrawsTheStreetCheaplyAndALevelGetsTheSettingBack) {
  engine->prefs().setInt(keys::Graphics, 2);
  ASSERT_TRUE(load("MM"));
  const MenuBackdrop* b = engine->findObjectOfType<MenuBackdrop>();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->shown()) << "nothing before the window draws";
  frames(3);
  EXPECT_TRUE(b->shown());
  ASSERT_NE(Camera::main(*engine), nullptr);
  Renderer& r = loop->scene().renderer();
  EXPECT_EQ(r.quality(), static_cast<Quality>(b->quality));
  EXPECT_EQ(r.pixelBudget(), b->pixelBudget);

  ASSERT_TRUE(engine->loadSceneFromText("Bare", R"({"objects": []})"));
  frames(1);
  EXPECT_EQ(r.quality(), Quality::High);
  EXPECT_EQ(r.pixelBudget(), 0) << "a desktop window draws without a budget";
}

}  // namespace
}  // namespace ql

/*
 * Drives a lone language panel through a scene load, its close handler and a reload of the same
 * scene. The FirstTime count in the preferences carries the closing from one load to the next and
 * decides whether the panel hides itself.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/menus/LanguageSwitcher.h"

namespace ql::test {

TEST(LanguageSwitcher, ShownUntilClosedOnceThenGoneOnEveryLaterStart) {
  Engine e;
  const char* scene =
      R"({"objects": [{"name": "LanguagePanel", "components": [{"type": "LanguageSwitcher"}]}]})";
  ASSERT_TRUE(e.loadSceneFromText("MM", scene));
  e.stepFrames(3);
  GameObject* panel = e.find("LanguagePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());

  panel->getComponent<LanguageSwitcher>()->touch_cancel_fn();
  EXPECT_EQ(e.prefs().getInt(keys::FirstTime), 1);
  EXPECT_TRUE(panel->activeSelf());  // until the next frame
  e.step();
  EXPECT_FALSE(panel->activeSelf());

  ASSERT_TRUE(e.loadSceneFromText("MM", scene));
  e.step();
  EXPECT_EQ(e.find("LanguagePanel"), nullptr);  // hidden in its first frame
  EXPECT_NE(e.findIncludingInactive("LanguagePanel"), nullptr);
}

TEST(LanguageSwitcher, ClosingCountsAndStopsAtTheIntLimit) {
  Engine e;
  auto& o = e.createObject("LanguagePanel");
  auto* sw = o.addComponent<LanguageSwitcher>();
  // A plain increment from here would overflow a signed int, so closing must leave the count as it
  // is.
  e.prefs().setInt(keys::FirstTime, INT32_MAX);
  sw->touch_cancel_fn();
  EXPECT_EQ(e.prefs().getInt(keys::FirstTime), INT32_MAX);
}

}  // namespace ql::test

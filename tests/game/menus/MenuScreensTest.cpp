/*
 * Drives MenuScreens with a main panel and two screens that are opened and closed by index.
 * open_fn and close_fn switch the panels at once, while a screen that turns itself off is noticed
 * only in the next engine step. That delay lets one screen replace another within a frame without
 * the main panel coming back.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/menus/MenuScreens.h"

namespace ql::test {

struct ScreensFixture {
  Engine e;
  GameObject& root = inactiveObject(e, "MenuScreens");
  MenuScreens* screens = root.addComponent<MenuScreens>();
  GameObject* main = &e.createObject("MainPanel");
  GameObject* store = &inactiveObject(e, "StoreScreen");
  GameObject* spin = &inactiveObject(e, "SpinScreen");

  ScreensFixture() {
    screens->main_menu = main;
    // The order gives the indices the tests use: 0 is the store, 1 the spin screen.
    screens->screens = {Ref<GameObject>(store), Ref<GameObject>(spin)};
    root.setActive(true);
    e.step();
  }
};

TEST(MenuScreens, OpenHidesTheMainPanelAndCloseBringsItBack) {
  ScreensFixture f;
  f.screens->open_fn(1);
  EXPECT_FALSE(f.main->activeSelf());
  EXPECT_TRUE(f.spin->activeSelf());
  f.e.step();
  f.screens->close_fn(1);
  EXPECT_TRUE(f.main->activeSelf());
  EXPECT_FALSE(f.spin->activeSelf());
}

TEST(MenuScreens, AScreenThatClosesItselfBringsTheMainPanelBack) {
  ScreensFixture f;
  f.screens->open_fn(0);
  f.e.step();
  f.store->setActive(false);  // its own back button
  EXPECT_FALSE(f.main->activeSelf());
  f.e.step();
  EXPECT_TRUE(f.main->activeSelf());
}

TEST(MenuScreens, SwitchingFromOneScreenToAnotherKeepsTheMainPanelHidden) {
  ScreensFixture f;
  f.screens->open_fn(0);
  f.e.step();
  f.store->setActive(false);
  f.screens->open_fn(1);
  f.e.step();
  EXPECT_FALSE(f.main->activeSelf());
}

TEST(MenuScreens, AnUnknownScreenIsOneMessageAndChangesNothing) {
  ScreensFixture f;
  // One below the range, the first index past two screens, and one far outside.
  for (int bad : {-1, 2, 99}) {
    f.screens->open_fn(bad);
    EXPECT_TRUE(f.main->activeSelf());
    EXPECT_EQ(f.e.log().count("MenuScreens: no screen " + std::to_string(bad) + " (2 set up)"), 1);
  }
}

}  // namespace ql::test

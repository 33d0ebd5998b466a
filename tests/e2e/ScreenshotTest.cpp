// Every main screen drawn offscreen at 1280x720 and checked for the layout it must show: the
// regions where widgets stand differ from what is behind them. The frames are saved under
// build/.../screenshots for a look by eye.
#include "OffscreenGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ql {
namespace {

class ScreenshotTest : public test::OffscreenGame {
 protected:
  // The first node whose path ends with `suffix` (scenes put the HUD under different roots).
  const UiNode* nodeEndingWith(std::string_view suffix) const {
    for (const UiNode& n : loop->scene().ui().nodes()) {
      const std::string p = n.object->path();
      if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
        return &n;
    }
    return nullptr;
  }
  static Bitmap::Mean meanOf(const Bitmap& img, const Rect& r, float inset = 0.2f) {
    return img.mean(static_cast<int>(r.x + r.w * inset), static_cast<int>(r.y + r.h * inset),
                    std::max(1, static_cast<int>(r.w * (1 - 2 * inset))),
                    std::max(1, static_cast<int>(r.h * (1 - 2 * inset))));
  }
  // Pixels in `r` brighter than `level` in every channel: glyphs of light text.
  static int lightPixels(const Bitmap& img, const Rect& r, int level = 190) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(img.height(), static_cast<int>(r.y + r.h));
         ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(img.width(), static_cast<int>(r.x + r.w));
           ++x) {
        Bitmap::Rgba p = img.at(x, y);
        if (p.r > level && p.g > level && p.b > level) ++n;
      }
    return n;
  }
  void openMenu() {
    ASSERT_TRUE(load("MM"));
    frames(3);
  }
};

TEST_F(ScreenshotTest, TheMainMenuShowsItsButtonsAndTheBalancesWithTheirBadges) {
  openMenu();
  Bitmap img = shot("main_menu.png");
  const Bitmap::Mean background = img.mean(4, 360, 20, 20);
  for (const char* b : {"Canvas/MainPanel/Play", "Canvas/MainPanel/Arsenal", "Canvas/MainPanel/Settings"}) {
    SCOPED_TRACE(b);
    const UiNode* n = node(b);
    ASSERT_NE(n, nullptr);
    EXPECT_GT(difference(meanOf(img, n->windowRect), background), 25);
    EXPECT_GT(lightPixels(img, n->windowRect), 10) << "its caption";
    const UiNode* icon = nodeEndingWith(std::string(b) + "/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(lightPixels(img, icon->windowRect), 100) << "the icon beside it";
  }
  const UiNode* bar = node("Canvas/CurrencyBar");
  ASSERT_NE(bar, nullptr);
  for (const char* c : {"Cash", "Gold", "Energy"}) {
    SCOPED_TRACE(c);
    const UiNode* badge = node(std::string("Canvas/CurrencyBar/") + c + "Badge");
    ASSERT_NE(badge, nullptr) << "each balance has its badge";
    const Bitmap::Mean m = meanOf(img, badge->windowRect, 0.3f);
    EXPECT_GT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 40) << "a coloured badge";
    EXPECT_GT(lightPixels(img, node(std::string("Canvas/CurrencyBar/") + c)->windowRect), 10) << "its amount";
  }
}

TEST_F(ScreenshotTest, TheLevelSelectionOpensFromItsButtonWithLevelButtons) {
  openMenu();
  ASSERT_TRUE(click("Canvas/MainPanel/Levels"));
  frames(2);
  GameObject* panel = engine->find("Canvas/LevelSelection");
  ASSERT_NE(panel, nullptr) << "the level selection is open";
  Bitmap img = shot("level_selection.png");
  const UiNode* p = node("Canvas/LevelSelection");
  ASSERT_NE(p, nullptr);
  // Buttons with captions stand on the panel.
  int buttons = 0;
  const Bitmap::Mean behind = img.mean(4, 360, 16, 16);
  for (const UiNode& n : loop->scene().ui().nodes()) {
    if (!n.object->getComponent<Button>() || n.object->path().rfind("Canvas/LevelSelection/", 0) != 0)
      continue;
    if (difference(meanOf(img, n.windowRect), behind) > 20) ++buttons;
  }
  EXPECT_GE(buttons, 5) << "level buttons that stand out";
}

TEST_F(ScreenshotTest, TheArsenalShowsTheGunRowItsStatsAndActions) {
  openMenu();
  ASSERT_TRUE(click("Canvas/MainPanel/Arsenal"));
  steps(120);
  Bitmap img = shot("arsenal.png");
  const UiNode* bg = node("Canvas/ArsenalScreen/Background");
  ASSERT_NE(bg, nullptr);
  const Bitmap::Mean behind = img.mean(4, 300, 16, 16);
  for (const char* w : {"Canvas/ArsenalScreen/Stats", "Canvas/ArsenalScreen/AmmoPanel",
                        "Canvas/ArsenalScreen/UpgradeButton"}) {
    SCOPED_TRACE(w);
    const UiNode* n = node(w);
    ASSERT_NE(n, nullptr);
    EXPECT_GT(difference(meanOf(img, n->windowRect), behind), 12);
  }
  EXPECT_GT(lightPixels(img, node("Canvas/ArsenalScreen/GunName")->windowRect), 20) << "the gun's name";
  // The centred gun of the row is drawn inside the view.
  const UiNode* view = node("Canvas/ArsenalScreen/ScrollView");
  ASSERT_NE(view, nullptr);
  EXPECT_GT(difference(meanOf(img, view->windowRect, 0.4f), behind), 12);
}

class LevelScreenshotTest : public ScreenshotTest {
 protected:
  void openLevel() {
    engine->prefs().setInt(keys::CurrentLevel, 2);  // the third level plays on the night city, no briefing
    ASSERT_TRUE(load("City Night"));
    steps(6 * 60);  // zombies spawn within the first seconds
    frames(1);
  }
};

TEST_F(LevelScreenshotTest, ALevelDrawsTheWorldTheCrosshairAndTheKillCounter) {
  openLevel();
  Bitmap img = shot("level_hud.png");
  EXPECT_GT(loop->scene().stats().meshRenderers, 20) << "the map is drawn";
  // The world is lit well enough to see: the lower half (streets, walls) is not black.
  const Bitmap::Mean world = img.mean(100, 420, 1080, 200);
  EXPECT_GT(world.r + world.g + world.b, 60) << "not too dark on the default quality";
  // The crosshair's bright ticks at the centre.
  const UiNode* cross = nodeEndingWith("/PlayerUI/Crosshair");
  ASSERT_NE(cross, nullptr);
  EXPECT_NEAR(centre(*cross).x, kWidth / 2, 2);
  EXPECT_NEAR(centre(*cross).y, kHeight / 2, 2);
  EXPECT_GT(lightPixels(img, {kWidth / 2.0f - 30, kHeight / 2.0f - 30, 60, 60}, 170), 12);
  // The kill counter: its panel and the "n / target" text on it.
  const UiNode* kills = nodeEndingWith("/PlayerUI/Kills/Value");
  ASSERT_NE(kills, nullptr);
  const Text* t = kills->object->getComponent<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->text.find('/'), std::string::npos) << t->text;
  EXPECT_GT(lightPixels(img, kills->windowRect), 15) << "the counter reads";
}

TEST_F(LevelScreenshotTest, PauseShowsItsPanelOverTheLevel) {
  openLevel();
  const UiNode* pauseButton = nodeEndingWith("/PlayerUI/Controls/Pause");
  ASSERT_NE(pauseButton, nullptr);
  ASSERT_TRUE(click(pauseButton->object->path()));
  frames(2);
  EXPECT_EQ(engine->time().timeScale, 0.0f) << "the level stands still";
  const UiNode* panel = nodeEndingWith("HUD/Pause");
  ASSERT_NE(panel, nullptr) << "the pause panel is up";
  Bitmap img = shot("pause.png");
  for (const char* b : {"HUD/Pause/Resume", "HUD/Pause/Restart", "HUD/Pause/Home"}) {
    SCOPED_TRACE(b);
    const UiNode* n = nodeEndingWith(b);
    ASSERT_NE(n, nullptr);
    EXPECT_GT(difference(meanOf(img, n->windowRect), img.mean(4, 360, 16, 16)), 20);
    EXPECT_GT(lightPixels(img, n->windowRect), 10) << "its caption";
    const UiNode* icon = nodeEndingWith(std::string(b) + "/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(lightPixels(img, icon->windowRect), 100) << "the icon beside it";
  }
  EXPECT_GT(lightPixels(img, nodeEndingWith("HUD/Pause/Title")->windowRect, 100), 20) << "the golden title";
}

}  // namespace
}  // namespace ql

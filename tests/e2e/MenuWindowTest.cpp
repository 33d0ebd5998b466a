/*
 * Plays the main menu and the screens behind its buttons through the window loop, judging contrast
 * from the pixels of the drawn frame and layout from the widgets' window rectangles. Widgets are
 * found by path in the list the last draw laid out, so a click or a changed preference needs
 * frames before its effect can be read. Most layout checks intersect two rectangles and accept a
 * result with no width or no height. The last test needs no window: it runs the ad overlay
 * directly against an SDK object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "OffscreenGame.h"
#include "app/AdsOverlay.h"
#include "app/WindowLoop.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql {
namespace {

// The main menu in an offscreen 1280x720 window, as a returning player sees it (the language
// panel of the first start already answered).
class MenuWindowTest : public test::OffscreenGame {
 protected:
  // A skip in the base SetUp returns from that function only, leaving engine and loop null, so the
  // check after it keeps load() from using them.
  void SetUp() override {
    OffscreenGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(load("MM"));
    // Loading draws nothing by itself; the widget list the tests search is laid out by these
    // frames.
    frames(5);
  }
};

TEST_F(MenuWindowTest, ThePlayButtonAndItsCaptionStandOutFromTheBackground) {
  Bitmap img = shot("menu.png");
  ASSERT_EQ(img.width(), 1280);
  const UiNode* play = node("Canvas/MainPanel/Play");
  ASSERT_NE(play, nullptr);
  const Rect& r = play->windowRect;
  const Bitmap::Mean background = img.mean(4, 360, 20, 20);  // the left edge, clear of widgets
  // The patch starts 8 px in from the left and 70% down: on a button 60 px tall it covers rows 42
  // to 49, below the middle row where the caption is looked for.
  const Bitmap::Mean face = img.mean(static_cast<int>(r.x + 8), static_cast<int>(r.y + r.h * 0.7f), 20, 8);
  // The difference is summed over the three channels, so 14 on each of them (42) is enough.
  EXPECT_GT(difference(face, background), 40) << "the button face";
  // The caption: its middle band holds light glyph pixels on the darker face.
  int light = 0;
  // One pixel row across the button at half its height; a pixel counts only if all three channels
  // exceed 200.
  for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
    Bitmap::Rgba p = img.at(x, static_cast<int>(r.y + r.h / 2));
    if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
  }
  EXPECT_GT(light, 10) << "the caption";
}

TEST_F(MenuWindowTest, TheCurrencyBarShowsTheBalances) {
  Bitmap img = shot("menu_currency.png");
  const UiNode* bar = node("Canvas/CurrencyBar");
  ASSERT_NE(bar, nullptr);
  const Rect& r = bar->windowRect;
  int light = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      Bitmap::Rgba p = img.at(x, y);
      // Blue is not tested, so yellow glyphs count as well as white ones: (255, 220, 0) passes.
      if (p.r > 180 && p.g > 180) ++light;
    }
  EXPECT_GT(light, 30);
}

TEST_F(MenuWindowTest, ANineDigitBalanceStaysInsideItsPill) {
  engine->prefs().setInt(keys::TotalCoins, 180'000'000);  // ten taps on the largest cash pack
  // Ten digits, close under 2,147,483,647, the largest 32-bit int.
  engine->prefs().setInt(keys::TotalGold, 2'000'000'000);
  frames(2);
  for (const char* box : {"Canvas/CurrencyBar/Cash", "Canvas/CurrencyBar/Gold"}) {
    SCOPED_TRACE(box);
    const UiNode* n = node(box);
    ASSERT_NE(n, nullptr);
    const Text* t = n->object->getComponent<Text>();
    ASSERT_NE(t, nullptr);
    // Window pixels per canvas unit. A box drawn 40 px tall gives 0.667, so a font size of 30 is
    // measured at 20 px, the size that belongs to this window.
    const float scale = n->windowRect.h / 60.0f;  // the box is 60 canvas units tall
    const Vec2 size = loop->scene().renderer().measureText(t->text, static_cast<float>(t->fontSize) * scale);
    EXPECT_LE(size.x, n->windowRect.w) << "\"" << t->text << "\" runs out of its box";
  }
  // The width check alone would also pass for an empty text; this pins the shortened form.
  EXPECT_EQ(node("Canvas/CurrencyBar/Cash")->object->getComponent<Text>()->text, "180M");
}

TEST_F(MenuWindowTest, TheSpinReelShowsPicturesAndKeepsItsStripInsideTheWindow) {
  ASSERT_TRUE(click("Canvas/MainPanel/Spin"));
  frames(2);
  shot("spin.png");
  const UiNode* window = node("Canvas/SpinScreen/ReelWindow");
  ASSERT_NE(window, nullptr);
  int cells = 0;
  for (const UiNode& n : loop->scene().ui().nodes()) {
    // rfind from position 0 is a prefix test, and the parent check leaves out widgets named alike
    // elsewhere on the canvas.
    if (n.object->name.rfind("Cell", 0) != 0 || !n.object->transform().isChildOf(window->object->transform()))
      continue;
    SCOPED_TRACE(n.object->path());
    ++cells;
    const Image* img = n.object->getComponent<Image>();
    ASSERT_NE(img, nullptr);
    // A sprite name without a picture shows up as an invalid texture id, which would otherwise
    // only be visible by eye.
    EXPECT_NE(loop->scene().sprite(img->sprite).texture, kInvalidId)
        << "no picture \"" << img->sprite << "\"";
    // Drawn and hit only inside the reel's window, however far the strip runs.
    ASSERT_TRUE(n.clipped);
    // Only the left and right sides are compared, with half a pixel for rounding: a window at x
    // 400 and 300 wide admits clips from 399.5 to 700.5.
    EXPECT_GE(n.clip.x, window->windowRect.x - 0.5f);
    EXPECT_LE(n.clip.x + n.clip.w, window->windowRect.x + window->windowRect.w + 0.5f);
  }
  // The checks above run once per cell found, so without this count a reel with no cells would
  // pass.
  EXPECT_EQ(cells, 10);
}

TEST_F(MenuWindowTest, TheArsenalsGunNameAndPictureRunIntoNothing) {
  ASSERT_TRUE(click("Canvas/MainPanel/Arsenal"));
  frames(2);
  const UiNode* name = node("Canvas/ArsenalScreen/GunName");
  ASSERT_NE(name, nullptr);
  // Nor do the large pictures (the preview and the icon sized to its own picture) run into the
  // name or the ammunition panel.
  const GameObject* slot = engine->find("Canvas/ArsenalScreen/IconSlot");
  // The icon's path is taken from child(0) below, so the slot must hold exactly one child.
  ASSERT_TRUE(slot && slot->transform().childCount() == 1);
  const std::string pictures[] = {"Canvas/ArsenalScreen/Preview/Model00",
                                  slot->transform().child(0)->gameObject().path()};
  for (const std::string& picture : pictures)
    for (const char* other : {"Canvas/ArsenalScreen/GunName", "Canvas/ArsenalScreen/AmmoPanel"}) {
      const UiNode* p = node(picture);
      const UiNode* n = node(other);
      ASSERT_TRUE(p && n) << picture << " / " << other;
      // Two rectangles that merely share an edge pass; an overlap needs both width and height.
      const Rect overlap = intersect(p->windowRect, n->windowRect);
      EXPECT_TRUE(overlap.w <= 0 || overlap.h <= 0) << picture << " runs into " << other;
    }
  int pills = 0;
  for (const UiNode& n : loop->scene().ui().nodes()) {
    // Direct children of the bar only, compared by object and not by name.
    if (n.object->parent() != engine->find("Canvas/CurrencyBar")) continue;
    ++pills;
    const Rect overlap = intersect(name->windowRect, n.windowRect);
    EXPECT_TRUE(overlap.w <= 0 || overlap.h <= 0) << n.object->path();
  }
  EXPECT_GT(pills, 0);
}

TEST_F(MenuWindowTest, OnTheRewardScreensNothingRunsUnderTheTitleBackOrTheCurrencyBar) {
  // One screen to open, and the widgets on it to hold against its edge widgets.
  struct Case {
    const char* open;  // the main menu's button
    const char* tab;   // then this tab ("" : none)
    const char* screen;
    std::vector<const char*> parts;  // what must stay clear; a path ending in '/' means its children
  };
  const Case cases[] = {
      {"Store", "", "Canvas/StoreScreen", {"GoldPacks/", "GoldTab", "CashTab"}},
      {"Store", "CashTab", "Canvas/StoreScreen", {"CashPacks/"}},
      {"Quests", "", "Canvas/QuestScreen", {"MainQuests/", "MainTab", "DailyTab", "Rank"}},
      {"Spin", "", "Canvas/SpinScreen", {"ReelWindow", "SpinCount", "SpinButton"}},
  };
  // Collects the laid-out nodes one level below the path; grandchildren are left out.
  auto childrenOf = [&](const std::string& path) {
    std::vector<const UiNode*> out;
    for (const UiNode& n : loop->scene().ui().nodes())
      if (n.object->parent() && n.object->parent()->path() == path) out.push_back(&n);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.tab);
    ASSERT_TRUE(click(std::string("Canvas/MainPanel/") + c.open));
    // An empty tab string starts with the terminating zero, so the screen is checked as it opens.
    if (*c.tab) {
      ASSERT_TRUE(click(std::string(c.screen) + "/" + c.tab));
    }
    frames(2);
    // The edge is what nothing may touch: the currency bar's children plus this screen's own title
    // and Back.
    std::vector<const UiNode*> edge = childrenOf("Canvas/CurrencyBar");
    for (const char* p : {"/Title", "/Back"}) edge.push_back(node(std::string(c.screen) + p));
    std::vector<const UiNode*> parts;
    for (const char* p : c.parts) {
      const std::string path = std::string(c.screen) + "/" + p;
      // The slash is cut off before the lookup: "Canvas/StoreScreen/GoldPacks/" asks for the
      // children of "Canvas/StoreScreen/GoldPacks".
      if (path.back() == '/') {
        for (const UiNode* n : childrenOf(path.substr(0, path.size() - 1))) parts.push_back(n);
      } else {
        parts.push_back(node(path));
      }
    }
    parts.push_back(node(std::string(c.screen) + "/Title"));  // the title against the bar
    for (const UiNode* a : parts)
      for (const UiNode* b : edge) {
        // node() returns null for a path that is not laid out, and the lists take its result
        // unchecked, so a missing widget is caught here before it is dereferenced.
        ASSERT_TRUE(a && b);
        // The title is in both lists and would overlap itself.
        if (a == b) continue;
        const Rect o = intersect(a->windowRect, b->windowRect);
        EXPECT_TRUE(o.w <= 0 || o.h <= 0) << a->object->path() << " overlaps " << b->object->path();
      }
    // Back to the main menu, where the next case looks for its button.
    ASSERT_TRUE(click(std::string(c.screen) + "/Back"));
  }
}

TEST_F(MenuWindowTest, AClickOnSettingsFromTheMouseOpensTheSettingsPanel) {
  const UiNode* settings = node("Canvas/MainPanel/Settings");
  ASSERT_NE(settings, nullptr);
  const Vec2 at{settings->windowRect.x + settings->windowRect.w / 2,
                settings->windowRect.y + settings->windowRect.h / 2};
  // Queued by hand because click() sends press and release together, and the state between the two
  // is what matters here.
  loop->queue(InputEvent::mouseMotion({0, 0}, at));
  loop->queue(InputEvent::mouseDown(MouseButton::Left, at));
  frames(1);
  // The panel is expected to be inactive at this point, so the lookup has to include inactive
  // objects.
  EXPECT_FALSE(engine->findIncludingInactive("Canvas/SettingsPanel")->activeSelf()) << "clicks on release";
  loop->queue(InputEvent::mouseUp(MouseButton::Left, at));
  frames(2);
  EXPECT_TRUE(engine->findIncludingInactive("Canvas/SettingsPanel")->activeSelf());
  shot("settings.png");
  // Every row, the title and Back lie clear of one another and of the currency bar.
  std::vector<const UiNode*> parts;
  for (const UiNode& n : loop->scene().ui().nodes()) {
    const GameObject* p = n.object->parent();
    if (p && (p->path() == "Canvas/SettingsPanel" || p->path() == "Canvas/CurrencyBar")) parts.push_back(&n);
  }
  ASSERT_GT(parts.size(), 10u);
  // Each pair once: 11 widgets make 55 comparisons.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i]->object->parent() == parts[j]->object->parent() &&
          parts[i]->object->parent()->name == "CurrencyBar")
        continue;  // a pill and its own badge and number
      const Rect o = intersect(parts[i]->windowRect, parts[j]->windowRect);
      EXPECT_TRUE(o.w <= 0 || o.h <= 0)
          << parts[i]->object->path() << " overlaps " << parts[j]->object->path();
    }
}

TEST_F(MenuWindowTest, AFingerOnAMenuButtonBringsTheOnScreenControlsAMouseClickDoesNot) {
  const UiNode* settings = node("Canvas/MainPanel/Settings");
  ASSERT_NE(settings, nullptr);
  // Copied before click() draws again, so the finger later lands on the very point the mouse used.
  const Vec2 at = centre(*settings);
  // A reference, so the checks below read the state as it stands after each round of frames.
  const TouchInput& touch = InputFrame::of(*engine).touch();
  // The test is about the automatic choice, so it must start in that mode.
  ASSERT_EQ(touch.touchControlsMode(), TouchControlsMode::Auto);
  click("Canvas/MainPanel/Settings");
  EXPECT_FALSE(touch.touchControlsActive()) << "a mouse player keeps a clear screen";
  // Down and up carry the same finger id, 3, which makes them one tap.
  loop->queue(InputEvent::fingerDown(3, at));
  loop->queue(InputEvent::fingerUp(3, at));
  frames(2);
  EXPECT_TRUE(touch.touchControlsActive()) << "the widget took the finger, and the screen is a touch screen";
}

TEST_F(MenuWindowTest, PlayWithADamagedStoredLevelStillReachesAMapTheHighestOpenLevel) {
  // A stored level far beyond the highest open one, 7, which Play is expected to fall back to.
  engine->prefs().setInt(keys::CurrentLevel, 1000);
  engine->prefs().setInt(keys::OpenLevels, 7);
  ASSERT_TRUE(click("Canvas/MainPanel/Play"));
  // 240 steps at 60 a second are 4 s of game time, leaving 1.5 s to spare after the bar is full.
  steps(4 * 60);  // the loading bar fills in 2.5 s
  frames(2);
  EXPECT_EQ(engine->activeSceneName(), "Industrial Map") << "not a full loading bar for ever";
  // The stored value is corrected too, not just the map that was picked.
  EXPECT_EQ(engine->prefs().getInt(keys::CurrentLevel), 7);
}

TEST(AdsOverlayTest, AFullScreenAdTakesEveryPressAndClosesOnItsCloseControl) {
  AdsSdkConfig cfg;
  // No simulated loading time, so the wait below is short.
  cfg.loadDelayMs = 0;
  AdsSdk sdk(cfg);
  InterstitialAd ad(sdk, cfg.testUnits.interstitial);
  ad.load(AdRequest::Builder().build());
  // Load, show and close each finish only once the SDK is idle, so its state is read after a wait.
  ASSERT_TRUE(sdk.waitForIdle(std::chrono::seconds(5)));
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  ASSERT_TRUE(sdk.waitForIdle(std::chrono::seconds(5)));
  ASSERT_TRUE(sdk.screen().fullScreen.has_value());

  AdsOverlay overlay;
  std::vector<OverlayItem> items;
  overlay.draw(sdk.screen(), 1280, 720, items);
  EXPECT_GT(items.size(), 4u);
  const ScreenRect close = AdsOverlay::closeRect(1280, 720);
  // 640 is half the width, so the control must start in the right half.
  EXPECT_GT(close.x, 640);  // top right, clear of the ad's message
  EXPECT_LT(close.y + close.h, 200);

  // press() tells whether the overlay took the press; the middle of the screen is taken yet closes
  // nothing.
  EXPECT_TRUE(overlay.press(sdk, {640, 360}, 1280, 720)) << "the ad keeps the press";
  EXPECT_TRUE(sdk.screen().fullScreen.has_value()) << "but only its close control closes it";
  EXPECT_TRUE(overlay.press(sdk, {close.x + close.w / 2, close.y + close.h / 2}, 1280, 720));
  ASSERT_TRUE(sdk.waitForIdle(std::chrono::seconds(5)));
  EXPECT_FALSE(sdk.screen().fullScreen.has_value());
  // The same point as before, now refused because no ad is up.
  EXPECT_FALSE(overlay.press(sdk, {640, 360}, 1280, 720)) << "nothing up: presses go to the game";
}

}  // namespace
}  // namespace ql

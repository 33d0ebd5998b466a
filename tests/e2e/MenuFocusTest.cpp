// The menus steered as a player without a mouse steers them, in an offscreen window: arrows,
// Enter and Esc on the keyboard; the D-pad, the left stick, A and B on a controller. Every event
// goes through the window's routing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "OffscreenGame.h"
#include "platform/input/MenuNavInput.h"
#include "platform/ui/Button.h"

namespace ql {
namespace {

struct Device {
  const char* name;
  std::function<InputEvent(MenuNav, bool down)> event;
};

InputEvent keyboard(MenuNav n, bool down) {
  const Key k[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Escape};
  return down ? InputEvent::keyDown(k[static_cast<int>(n)]) : InputEvent::keyUp(k[static_cast<int>(n)]);
}

InputEvent dpad(MenuNav n, bool down) {
  const PadButton b[] = {PadButton::DpadUp,    PadButton::DpadDown, PadButton::DpadLeft,
                         PadButton::DpadRight, PadButton::South,    PadButton::East};
  return down ? InputEvent::padDown(b[static_cast<int>(n)]) : InputEvent::padUp(b[static_cast<int>(n)]);
}

// The left stick pushed all the way and let go; it presses with A and goes back with B.
InputEvent stick(MenuNav n, bool down) {
  if (n == MenuNav::Press || n == MenuNav::Back) return dpad(n, down);
  const bool x = n == MenuNav::Left || n == MenuNav::Right;
  const float v = (n == MenuNav::Left || n == MenuNav::Up) ? -1.0f : 1.0f;
  return InputEvent::padAxisMotion(x ? PadAxis::LeftX : PadAxis::LeftY, down ? v : 0.0f);
}

class MenuFocusTest : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(load("MM"));
    frames(3);
  }
  void go(const Device& d, MenuNav n) {
    loop->queue(d.event(n, true));
    frames(1);
    loop->queue(d.event(n, false));
    frames(2);
  }
  // The path of the button that shows the focus ("" when none does).
  std::string focused() const {
    std::string path;
    for (const UiNode& n : loop->scene().ui().nodes())
      if (const Button* b = n.object->getComponent<Button>(); b && b->focused) path += n.object->path();
    return path;
  }
  bool open(const char* path) const {
    const GameObject* o = engine->findIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
};

TEST_F(MenuFocusTest, TheKeyboardTheDpadAndTheStickWalkTheMainMenuPressAndGoBack) {
  const Device devices[] = {{"keyboard", keyboard}, {"D-pad", dpad}, {"stick", stick}};
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(load("MM"));
    frames(3);
    EXPECT_EQ(focused(), "") << "no focus until a key asks for it";
    go(d, MenuNav::Down);
    EXPECT_EQ(focused(), "Canvas/MainPanel/Play") << "the first key shows the focus on Play";
    go(d, MenuNav::Right);
    EXPECT_EQ(focused(), "Canvas/MainPanel/Exit") << "the button in Play's row";
    go(d, MenuNav::Up);
    EXPECT_EQ(focused(), "Canvas/MainPanel/Settings") << "straight up the column";
    go(d, MenuNav::Press);
    EXPECT_TRUE(open("Canvas/SettingsPanel"));
    go(d, MenuNav::Back);
    EXPECT_FALSE(open("Canvas/SettingsPanel")) << "back closes the panel";
    EXPECT_EQ(focused(), "Canvas/MainPanel/Settings") << "and the focus is where it was";
    go(d, MenuNav::Left);
    EXPECT_EQ(focused(), "Canvas/MainPanel/Spin") << "across the row, past Play";
    go(d, MenuNav::Press);
    ASSERT_TRUE(open("Canvas/SpinScreen"));
    EXPECT_FALSE(open("Canvas/MainPanel"));
    go(d, MenuNav::Back);
    EXPECT_FALSE(open("Canvas/SpinScreen")) << "the screen's Back";
    EXPECT_TRUE(open("Canvas/MainPanel"));
    // On the main menu itself back asks whether to leave, and back again stays.
    go(d, MenuNav::Back);
    EXPECT_TRUE(open("Canvas/ExitPanel"));
    go(d, MenuNav::Down);
    EXPECT_NE(focused().find("Canvas/ExitPanel/"), std::string::npos) << "the dialog keeps the focus";
    go(d, MenuNav::Back);
    EXPECT_FALSE(open("Canvas/ExitPanel"));
    EXPECT_FALSE(engine->app().quitRequested()) << "No, not Yes";
  }
}

TEST_F(MenuFocusTest, TheFocusIsDrawnAsARingAndTheMouseStillClicks) {
  const UiNode* play = node("Canvas/MainPanel/Play");
  ASSERT_NE(play, nullptr);
  const Rect r = play->windowRect;
  // The band just above the button's top edge, where the ring shows.
  auto ringPixels = [&](const Bitmap& img) {
    int n = 0;
    for (int x = static_cast<int>(r.x + r.w * 0.3f); x < static_cast<int>(r.x + r.w * 0.7f); ++x) {
      const Bitmap::Rgba p = img.at(x, static_cast<int>(r.y) - 2);
      if (p.r > 200 && p.g > 180 && p.b < 150) ++n;
    }
    return n;
  };
  EXPECT_EQ(ringPixels(shot("focus_none.png")), 0);
  loop->queue(InputEvent::keyDown(Key::Down));
  frames(2);
  EXPECT_GT(ringPixels(shot("focus_play.png")), 20) << "a ring around Play";

  ASSERT_TRUE(click("Canvas/MainPanel/Store"));
  EXPECT_TRUE(open("Canvas/StoreScreen")) << "the mouse clicks as before";
  EXPECT_EQ(focused(), "") << "and the focus steps aside for it";
  // Back on the main menu by the mouse too: Play stands there again, without its ring.
  ASSERT_TRUE(click("Canvas/StoreScreen/Back"));
  ASSERT_TRUE(open("Canvas/MainPanel"));
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(ringPixels(shot("focus_after_click.png")), 0);
}

TEST_F(MenuFocusTest, TheLevelSelectionDrawsEachMapDimsTheLockedOnesAndMarksTheCurrent) {
  engine->prefs().setInt(keys::OpenLevels, 2);
  engine->prefs().setInt(keys::CurrentLevel, 1);
  ASSERT_TRUE(load("MM"));
  frames(3);
  ASSERT_TRUE(click("Canvas/MainPanel/Levels"));
  frames(2);
  const Bitmap img = shot("level_selection.png");
  auto meanOf = [&](const char* path, float top, float height) {
    const UiNode* n = node(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return Bitmap::Mean{};
    const Rect& r = n->windowRect;
    return img.mean(static_cast<int>(r.x + r.w * 0.42f), static_cast<int>(r.y + r.h * top),
                    static_cast<int>(r.w * 0.16f), static_cast<int>(r.h * height));
  };
  auto light = [](const Bitmap::Mean& m) { return m.r + m.g + m.b; };
  // Level 1 and 5 share the hospital's picture (its light floors above the caption); 5 is closed.
  const Bitmap::Mean open = meanOf("Canvas/LevelSelection/Grid/Level1", 0.12f, 0.2f);
  const Bitmap::Mean closed = meanOf("Canvas/LevelSelection/Grid/Level5", 0.12f, 0.2f);
  EXPECT_GT(light(open), 1.8f * light(closed)) << "a lock darkens the closed card";
  EXPECT_GT(light(open), 200) << "the hospital's light floors show";
  // The current level's strip along its top is the accent orange.
  const Bitmap::Mean strip = meanOf("Canvas/LevelSelection/Grid/Level2", 0.03f, 0.1f);
  EXPECT_GT(strip.r, 180);
  EXPECT_LT(strip.b, 90);
  const Bitmap::Mean otherTop = meanOf("Canvas/LevelSelection/Grid/Level3", 0.03f, 0.1f);
  EXPECT_LT(otherTop.r - otherTop.b, 60) << "only the current card is marked";

  loop->queue(InputEvent::keyDown(Key::Right));
  frames(2);
  EXPECT_EQ(focused(), "Canvas/LevelSelection/Grid/Level2") << "the keys start on the current level";
  loop->queue(InputEvent::keyDown(Key::Right));
  frames(2);
  EXPECT_EQ(focused(), "Canvas/LevelSelection/Grid/Level3");
  loop->queue(InputEvent::keyDown(Key::Right));
  frames(2);
  EXPECT_EQ(focused(), "Canvas/LevelSelection/Grid/Level3") << "closed levels take no focus";
}

}  // namespace
}  // namespace ql

// The arsenal's gun carousel under a real pointer: drags move the row, taps pick a gun.
#include "OffscreenGame.h"
#include "game/arsenal/Guns.h"
#include "game/arsenal/ScrollRect_Control.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace ql {
namespace {

// Each test starts in the open arsenal with the row at rest: SetUp loads the menu scene, clicks
// through to the screen and caches the components that the tests read without further null checks.
class ArsenalScrollTest : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the fatal
    // assertions below would run with no game behind them.
    if (IsSkipped()) return;
    ASSERT_TRUE(load("MM"));
    frames(3);
    ASSERT_TRUE(click("Canvas/MainPanel/Arsenal"));
    frames(2);
    GameObject* screen = engine->find("Canvas/ArsenalScreen");
    ASSERT_NE(screen, nullptr) << "the arsenal opens from its button";
    control = screen->getComponent<ScrollRect_Control>();
    guns = screen->getComponent<Guns>();
    content = engine->find("Canvas/ArsenalScreen/ScrollView/Content")->getComponent<RectTransform>();
    ASSERT_TRUE(control && guns && content);
    steps(240);  // the row settles on its first gun
  }
  // The middle of the view, where the centred gun's button sits.
  Vec2 viewCentre() const { return centre(*node("Canvas/ArsenalScreen/ScrollView/Center")); }

  ScrollRect_Control* control = nullptr;
  Guns* guns = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ArsenalScrollTest, AMouseDragMovesTheRowWithoutPickingTheGunUnderIt) {
  const int shown = guns->currActiveGun;
  const float before = content->anchoredPosition.x;
  Vec2 at = viewCentre();
  // The zero-delta motion puts the pointer on the button before the press, so the drag distance is
  // counted from the view's centre.
  loop->queue(InputEvent::mouseMotion({0, 0}, at));
  loop->queue(InputEvent::mouseDown(MouseButton::Left, at));
  frames(1);
  EXPECT_FALSE(control->_dragging) << "a press alone is no drag";
  for (int i = 0; i < 10; ++i) {
    at.x -= 20;
    loop->queue(InputEvent::mouseMotion({-20, 0}, at));
    frames(1);
  }
  EXPECT_TRUE(control->_dragging) << "StartDrag reached the carousel";
  // 180 window pixels after the drag began at 1280x720 (2/3 scale) are 270 reference pixels.
  EXPECT_NEAR(content->anchoredPosition.x, before - 270, 2.0f);
  loop->queue(InputEvent::mouseUp(MouseButton::Left, at));
  frames(1);
  EXPECT_FALSE(control->_dragging) << "EndDrag on release";
  EXPECT_EQ(guns->currActiveGun, shown) << "the button under the pointer did not click";
  // Let go, the row glides until a gun sits in the centre again.
  steps(300);
  // at() throws on a bad index, including a negative _minBtnNum, which the cast turns into a huge
  // number.
  Button* centred = control->_buttons.at(static_cast<std::size_t>(control->_minBtnNum)).get();
  ASSERT_NE(centred, nullptr);
  // A button is centred when the content's offset cancels its own position: a button at x 300
  // needs the content at -300.
  EXPECT_NEAR(content->anchoredPosition.x,
              -centred->gameObject().getComponent<RectTransform>()->anchoredPosition.x, 3.0f);
  // Gliding back to the starting gun would also pass the centring check, so this one rules that
  // out.
  EXPECT_NE(content->anchoredPosition.x, before) << "the next gun came to the centre";
}

TEST_F(ArsenalScrollTest, AFingerSwipeScrollsAndATapStillPicksAGun) {
  const float before = content->anchoredPosition.x;
  const float w = kWidth, h = kHeight;
  Vec2 at = viewCentre();
  loop->queue(InputEvent::fingerDown(5, {at.x / w, at.y / h}, CoordSpace::Normalized));
  frames(1);
  // Six moves of 25 make 150 window pixels. If the first only starts the drag, 125 remain, or
  // 187.5 reference pixels, which clears the 150 expected below.
  for (int i = 0; i < 6; ++i) {
    at.x += 25;
    loop->queue(InputEvent::fingerMove(5, {at.x / w, at.y / h}, CoordSpace::Normalized));
    frames(1);
  }
  EXPECT_TRUE(control->_dragging);
  EXPECT_GT(content->anchoredPosition.x, before + 150);
  loop->queue(InputEvent::fingerUp(5, {at.x / w, at.y / h}, CoordSpace::Normalized));
  steps(300);
  EXPECT_FALSE(control->_dragging);

  // A tap on the gun now in the centre shows that gun.
  const int centredGun = control->_minBtnNum;
  const Vec2 c = viewCentre();
  // Down and up are queued together with no move between them, so the touch can't turn into a
  // drag. The new finger id keeps it apart from the swipe.
  loop->queue(InputEvent::fingerDown(6, {c.x / w, c.y / h}, CoordSpace::Normalized));
  loop->queue(InputEvent::fingerUp(6, {c.x / w, c.y / h}, CoordSpace::Normalized));
  frames(2);
  EXPECT_EQ(guns->currActiveGun, centredGun);
}

TEST_F(ArsenalScrollTest, ButtonsPastTheViewAreCutAwayAndTakeNoTaps) {
  const UiNode* view = node("Canvas/ArsenalScreen/ScrollView");
  ASSERT_NE(view, nullptr);
  int outside = 0;
  for (const UiNode& n : loop->scene().ui().nodes()) {
    if (n.object->parent() != &content->gameObject()) continue;
    ASSERT_TRUE(n.clipped) << n.object->path();
    const Rect& r = n.windowRect;
    // A button that merely touches the view's edge counts as outside. With a view from 100 to 500,
    // a button starting at 500 is outside and one starting at 499 is not.
    if (r.x >= view->windowRect.x + view->windowRect.w || r.x + r.w <= view->windowRect.x) {
      ++outside;
      EXPECT_EQ(UiPointer::target(centre(n), loop->scene().ui()), nullptr) << n.object->path();
    }
  }
  EXPECT_GT(outside, 0) << "the row is longer than its view";
  for (const OverlayItem& o : loop->scene().frame().overlay) {
    // Only items with a clip rectangle are held to the view's sides; the rest of the overlay may
    // be drawn anywhere.
    if (o.clip.w <= 0) continue;
    EXPECT_LT(o.rect.x, view->windowRect.x + view->windowRect.w + 1);
    EXPECT_GT(o.rect.x + o.rect.w, view->windowRect.x - 1);
  }
}

}  // namespace
}  // namespace ql

/*
 * Runs the gun carousel frame by frame and checks where the panel and its buttons end up. Each
 * test builds a Row, whose constructor wires the scene and runs one frame; most then move the
 * panel by hand, step the engine and read positions. StartDrag and EndDrag decide whether a step
 * may glide the panel towards the nearest button.
 */
#include <gtest/gtest.h>

#include "game/arsenal/Gun.h"
#include "game/arsenal/Guns.h"
#include "game/arsenal/ScrollRect_Control.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ql {
namespace {

// The carousel on its own: a full-screen view with the centre mark at the canvas centre (x 960)
// and a content panel holding the 14 gun buttons 300 units apart (button i at -300 + 300 i).
struct Row {
  Engine e;
  ScrollRect_Control* scroll = nullptr;
  RectTransform* panel = nullptr;
  std::vector<RectTransform*> buttons;

  explicit Row(int storedGun = 0, int count = 14) {
    // Must be stored before the row's first frame, which places the panel by it.
    e.prefs().setInt(keys::currActiveGun, storedGun);
    auto& root = e.createObject("Arsenal");
    // Kept inactive while being built, so that nothing starts before the references and buttons
    // are in place; a row started early would find too few buttons.
    root.setActive(false);
    stretch(root);
    auto* guns = root.addComponent<Guns>();
    guns->balanceTable.clear();
    scroll = root.addComponent<ScrollRect_Control>();
    guns->_scrollRect_Control = Ref<ScrollRect_Control>(scroll);
    auto& center = e.createObject("Center", &root);
    scroll->_center = Ref<RectTransform>(center.addComponent<RectTransform>());
    auto& content = e.createObject("Content", &root);
    panel = content.addComponent<RectTransform>();
    panel->sizeDelta = {4200, 300};
    scroll->_panel = Ref<RectTransform>(panel);
    for (int i = 0; i < count; ++i) {
      auto& b = e.createObject("Gun" + std::to_string(i), &content);
      auto* rt = b.addComponent<RectTransform>();
      rt->anchoredPosition = {-300.0f + 300.0f * static_cast<float>(i), 40};
      b.addComponent<Button>();
      auto* g = b.addComponent<Gun>();
      g->_gunID = i;
      guns->_myGuns.emplace_back(g);
      buttons.push_back(rt);
    }
    root.setActive(true);
    e.step();  // the arsenal starts the row
  }
  static void stretch(GameObject& o) {
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  }
  // Signed, with negative meaning left of the centre mark: with the panel at 150, button 0 at -300
  // gives -150.
  float offsetFromCentre(int i) const {
    return ScrollRect_Control::canvasX(buttons[i]->gameObject()) - 960.0f;
  }
};

TEST(ScrollRect, TheRowStartsAtTheStoredGunsButton) {
  // The panel takes the negative of the button's place: gun 3 sits at -300 + 900 = 600, so the
  // panel goes to -600.
  struct Case {
    int stored;
    float panel;
  } cases[] = {{0, 300}, {3, -600}, {13, -3600}};
  for (const Case& c : cases) {
    Row r(c.stored);
    EXPECT_EQ(r.panel->anchoredPosition.x, c.panel) << c.stored;
    EXPECT_EQ(r.scroll->_btnDistance, 300);
    EXPECT_EQ(r.offsetFromCentre(GunTable::baseGunOf(c.stored)), 0.0f);
  }
}

TEST(ScrollRect, AButtonMoreThan450FromTheCentreJumpsToTheOtherEnd) {
  // The jump is the length of the whole row, 14 times 300 = 4200, so the spacing survives. The
  // limit itself does not jump: 450 stays, 451 moves.
  struct Case {
    float offset;  // button 0's place relative to the centre
    float jump;
  } cases[] = {{-451, 4200}, {-450, 0}, {450, 0}, {451, -4200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Row r;
    r.scroll->StartDrag();  // hold the panel still
    r.panel->anchoredPosition.x = c.offset + 300;
    ASSERT_EQ(r.offsetFromCentre(0), c.offset);
    r.e.step();
    EXPECT_EQ(r.buttons[0]->anchoredPosition.x, -300 + c.jump);
    EXPECT_EQ(r.buttons[0]->anchoredPosition.y, 40);
  }
}

TEST(ScrollRect, ATieGoesToTheHigherButtonAndTheSnapClosesTwiceTheFrameTimeOfTheGap) {
  Row r;
  r.panel->anchoredPosition.x = 150;  // buttons 0 and 1 both 150 from the centre
  r.e.step();
  EXPECT_EQ(r.scroll->_minBtnNum, 1);
  // Button 1 is centred with the panel at 0, a gap of 150; one frame closes 2/60 of it, 5 units,
  // leaving 145.
  EXPECT_FLOAT_EQ(r.panel->anchoredPosition.x, 150 - 150 * (2.0f / 60.0f));
  r.e.stepSeconds(5);
  EXPECT_NEAR(r.panel->anchoredPosition.x, 0, 0.01);
}

TEST(ScrollRect, NoSnapWhileDraggingAndTheSnapStartsTheFrameAfterTheDragEnds) {
  Row r;
  r.scroll->StartDrag();
  r.panel->anchoredPosition.x = 200;
  r.e.stepFrames(3);
  EXPECT_EQ(r.panel->anchoredPosition.x, 200);
  r.scroll->EndDrag();
  r.e.step();
  EXPECT_EQ(r.scroll->_minBtnNum, 0);  // button 0 is 100 from the centre: glide towards 300
  EXPECT_FLOAT_EQ(r.panel->anchoredPosition.x, 200 + 100 * (2.0f / 60.0f));
}

TEST(ScrollRect, ARowShortOfFourteenButtonsStaysPutWithOneMessage) {
  Row r(0, 5);
  EXPECT_TRUE(r.e.log().contains("the row needs the buttons of guns 0 to 13; found 5"));
  // From 777 a full row would glide back towards a button, so a still panel shows that the short
  // row is not being moved.
  r.panel->anchoredPosition.x = 777;
  r.e.stepFrames(5);
  EXPECT_EQ(r.panel->anchoredPosition.x, 777);
}

}  // namespace
}  // namespace ql

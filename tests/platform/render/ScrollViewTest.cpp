#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/FrameDesc.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiPointer.h"

namespace ql {
namespace {

// Counts clicks and the drag notices, as the arsenal's carousel would take them.
class ListProbe : public Component {
 public:
  int clicks = 0, begins = 0, ends = 0;
  void clicked() { ++clicks; }
  void StartDrag() { ++begins; }
  void EndDrag() { ++ends; }
};
QL_REFLECT(ListProbe) {
  t.method("clicked", &ListProbe::clicked);
  t.method("StartDrag", &ListProbe::StartDrag);
  t.method("EndDrag", &ListProbe::EndDrag);
}

// A 1920x1080 canvas in a 960x540 window (scale 0.5). The view is 900x300 reference pixels at
// the centre; its content row holds buttons 300 apart, so Item0 sits in the middle, Item1 and
// Item2 to its right (Item2 at +600 lies wholly outside the view) and an optional dialog covers
// everything.
constexpr char kScene[] = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "ListProbe"},
      {"type": "ScrollView", "viewport": "Canvas/List/View", "content": "Canvas/List/View/Content",
       "onBeginDrag": [{"target": "Canvas/List", "method": "StartDrag"}],
       "onEndDrag": [{"target": "Canvas/List", "method": "EndDrag"}]}], "children": [
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [900, 300]}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [2000, 300]}], "children": [
          {"name": "Item0", "components": [
            {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/List", "method": "clicked"}]}]},
          {"name": "Item1", "components": [
            {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/List", "method": "clicked"}]}]},
          {"name": "Item2", "components": [
            {"type": "RectTransform", "anchoredPosition": [600, 0], "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/List", "method": "clicked"}]}]}]}]}]},
    {"name": "Dialog", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.8]}]}]}]})";

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(engine.loadSceneFromText("Ui", kScene, &err)) << err;
    probe = engine.find("Canvas/List")->getComponent<ListProbe>();
    view = engine.find("Canvas/List")->getComponent<ScrollView>();
    content = engine.find("Canvas/List/View/Content")->getComponent<RectTransform>();
    relayout();
  }
  void relayout() { scene.build(engine, frame); }
  const UiLayout& ui() const { return scene.ui(); }
  const UiNode* node(std::string_view path) const {
    for (const UiNode& n : ui().nodes())
      if (n.object->path() == path) return &n;
    return nullptr;
  }
  Engine engine;
  NullRenderer null{960, 540};
  SceneRenderer scene{null, engine.assetsDir()};
  FrameDesc frame;
  UiPointer pointer;
  ListProbe* probe = nullptr;
  ScrollView* view = nullptr;
  RectTransform* content = nullptr;
  const Vec2 kItem0{480, 270};  // window centre
};

TEST_F(ScrollViewTest, APressThatTravelsPastTheThresholdDragsInsteadOfClicking) {
  // The threshold is 16 reference pixels, 8 window pixels here; a wobble within it still clicks.
  struct Case {
    const char* what;
    float dx, dy;
    bool drags;
  };
  const Case cases[] = {
      {"still", 0, 0, false},
      {"a wobble just inside the threshold", 7.5f, 0, false},
      {"across the list just past it", 8.5f, 0, true},
      {"a long swipe left", -150, 0, true},
      {"up and down only: the list is horizontal", 0, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const Vec2 to = kItem0 + Vec2{c.dx, c.dy};
    ASSERT_TRUE(pointer.press(1, kItem0, ui()));
    EXPECT_TRUE(pointer.move(1, to, ui()));
    EXPECT_EQ(view->dragging, c.drags);
    EXPECT_TRUE(pointer.release(1, to, ui()));
    EXPECT_EQ(probe->clicks, c.drags ? 0 : 1);
    EXPECT_EQ(probe->begins, c.drags ? 1 : 0);
    EXPECT_EQ(probe->ends, probe->begins);
    EXPECT_FALSE(view->dragging);
    EXPECT_FALSE(engine.find("Canvas/List/View/Content/Item0")->getComponent<Button>()->pressed);
  }
}

TEST_F(ScrollViewTest, TheContentFollowsThePointerInReferenceUnitsFromWhereTheDragBegan) {
  ASSERT_TRUE(pointer.press(1, kItem0, ui()));
  pointer.move(1, kItem0 + Vec2{-20, 3}, ui());  // the drag begins here: no jump by the threshold
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
  pointer.move(1, kItem0 + Vec2{-120, 40}, ui());  // 100 window pixels = 200 reference pixels
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -200);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "a horizontal list never moves up";
  pointer.release(1, kItem0 + Vec2{-170, 40}, ui());
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -300);
  // Released: further motion of that pointer is not the list's.
  EXPECT_FALSE(pointer.move(1, kItem0, ui()));
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, -300);
}

TEST_F(ScrollViewTest, PressesBesideButtonsInsideTheViewStillDragButNothingElseDoes) {
  struct Case {
    const char* what;
    Vec2 at;
    bool owned;
  };
  // The view spans x 255..705 and y 195..345 in the window.
  const Case cases[] = {
      {"between two items", {555, 270}, true},
      {"just inside the view's right edge", {704, 200}, true},
      {"just outside the view", {710, 270}, false},
      {"above the view", {480, 190}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(pointer.press(2, c.at, ui()), c.owned);
    pointer.move(2, c.at + Vec2{-10, 0}, ui());
    pointer.release(2, c.at + Vec2{-70, 0}, ui());
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.owned ? -120 : 0);
    EXPECT_EQ(probe->clicks, 0);
  }
}

TEST_F(ScrollViewTest, ADialogOverTheListKeepsTheDragFromIt) {
  engine.findIncludingInactive("Canvas/Dialog")->setActive(true);
  relayout();
  EXPECT_FALSE(pointer.press(1, kItem0, ui()));
  EXPECT_FALSE(pointer.move(1, kItem0 + Vec2{-100, 0}, ui()));
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
  EXPECT_EQ(probe->begins, 0);
}

TEST_F(ScrollViewTest, ACancelledOrInterruptedDragStillEnds) {
  ASSERT_TRUE(pointer.press(1, kItem0, ui()));
  pointer.move(1, kItem0 + Vec2{-50, 0}, ui());
  pointer.cancel(1);
  EXPECT_EQ(probe->ends, 1);
  EXPECT_FALSE(view->dragging);

  ASSERT_TRUE(pointer.press(3, kItem0, ui()));
  pointer.move(3, kItem0 + Vec2{-50, 0}, ui());
  ASSERT_TRUE(view->dragging);
  engine.find("Canvas/List")->setActive(false);  // the screen closes mid-drag
  EXPECT_EQ(probe->ends, 2);
  pointer.cancelAll();
  EXPECT_EQ(probe->ends, 2) << "ended once";
}

TEST_F(ScrollViewTest, WhatLiesOutsideTheViewIsNeitherDrawnNorTappable) {
  const UiNode* inside = node("Canvas/List/View/Content/Item0");
  const UiNode* half = node("Canvas/List/View/Content/Item1");
  const UiNode* outside = node("Canvas/List/View/Content/Item2");
  const UiNode* viewNode = node("Canvas/List/View");
  ASSERT_TRUE(inside && half && outside && viewNode);
  EXPECT_FALSE(viewNode->clipped) << "the viewport itself draws whole";
  EXPECT_TRUE(inside->clipped);
  // Every drawn piece of the row carries the view's rectangle, and none lies wholly beyond it.
  int rowItems = 0;
  for (const OverlayItem& o : frame.overlay) {
    if (o.clip.w <= 0) continue;
    ++rowItems;
    EXPECT_FLOAT_EQ(o.clip.x, viewNode->windowRect.x);
    EXPECT_FLOAT_EQ(o.clip.w, viewNode->windowRect.w);
    EXPECT_LT(o.rect.x, o.clip.x + o.clip.w);
  }
  EXPECT_GT(rowItems, 0);
  // Item1 spans x 555..655 and is seen whole; Item2 (705..805) is past the view's edge at 705.
  EXPECT_EQ(UiPointer::target({600, 270}, ui()), half);
  EXPECT_EQ(UiPointer::target({750, 270}, ui()), nullptr);
  // Dragged into view, it is drawn and takes taps again.
  content->anchoredPosition.x = -600;
  relayout();
  EXPECT_EQ(UiPointer::target(kItem0, ui()), node("Canvas/List/View/Content/Item2"));
}

}  // namespace
}  // namespace ql

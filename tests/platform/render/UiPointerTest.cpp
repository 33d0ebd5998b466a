#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointer.h"

namespace ql {
namespace {

// Counts what the widgets call.
class UiProbe : public Component {
 public:
  int clicks = 0;
  float lastValue = -1;
  void clicked() { ++clicks; }
  void valueChanged(float v) { lastValue = v; }
};
QL_REFLECT(UiProbe) {
  t.method("clicked", &UiProbe::clicked);
  t.method("valueChanged", &UiProbe::valueChanged);
}

// A 1920x1080 canvas in a 960x540 window (scale 0.5): a 400x100 button at the centre, a
// 600x40 slider below it, and an optional panel over everything.
constexpr char kScene[] = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 100]},
      {"type": "Image", "color": [0.2, 0.6, 0.2, 1]},
      {"type": "Button", "onClick": [{"target": "Probe", "method": "clicked"}]}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "PLAY"}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [600, 40]},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true,
       "onValueChanged": [{"target": "Probe", "method": "valueChanged"}]}]},
    {"name": "Panel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0.8]}]}]}]})";

class UiPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(engine.loadSceneFromText("Ui", kScene, &err)) << err;
    probe = engine.find("Probe")->getComponent<UiProbe>();
    relayout();
  }
  void relayout() { scene.build(engine, frame); }
  const UiLayout& ui() const { return scene.ui(); }
  bool tap(Vec2 p, std::int64_t id = 1) {
    bool a = pointer.press(id, p, ui());
    bool b = pointer.release(id, p, ui());
    return a && b;
  }
  Engine engine;
  NullRenderer null{960, 540};
  SceneRenderer scene{null, engine.assetsDir()};
  FrameDesc frame;
  UiPointer pointer;
  UiProbe* probe = nullptr;
  const Vec2 kPlay{480, 270};  // window centre
};

TEST_F(UiPointerTest, ATapOnAButtonClicksItOnce) {
  EXPECT_TRUE(tap(kPlay));
  EXPECT_EQ(probe->clicks, 1);
  // The caption on the button passes the tap to it.
  EXPECT_TRUE(tap(kPlay + Vec2{90, 0}));
  EXPECT_EQ(probe->clicks, 2);
}

TEST_F(UiPointerTest, PressedStateFollowsThePointerAndReleasingOffTheButtonDoesNotClick) {
  Button* b = engine.find("Canvas/Play")->getComponent<Button>();
  ASSERT_TRUE(pointer.press(1, kPlay, ui()));
  EXPECT_TRUE(b->pressed);
  EXPECT_TRUE(pointer.move(1, {10, 10}, ui()));
  EXPECT_FALSE(b->pressed);
  EXPECT_TRUE(pointer.release(1, {10, 10}, ui()));  // still the UI's: the game never saw the press
  EXPECT_EQ(probe->clicks, 0);
}

TEST_F(UiPointerTest, PressesThatTheWidgetsDoNotTakeGoToTheGame) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> setUp;
    Vec2 at;
  };
  const Case cases[] = {
      {"empty canvas", [](Engine&) {}, {20, 20}},
      // The button's edges: 400x100 reference is 200x50 pixels about the centre.
      {"just left of the button", [](Engine&) {}, {379, 270}},
      {"just above the button", [](Engine&) {}, {480, 244}},
      {"not interactable",
       [](Engine& e) { e.find("Canvas/Play")->getComponent<Button>()->interactable = false; },
       {480, 270}},
      {"panel on top",
       [](Engine& e) { e.findIncludingInactive("Canvas/Panel")->setActive(true); },
       {480, 270}},
      {"canvas group off",
       [](Engine& e) { e.find("Canvas")->addComponent<CanvasGroup>()->interactable = false; },
       {480, 270}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp(engine);
    relayout();
    EXPECT_FALSE(pointer.press(7, c.at, ui()));
    EXPECT_FALSE(pointer.release(7, c.at, ui()));
    EXPECT_EQ(probe->clicks, 0);
    SetUp();  // a fresh scene for the next case
    probe->clicks = 0;
  }
}

TEST_F(UiPointerTest, DraggingASliderSetsItsValueAcrossItsTravel) {
  // The slider is 300x20 pixels centred at (480, 370); the handle travels 10 px inside each end.
  Slider* s = engine.find("Canvas/Volume")->getComponent<Slider>();
  ASSERT_TRUE(pointer.press(2, {480, 370}, ui()));
  EXPECT_FLOAT_EQ(s->value(), 5);
  EXPECT_FLOAT_EQ(probe->lastValue, 5);
  pointer.move(2, {0, 370}, ui());  // dragged past the end: clamped
  EXPECT_FLOAT_EQ(s->value(), 0);
  pointer.move(2, {900, 500}, ui());  // off the slider still drags it
  EXPECT_FLOAT_EQ(s->value(), 10);
  pointer.release(2, {900, 500}, ui());
  pointer.move(2, {480, 370}, ui());  // released: no longer follows
  EXPECT_FLOAT_EQ(s->value(), 10);
}

TEST_F(UiPointerTest, ACancelledPressClicksNothing) {
  ASSERT_TRUE(pointer.press(3, kPlay, ui()));
  pointer.cancel(3);
  EXPECT_FALSE(pointer.release(3, kPlay, ui()));
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_FALSE(engine.find("Canvas/Play")->getComponent<Button>()->pressed);
}

TEST_F(UiPointerTest, TheCanvasKeepsItsAspectAndFillsTheWindow) {
  // 4:3 window: scaled by width, the canvas grows taller so edge-anchored widgets follow the edges.
  CanvasScaler s = CanvasScaler::forWindow(1024, 768);
  EXPECT_FLOAT_EQ(s.scale, 1024.0f / 1920.0f);
  EXPECT_FLOAT_EQ(s.canvasWidth, 1920);
  EXPECT_FLOAT_EQ(s.canvasHeight, 1440);
  Rect top = s.toWindow({0, 1440 - 100, 1920, 100});
  EXPECT_NEAR(top.y, 0, 1e-3);
  EXPECT_NEAR(top.h, 100 * s.scale, 1e-3);
  Vec2 back = s.toCanvas({512, 384});
  EXPECT_NEAR(back.x, 960, 1e-3);
  EXPECT_NEAR(back.y, 720, 1e-3);
  // A degenerate window does not divide by zero.
  CanvasScaler z = CanvasScaler::forWindow(0, 0);
  EXPECT_GT(z.scale, 0);
}

TEST_F(UiPointerTest, WidgetsDrawInHierarchyOrderWithTheirText) {
  const auto& nodes = ui().nodes();
  ASSERT_GE(nodes.size(), 4u);
  EXPECT_EQ(nodes[0].object->name, "Canvas");
  EXPECT_EQ(nodes[1].object->name, "Play");
  EXPECT_EQ(nodes[2].object->name, "Label");
  EXPECT_EQ(nodes[3].object->name, "Volume");
  bool label = false;
  for (const OverlayItem& o : frame.overlay) label = label || o.text == "PLAY";
  EXPECT_TRUE(label);
}

}  // namespace
}  // namespace ql

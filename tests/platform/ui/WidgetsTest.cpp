/*
 * Tests buttons, sliders and rectangle layout directly, with no pointer or renderer. Button and
 * Slider report through bindings that name a target object and a method, and a reflected Receiver
 * component records what arrives. Bindings are built in code or read from scene text; the layout
 * test needs no engine at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ql {
namespace {

// The -1 values mean that no call has come in yet.
class Receiver : public Component {
 public:
  int clicks = 0;
  int lastInt = -1;
  float lastFloat = -1;
  void clicked() { ++clicks; }
  void picked(int n) { lastInt = n; }
  void moved(float v) { lastFloat = v; }
};

}  // namespace

// Registers the handlers under the strings that the bindings use; the scene text also names the
// component type this way.
QL_REFLECT(Receiver) {
  t.method("clicked", &Receiver::clicked);
  t.method("picked", &Receiver::picked);
  t.method("moved", &Receiver::moved);
}

TEST(Button, ClickCallsEveryBindingInOrderOnlyWhenInteractableAndActive) {
  Engine e;
  auto& target = e.createObject("target");
  auto* r = target.addComponent<Receiver>();
  auto& b = e.createObject("button");
  auto* button = b.addComponent<Button>();
  // Two bindings on one target: the first passes no argument, the second passes 7 to picked.
  button->onClick = {{Ref<GameObject>(&target), "clicked", {}}, {Ref<GameObject>(&target), "picked", 7}};
  EXPECT_TRUE(button->click());
  EXPECT_EQ(r->clicks, 1);
  EXPECT_EQ(r->lastInt, 7);
  button->interactable = false;
  EXPECT_FALSE(button->click());
  button->interactable = true;
  b.setActive(false);
  EXPECT_FALSE(button->click());
  EXPECT_EQ(r->clicks, 1);
}

TEST(Button, ABindingWhoseTargetIsGoneIsLoggedNotCalled) {
  Engine e;
  auto& b = e.createObject("button");
  auto* button = b.addComponent<Button>();
  {
    auto& target = e.createObject("target");
    target.addComponent<Receiver>();
    button->onClick = {{Ref<GameObject>(&target), "clicked", {}}};
    e.destroy(target);
    // The step lets the destruction take effect before the click. The click still returns true, as
    // the button itself accepted it; the lost target shows up only in the log.
    e.step();
  }
  EXPECT_TRUE(button->click());
  EXPECT_TRUE(e.log().contains("is gone"));
}

TEST(Button, SceneFileBindsClicksToHandlersByName) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText("ui", R"({"objects":[
    {"name":"Menu","components":[{"type":"Receiver"}]},
    {"name":"Play","components":[{"type":"Button","onClick":[{"target":"Menu","method":"picked","arg":3}]}]}]})"));
  e.find("Play")->getComponent<Button>()->click();
  EXPECT_EQ(e.find("Menu")->getComponent<Receiver>()->lastInt, 3);
  std::string err;
  // A method name that the target lacks makes the load itself fail, with the name in the error
  // text, rather than waiting for a click.
  EXPECT_FALSE(e.loadSceneFromText("ui", R"({"objects":[
    {"name":"Menu","components":[{"type":"Receiver"}]},
    {"name":"Play","components":[{"type":"Button","onClick":[{"target":"Menu","method":"nosuch"}]}]}]})",
                                   &err));
  EXPECT_NE(err.find("nosuch"), std::string::npos);
}

TEST(Slider, ValueIsClampedRoundedAndNotifiedOnlyOnChange) {
  Engine e;
  auto& target = e.createObject("target");
  auto* r = target.addComponent<Receiver>();
  auto* s = e.createObject("slider").addComponent<Slider>();
  s->minValue = 1;
  s->maxValue = 5;
  s->onValueChanged = {{Ref<GameObject>(&target), "moved", {}}};
  struct Case {
    float set, want;
  } cases[] = {{3.0f, 3.0f}, {9.0f, 5.0f}, {-2.0f, 1.0f}, {NAN, 1.0f}};
  for (auto c : cases) {
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.want) << c.set;
  }
  // Puts the marker back, so that a call made for the unchanged value would show.
  r->lastFloat = -1;
  s->setValue(1.0f);  // unchanged: no call
  EXPECT_EQ(r->lastFloat, -1);
  s->wholeNumbers = true;
  // 2.6 rounds to 3, and the handler gets the rounded value, not the one passed in.
  s->setValue(2.6f);
  EXPECT_EQ(r->lastFloat, 3.0f);
}

TEST(RectTransform, LaysOutAgainstItsParentByAnchorsAndPivot) {
  RectTransform rt;
  Rect canvas{0, 0, 1920, 1080};
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {200, 100};
  // The anchor point is (960, 540); taking off half the size, 100 and 50, gives the corner (860,
  // 490).
  Rect r = rt.layout(canvas);
  EXPECT_FLOAT_EQ(r.x, 860);
  EXPECT_FLOAT_EQ(r.y, 490);
  // Stretched across the top edge, 90 px tall, pivot at its top.
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 90};
  // Y grows upwards: the top edge is at 1080, and a pivot at the rectangle's top puts its lower
  // edge at 1080 - 90 = 990. The width is the whole anchor span plus a sizeDelta of 0.
  r = rt.layout(canvas);
  EXPECT_FLOAT_EQ(r.w, 1920);
  EXPECT_FLOAT_EQ(r.y, 990);
  EXPECT_FLOAT_EQ(r.h, 90);
}

}  // namespace ql

/*
 * Steps an engine through WidgetAnimation's two uses and reads the result from the CanvasGroup's
 * alpha: a one-shot pop-up that destroys its object, and a banner that follows an Animator flag.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetAnimation.h"

namespace ql {

TEST(WidgetAnimation, APopUpPlaysOnceRisesAndGoes) {
  Engine e;
  auto& o = e.createObject("HeadshotPopup");
  // Kept inactive until destroyWhenDone is set, so that the animation starts with its final
  // settings.
  o.setActive(false);
  o.addComponent<RectTransform>();
  auto* group = o.addComponent<CanvasGroup>();
  auto* anim = o.addComponent<WidgetAnimation>();
  anim->destroyWhenDone = true;
  Ref<GameObject> ref(&o);
  o.setActive(true);
  EXPECT_EQ(group->alpha, 0.0f);
  e.stepSeconds(0.5);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // held
  EXPECT_GT(o.getComponent<RectTransform>()->anchoredPosition.y, 0.0f);
  e.setTimeScale(0.0f);
  e.stepFrames(300);  // frozen with the game
  EXPECT_TRUE(ref);
  // The frozen frames add no game time: the pop-up has had 0.5 + 1.2 = 1.7 seconds by the time the
  // reference is expected to be empty. The object must not be touched after that.
  e.setTimeScale(1.0f);
  e.stepSeconds(1.2);
  EXPECT_FALSE(ref);
}

TEST(WidgetAnimation, ABannerShowsWhileItsAnimatorFlagIsOn) {
  Engine e;
  auto& o = e.createObject("Alert");
  o.setActive(false);
  auto* animator = o.addComponent<Animator>();
  auto* group = o.addComponent<CanvasGroup>();
  auto* anim = o.addComponent<WidgetAnimation>();
  anim->parameter = "IsAlert";
  o.setActive(true);
  e.stepSeconds(1.0);
  EXPECT_EQ(group->alpha, 0.0f);
  animator->SetBool("IsAlert", true);
  e.stepSeconds(0.5);
  EXPECT_GT(group->alpha, 0.5f);
  animator->SetBool("IsAlert", false);
  e.stepSeconds(1.0);
  EXPECT_EQ(group->alpha, 0.0f);
}

}  // namespace ql

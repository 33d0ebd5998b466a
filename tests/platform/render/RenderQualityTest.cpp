#include <gtest/gtest.h>

#include "platform/render/RenderQuality.h"

namespace ql {
namespace {

TEST(RenderQuality, ThePixelBudgetLowersTheSceneScaleOnlyBeyondIt) {
  struct Case {
    Quality q;
    int w, h;
    long budget;
    float scale;
  };
  const Case cases[] = {
      {Quality::High, 1280, 720, 0, 1.0f},                // no budget
      {Quality::High, 1280, 720, 1280L * 720, 1.0f},      // just within
      {Quality::High, 1280, 721, 1280L * 720, 0.99931f},  // one row beyond
      {Quality::Medium, 1280, 720, 1280L * 720, 0.75f},
      // A phone at 915 x 412 CSS pixels and a density of 2.625: 2402 x 1082 pixels.
      {Quality::High, 2402, 1082, 1280L * 720, 0.59549f},
      {Quality::Low, 2402, 1082, 1280L * 720, 0.35729f},
      {Quality::Low, 8000, 8000, 1280L * 720, 0.25f},  // never below a quarter
      {Quality::High, 0, 0, 1280L * 720, 1.0f},        // a window not sized yet
  };
  for (const Case& c : cases)
    EXPECT_NEAR(sceneScale(qualitySettings(c.q), c.w, c.h, c.budget), c.scale, 1e-4f)
        << c.w << "x" << c.h << " budget " << c.budget;
}

TEST(RenderQuality, APhoneStartsAtMediumWithinAHdFrameAndADesktopAtHigh) {
  EXPECT_EQ(deviceQuality(true), Quality::Medium);
  EXPECT_EQ(deviceQuality(false), Quality::High);
  EXPECT_EQ(devicePixelBudget(true), 1280L * 720);
  EXPECT_EQ(devicePixelBudget(false), 2560L * 1440);
}

}  // namespace
}  // namespace ql

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/input/MenuNavInput.h"

namespace ql {
namespace {

TEST(MenuNavInputTest, TheStickMovesOncePerPushPastHalfWayAndAgainOnlyAfterComingBack) {
  struct Step {
    PadAxis axis;
    float value;
    std::optional<MenuNav> nav;
  };
  const std::vector<Step> steps = {
      {PadAxis::LeftX, 0.45f, std::nullopt},  // not yet half way
      {PadAxis::LeftX, 0.55f, MenuNav::Right},
      {PadAxis::LeftX, 1.0f, std::nullopt},   // held: no second move
      {PadAxis::LeftX, 0.35f, std::nullopt},  // not back near the middle yet
      {PadAxis::LeftX, 0.8f, std::nullopt},
      {PadAxis::LeftX, 0.25f, std::nullopt},  // back: the next push counts
      {PadAxis::LeftX, -0.6f, MenuNav::Left},
      {PadAxis::LeftY, -0.9f, MenuNav::Up},  // sticks report y downwards
      {PadAxis::LeftY, 0.0f, std::nullopt},
      {PadAxis::LeftY, 0.9f, MenuNav::Down},
      {PadAxis::RightX, 1.0f, std::nullopt},  // the right stick looks, it does not steer menus
      {PadAxis::LeftTrigger, 1.0f, std::nullopt},
  };
  MenuNavInput in;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(in.translate(InputEvent::padAxisMotion(steps[i].axis, steps[i].value)), steps[i].nav);
  }
}

TEST(MenuNavInputTest, ARemovedControllerLetsGoOfItsStick) {
  MenuNavInput in;
  EXPECT_EQ(in.translate(InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f)), MenuNav::Right);
  in.translate(InputEvent::padRemoved());
  EXPECT_EQ(in.translate(InputEvent::padAxisMotion(PadAxis::LeftX, 1.0f)), MenuNav::Right) << "a new push";
}

}  // namespace
}  // namespace ql

/*
 * Drives the input system with scripted finger events and checks the list of touches it reports,
 * one frame at a time. Events are queued first and show up in the list once a frame begins, so an
 * expectation describes the frame that has just begun. The ids in the events are raw platform ids,
 * while the fingerId read back from a touch is a small number given out by the list. A touch
 * outlives its lift or cancel by one frame, so that its last phase can be read.
 */
#include <gtest/gtest.h>

#include "InputTestFixture.h"

namespace ql {
namespace {

// The touch list on its own: on-screen controls off, so fingers only land in the list.
class TouchListTest : public InputTest {
 protected:
  TouchListTest() { in.setTouchControlsMode(TouchControlsMode::Off); }
  // EXPECT_EQ records a wrong count without stopping the test, so the blank touch keeps the caller
  // from dereferencing a null touch. It is static because a reference to it is returned.
  const Touch& only() {
    EXPECT_EQ(in.touchCount(), 1);
    static const Touch none{};
    return in.touchCount() == 1 ? *in.touch(0) : none;
  }
};

TEST_F(TouchListTest, OneFingerThroughItsPhases) {
  struct Step {
    const char* what;
    std::vector<InputEvent> events;
    int count;
    TouchPhase phase;
    Vec2 position, delta;
  };
  // Rows build on one another, one frame per row, so their order matters. Two moves in one frame
  // add up: from (100, 200) to (130, 190) gives a delta of (30, -10), measured from the previous
  // frame and not from the first move.
  const Step steps[] = {
      {"lands", {InputEvent::fingerDown(9, {100, 200})}, 1, TouchPhase::Began, {100, 200}, {0, 0}},
      {"rests", {}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
      {"moves twice",
       {InputEvent::fingerMove(9, {110, 200}), InputEvent::fingerMove(9, {130, 190})},
       1,
       TouchPhase::Moved,
       {130, 190},
       {30, -10}},
      {"rests again", {}, 1, TouchPhase::Stationary, {130, 190}, {0, 0}},
      {"lifts a little further on",
       {InputEvent::fingerUp(9, {135, 190})},
       1,
       TouchPhase::Ended,
       {135, 190},
       {5, 0}},
      {"is gone", {}, 0, TouchPhase::Ended, {}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (const InputEvent& e : s.events) in.push(e);
    in.beginFrame(kDt);
    ASSERT_EQ(in.touchCount(), s.count);
    // There is no touch to dereference in the last row, so its phase and positions are
    // placeholders.
    if (s.count == 0) continue;
    const Touch& t = *in.touch(0);
    EXPECT_EQ(t.phase, s.phase);
    EXPECT_EQ(t.position, s.position);
    EXPECT_EQ(t.deltaPosition, s.delta);
    EXPECT_EQ(t.fingerId, 0);
  }
}

// Both events arrive in one frame, yet a reader must see a Began before an Ended. The lift is held
// back a frame, and its position (12, 10) is there when it shows.
TEST_F(TouchListTest, AFingerLiftedInTheFrameItLandedBeginsThenEnds) {
  frame({InputEvent::fingerDown(1, {10, 10}), InputEvent::fingerUp(1, {12, 10})});
  EXPECT_EQ(only().phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(only().phase, TouchPhase::Ended);
  EXPECT_EQ(only().position, Vec2(12, 10));
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(TouchListTest, CancelEndsWithoutMovingTheTouch) {
  frame({InputEvent::fingerDown(1, {10, 10})});
  frame({InputEvent::fingerCancel(1)});
  EXPECT_EQ(only().phase, TouchPhase::Canceled);
  EXPECT_EQ(only().position, Vec2(10, 10));
}

TEST_F(TouchListTest, SmallIdsAreTheLowestFreeAndStayWithTheirFinger) {
  frame({InputEvent::fingerDown(5000, {1, 1}), InputEvent::fingerDown(-3, {2, 2}),
         InputEvent::fingerDown(77, {3, 3})});
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.touch(0)->fingerId, 0);
  EXPECT_EQ(in.touch(1)->fingerId, 1);
  EXPECT_EQ(in.touch(2)->fingerId, 2);
  // Raw finger 5000 held id 0. Its touch still counts as Ended in this frame and leaves with the
  // next one, which is when id 0 becomes free for finger 12.
  frame({InputEvent::fingerUp(5000, {1, 1})});
  frame({InputEvent::fingerDown(12, {4, 4}), InputEvent::fingerMove(77, {5, 5})});
  ASSERT_EQ(in.touchCount(), 3);
  // The list closes the gap, so an index can change while a finger is down; only fingerId follows
  // the finger.
  EXPECT_EQ(in.touch(0)->fingerId, 1);
  EXPECT_EQ(in.touch(1)->fingerId, 2);
  EXPECT_EQ(in.touch(1)->phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(2)->fingerId, 0) << "the newcomer takes the freed id";
  EXPECT_EQ(in.touch(3), nullptr);
  EXPECT_EQ(in.touch(-1), nullptr);
}

TEST_F(TouchListTest, UnknownFingersAndAnEleventhFingerAreIgnored) {
  frame({InputEvent::fingerMove(4, {1, 1}), InputEvent::fingerUp(4, {1, 1}), InputEvent::fingerCancel(4)});
  EXPECT_EQ(in.touchCount(), 0);
  // One finger more than the limit, all landing in the same frame.
  for (int i = 0; i < TouchList::kMaxTouches + 1; ++i)
    in.push(InputEvent::fingerDown(100 + i, {static_cast<float>(i), 0}));
  frame();
  EXPECT_EQ(in.touchCount(), TouchList::kMaxTouches);
}

// The old touch is reported as Canceled beside the new one, so a reader that tracks touches still
// sees the first one finish.
TEST_F(TouchListTest, ASecondDownWithoutALiftEndsTheOldTouch) {
  frame({InputEvent::fingerDown(1, {10, 10})});
  frame({InputEvent::fingerDown(1, {50, 50})});
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0)->phase, TouchPhase::Canceled);
  EXPECT_EQ(in.touch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(1)->position, Vec2(50, 50));
}

TEST_F(TouchListTest, NormalizedCoordinatesAreWindowPixels) {
  in.setWindowSize(1280, 720);
  frame({InputEvent::fingerDown(1, {0.5f, 0.25f}, CoordSpace::Normalized)});
  EXPECT_EQ(only().position, Vec2(640, 180));
}

TEST_F(TouchListTest, TapCountGrowsOnlyForQuickTapsAtOneSpot) {
  struct Case {
    const char* what;
    int gapFrames;
    Vec2 secondAt;
    int holdFrames;
    int expected;
  };
  const Case cases[] = {
      {"quick double tap", 5, {102, 100}, 1, 2},
      {"second tap far away", 5, {400, 100}, 1, 1},
      {"too long a pause", 30, {100, 100}, 1, 1},
      {"the first press was a hold", 5, {100, 100}, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Each case starts from a reset input, so the mode the constructor chose is set again.
    in.setTouchControlsMode(TouchControlsMode::Off);
    frame({InputEvent::fingerDown(1, {100, 100})});
    frames(c.holdFrames);
    frame({InputEvent::fingerUp(1, {100, 100})});
    frames(c.gapFrames);
    // A different raw id from the first tap: the count goes by time and place, not by finger.
    frame({InputEvent::fingerDown(2, c.secondAt)});
    EXPECT_EQ(only().tapCount, c.expected);
  }
}

TEST_F(TouchListTest, TwoFingersPinchingShowTheirPreviousPositions) {
  frame({InputEvent::fingerDown(1, {900, 500}), InputEvent::fingerDown(2, {1000, 500})});
  frame({InputEvent::fingerMove(1, {850, 500}), InputEvent::fingerMove(2, {1050, 500})});
  ASSERT_EQ(in.touchCount(), 2);
  const Touch& a = *in.touch(0);
  const Touch& b = *in.touch(1);
  // Position minus delta is where a finger was a frame ago: 850 + 50 = 900 and 1050 - 50 = 1000,
  // which are 100 apart.
  float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).length();
  float now = (a.position - b.position).length();
  EXPECT_FLOAT_EQ(before, 100.0f);
  EXPECT_FLOAT_EQ(now, 200.0f);
}

}  // namespace
}  // namespace ql

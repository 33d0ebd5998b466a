#pragma once
// The frame's list of touches: every finger on the screen with its phase this frame, in the
// order the fingers came down. Backends hand over raw finger ids (SDL's are arbitrary 64-bit
// numbers); the list gives each finger the lowest small id free while it is down, the way
// phone platforms number their touches.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // window pixels, origin top left, y down
  Vec2 deltaPosition;  // change since the last frame (zero on the frame it began)
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;  // taps in quick succession at about this spot, this one included
};

class TouchList {
 public:
  static constexpr int kMaxTouches = 10;

  float tapInterval = 0.3f;  // s: longest press that is a tap, and longest gap between taps
  float tapRadius = 60.0f;   // px: how far apart two taps of one series may land

  // Starts a frame at time `now` (s): drops the touches that ended last frame, shows those
  // whose lift was held back, and marks the rest stationary until they move.
  void beginFrame(float now);

  // Each returns the small id of the touch it changed, or nothing when the event was ignored
  // (too many fingers, or a finger the list does not know).
  std::optional<int> down(std::int64_t raw, Vec2 pos);
  std::optional<int> move(std::int64_t raw, Vec2 pos);
  std::optional<int> up(std::int64_t raw, Vec2 pos, bool canceled);
  // Every finger still down is canceled (the window lost focus).
  void cancelAll();

  std::span<const Touch> touches() const { return touches_; }
  // Small id of the finger `raw` while it is down.
  std::optional<int> idOf(std::int64_t raw) const;

 private:
  struct Tracking {
    std::int64_t raw = 0;
    bool down = true;  // raw id still maps here
    Vec2 frameStart;   // position at the start of this frame
    float beganAt = 0;
    std::optional<TouchPhase> heldBackEnd;  // lifted on the frame it began: shown next frame
  };

  int findLive(std::int64_t raw) const;
  int freeId() const;
  void end(std::size_t i, Vec2 pos, bool canceled);

  std::vector<Touch> touches_;
  std::vector<Tracking> tracking_;  // parallel to touches_
  float now_ = 0;
  float lastTapAt_ = -1e9f;
  Vec2 lastTapPos_;
  int lastTapCount_ = 0;
};

}  // namespace ql

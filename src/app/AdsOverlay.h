#pragma once
// What the ads stand-in has on screen, drawn over the game: banners at their slot (top or bottom
// centre) and a full-screen house ad with a close control. A rewarded video counts down its
// length; a press on the close control closes the ad, and a rewarded video pays only when it has
// run to its end, as a real network's does. Any other press while a full-screen ad is up goes
// nowhere, as on a phone.
#include <chrono>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameDesc.h"

namespace ql {

class AdsSdk;
struct AdScreen;
struct ShownAd;

class AdsOverlay {
 public:
  using Clock = std::chrono::steady_clock;

  // Appends the ad pictures for a w x h window (pixels); a rewarded video runs `rewardedVideoMs`.
  void draw(const AdScreen& screen, int width, int height, std::vector<OverlayItem>& out,
            int rewardedVideoMs = 0, Clock::time_point now = Clock::now()) const;
  // True when the press belongs to the ads (and so not to the game or its menus).
  bool press(AdsSdk& sdk, Vec2 position, int width, int height) const;

  // Whole seconds of a rewarded video still to run before it earns its reward (rounded up); 0
  // once it has run, and for every other ad.
  static int secondsToReward(const ShownAd& ad, int rewardedVideoMs, Clock::time_point now);
  // The close control of the full-screen ad, window pixels.
  static ScreenRect closeRect(int width, int height);
  static ScreenRect bannerRect(int index, bool top, int width, int height, int dipWidth, int dipHeight);
};

}  // namespace ql

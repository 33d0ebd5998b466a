#pragma once
// What the ads stand-in has on screen, drawn over the game: banners at their slot (top or bottom
// centre) and a full-screen house ad with a close control. A press on the close control closes
// the ad as watched to the end (a rewarded video then pays); any other press while a full-screen
// ad is up goes nowhere, as on a phone.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameDesc.h"

namespace ql {

class AdsSdk;
struct AdScreen;

class AdsOverlay {
 public:
  // Appends the ad pictures for a w x h window (pixels).
  void draw(const AdScreen& screen, int width, int height, std::vector<OverlayItem>& out) const;
  // True when the press belongs to the ads (and so not to the game or its menus).
  bool press(AdsSdk& sdk, Vec2 position, int width, int height) const;

  // The close control of the full-screen ad, window pixels.
  static ScreenRect closeRect(int width, int height);
  static ScreenRect bannerRect(int index, bool top, int width, int height, int dipWidth, int dipHeight);
};

}  // namespace ql

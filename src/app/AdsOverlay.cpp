/*
 * Turns the ad SDK's current screen into overlay items and decides whether a press belongs to an
 * ad. draw appends banners first and then, if there is one, the full-screen ad with its countdown
 * and close control; press hit-tests the same closeRect and tells the SDK whether the ad had run
 * to its end. Both get the remaining time from secondsToReward, so the picture and the payout
 * follow one rule. No state is kept here: the ad's start time comes in with the screen.
 */
#include "app/AdsOverlay.h"

#include <algorithm>
#include <string>

#include "platform/ads/AdsSdk.h"

namespace ql {

namespace {

// Density-independent pixels to window pixels: a 320 x 50 banner is about a sixth of the
// width of a landscape phone.
float dipScale(int width, int height) {
  // At 1280x720 the scale is 1.6, so a 320x50 banner covers 512x80 pixels. The smaller of the two
  // ratios counts, and 0.5 is the floor for tiny windows.
  return std::max(0.5f, std::min(width / 1280.0f, height / 720.0f) * 1.6f);
}

bool inside(const ScreenRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace

ScreenRect AdsOverlay::closeRect(int width, int height) {
  float s = std::max(36.0f, std::min(width, height) * 0.09f);
  return {width - s * 1.35f, s * 0.35f, s, s};
}

// Banners at one edge stack inwards by index: in a 720 px high window with 80 px banners, bottom
// banner 0 starts at y 640 and banner 1 at 560. Only the width is capped to the window; sizes
// below 1 dip count as 1.
ScreenRect AdsOverlay::bannerRect(int index, bool top, int width, int height, int dipW, int dipH) {
  float k = dipScale(width, height);
  float w = std::min(static_cast<float>(width), std::max(1, dipW) * k);
  float h = std::max(1, dipH) * k;
  float y = top ? index * h : height - (index + 1) * h;
  return {(width - w) * 0.5f, y, w, h};
}

int AdsOverlay::secondsToReward(const ShownAd& ad, int rewardedVideoMs, Clock::time_point now) {
  if (ad.kind != AdKind::Rewarded) return 0;
  const auto left = ad.since + std::chrono::milliseconds(rewardedVideoMs) - now;
  if (left <= Clock::duration::zero()) return 0;
  // Rounding up keeps the count above zero until the time is really over, because press reads 0 as
  // earned: 4200 ms left gives 5, and 1 ms left still gives 1.
  return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

void AdsOverlay::draw(const AdScreen& screen, int width, int height, std::vector<OverlayItem>& out,
                      int rewardedVideoMs, Clock::time_point now) const {
  const float k = dipScale(width, height);
  // Top and bottom banners are counted apart, so each edge stacks from its own index 0.
  int tops = 0, bottoms = 0;
  for (const BannerOnScreen& b : screen.banners) {
    const bool top = b.position == AdPosition::Top;
    ScreenRect r = bannerRect(top ? tops++ : bottoms++, top, width, height, b.size.width, b.size.height);
    out.push_back(OverlayItem::filled(r, {0.97f, 0.97f, 0.95f, 1}));
    out.push_back(OverlayItem::filled({r.x, r.y, 6 * k, r.h}, {0.96f, 0.55f, 0.12f, 1}));
    out.push_back(OverlayItem::label(
        {r.x + 10 * k, r.y, r.w - 20 * k, r.h}, "Quarantine Line  -  Play the night shift!",
        std::max(10.0f, r.h * 0.36f), {0.15f, 0.15f, 0.17f, 1}, OverlayAlign::Centre));
    out.push_back(OverlayItem::label({r.x + r.w - 28 * k, r.y + 2 * k, 26 * k, 12 * k}, "Ad", 9 * k,
                                     {0.4f, 0.4f, 0.45f, 1}, OverlayAlign::Right));
  }
  if (!screen.fullScreen) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const bool rewarded = screen.fullScreen->kind == AdKind::Rewarded;
  out.push_back(OverlayItem::filled({0, 0, w, h}, {0.06f, 0.07f, 0.09f, 1}));
  out.push_back(OverlayItem::filled({0, h * 0.30f, w, h * 0.40f}, {0.55f, 0.10f, 0.08f, 1}));
  out.push_back(OverlayItem::filled({0, h * 0.30f, w, h * 0.012f}, {0.96f, 0.55f, 0.12f, 1}));
  out.push_back(OverlayItem::filled({0, h * 0.688f, w, h * 0.012f}, {0.96f, 0.55f, 0.12f, 1}));
  out.push_back(OverlayItem::label({0, h * 0.36f, w, h * 0.14f}, "QUARANTINE LINE", h * 0.11f, {1, 1, 1, 1},
                                   OverlayAlign::Centre));
  out.push_back(
      OverlayItem::label({0, h * 0.52f, w, h * 0.10f},
                         rewarded ? "Watch to the end for 500 coins" : "Hold the line. Free on your phone.",
                         h * 0.05f, {1, 0.9f, 0.75f, 1}, OverlayAlign::Centre));
  if (rewarded) {
    const int left = secondsToReward(*screen.fullScreen, rewardedVideoMs, now);
    const std::string line =
        left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned: close the video";
    out.push_back(OverlayItem::label({0, h * 0.74f, w, h * 0.08f}, line, h * 0.05f, {1, 1, 1, 1},
                                     OverlayAlign::Centre));
  }
  out.push_back(OverlayItem::label({0, h * 0.88f, w, h * 0.06f},
                                   rewarded ? "Rewarded video (test ad)" : "Test ad", h * 0.035f,
                                   {0.6f, 0.62f, 0.66f, 1}, OverlayAlign::Centre));
  ScreenRect c = closeRect(width, height);
  OverlayItem ring = OverlayItem::filled(c, {0.9f, 0.9f, 0.9f, 0.95f});
  out.push_back(ring);
  out.push_back(OverlayItem::filled({c.x + 3, c.y + 3, c.w - 6, c.h - 6}, {0.12f, 0.12f, 0.14f, 1}));
  // Both bars have the same rectangle, centred on the button (0.18 + 0.32 and 0.45 + 0.05), so
  // turning them by 45 degrees either way makes the cross.
  for (float deg : {45.0f, -45.0f}) {
    OverlayItem bar =
        OverlayItem::filled({c.x + c.w * 0.18f, c.y + c.h * 0.45f, c.w * 0.64f, c.h * 0.1f}, {1, 1, 1, 1});
    bar.rotationDeg = deg;
    out.push_back(bar);
  }
}

bool AdsOverlay::press(AdsSdk& sdk, Vec2 p, int width, int height) const {
  AdScreen s = sdk.screen();
  // Banners alone take no press; the game gets it.
  if (!s.fullScreen) return false;
  // Closing a rewarded video before its end gives it up, as a real network does.
  if (inside(closeRect(width, height), p))
    sdk.closeShownAd(secondsToReward(*s.fullScreen, sdk.config().rewardedVideoMs, Clock::now()) == 0);
  return true;
}

}  // namespace ql

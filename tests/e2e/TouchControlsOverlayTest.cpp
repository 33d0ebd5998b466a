/*
 * Checks the touch overlay through the item list that each draw fills, not through pixels. One set
 * of controls passes through three states in turn: disabled, enabled at rest, then held by a
 * finger. Each draw depends on the state left by the step before, so the order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TouchControlsOverlay.h"
#include "platform/input/TouchControls.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/UiLayout.h"

namespace ql {
namespace {

std::vector<std::string> captions(const std::vector<OverlayItem>& items) {
  std::vector<std::string> out;
  for (const OverlayItem& i : items)
    if (i.kind == OverlayItem::Kind::Text) out.push_back(i.text);
  return out;
}

// Matches whole strings, so the "R" caption is not satisfied by the R inside "FIRE".
bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(TouchControlsOverlay, DrawsTheStickUnderTheThumbAndEveryButtonWithItsCaptionOnlyWhileEnabled) {
  NullRenderer renderer(2402, 1082);
  TouchControls controls;
  controls.layout(2402, 1082);
  UiLayout noWidgets;
  TouchControlsOverlay overlay;
  std::vector<OverlayItem> items;
  overlay.draw(renderer, controls, noWidgets, items);
  EXPECT_TRUE(items.empty()) << "a mouse player's screen stays clear";

  controls.setEnabled(true);
  overlay.draw(renderer, controls, noWidgets, items);
  const std::vector<std::string> text = captions(items);
  for (const char* c : {"FIRE", "AIM", "JUMP", "DUCK", "R", "G", "+", "SWAP", "VIEW", "II"})
    EXPECT_TRUE(has(text, c)) << c;
  // The stick waits at its corner: the first image is its base, centred on its rest point.
  ASSERT_FALSE(items.empty());
  // The stick's base must stay the first item drawn, since both position checks read the front of
  // the list.
  const OverlayItem& base = items.front();
  EXPECT_NEAR(base.rect.x + base.rect.w / 2, controls.stick().rest.x, 0.5f);
  EXPECT_NEAR(base.rect.y + base.rect.h / 2, controls.stick().rest.y, 0.5f);

  // A thumb lands in the left half: the stick is drawn where it landed.
  const Vec2 thumb{500, 700};
  // With a width of 2402 the middle is at 1201, so x = 500 falls to the stick.
  ASSERT_EQ(controls.fingerDown(7, thumb), TouchControls::Target::Stick);
  // Emptied so that the front item can only come from the next draw, not from the resting stick.
  items.clear();
  overlay.draw(renderer, controls, noWidgets, items);
  EXPECT_NEAR(items.front().rect.x + items.front().rect.w / 2, thumb.x, 0.5f);
  EXPECT_NEAR(items.front().rect.y + items.front().rect.h / 2, thumb.y, 0.5f);
}

}  // namespace
}  // namespace ql

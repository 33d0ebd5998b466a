/*
 * Turns the state of the touch controls into tinted images and captions appended to the caller's
 * overlay list. The renderer is used only to create two white textures, a disc and a ring, which
 * every widget shares and colours through its tint. Drawing ensures the textures exist before
 * using their ids, then adds the stick, then the buttons that have a caption and are not covered
 * by the HUD.
 */
#include "app/TouchControlsOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/input/TouchControls.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiLayout.h"

namespace ql {

namespace {

constexpr int kTextureSize = 128;

// A soft-edged disc (fill) or a ring of the given thickness, white with alpha, for tinting.
Bitmap roundShape(bool ring) {
  Bitmap b(kTextureSize, kTextureSize);
  // For 128 texels the centre is 63.5, the outer radius 62.5 and the inner about 54.8, so the ring
  // is some 7.7 texels thick and the texture's border stays transparent.
  const float c = (kTextureSize - 1) * 0.5f, outer = c - 1.0f, inner = outer - kTextureSize * 0.06f;
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      const float d = std::hypot(x - c, y - c);
      // Alpha falls from 1 to 0 over one texel across the edge: at a distance of exactly 62.5 it
      // is 0.5.
      float a = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
      if (ring) a *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
      b.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
    }
  return b;
}

std::string_view caption(InputButton b) {
  switch (b) {
    case InputButton::Fire:
      return "FIRE";
    case InputButton::Aim:
      return "AIM";
    case InputButton::Jump:
      return "JUMP";
    case InputButton::Crouch:
      return "DUCK";
    case InputButton::Reload:
      return "R";
    case InputButton::Grenade:
      return "G";
    case InputButton::HealthKit:
      return "+";
    case InputButton::WeaponNext:
      return "SWAP";
    case InputButton::CameraToggle:
      return "VIEW";
    case InputButton::Pause:
      return "II";
    // An empty caption makes draw skip the button altogether.
    default:
      return "";
  }
}

ScreenRect square(Vec2 centre, float radius) {
  return {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
}

bool coveredByHud(const UiLayout& ui, Vec2 p) {
  for (const UiNode& n : ui.nodes())
    if (n.interactable && n.blocksRaycasts && n.alpha > 0.05f && n.hit(p) &&
        n.windowRect.w < ui.scaler().windowWidth * 0.5f)
      return true;
  return false;
}

}  // namespace

void TouchControlsOverlay::makeTextures(Renderer& renderer) {
  // Textures are made once per renderer, told apart by address; a different renderer gets its own
  // pair.
  if (madeFor_ == &renderer) return;
  madeFor_ = &renderer;
  disc_ = renderer.createTexture(roundShape(false));
  ring_ = renderer.createTexture(roundShape(true));
}

void TouchControlsOverlay::draw(Renderer& renderer, const TouchControls& controls, const UiLayout& ui,
                                std::vector<OverlayItem>& out) {
  if (!controls.enabled()) return;
  makeTextures(renderer);
  // The stick: a ring where it waits or where the thumb landed, the knob under the thumb.
  const TouchStickWidget& s = controls.stick();
  const Vec2 base = s.active ? s.center : s.rest;
  const Vec2 knob = s.active ? s.knob : s.rest;
  out.push_back(
      OverlayItem::image(square(base, s.radius), disc_, {0.05f, 0.06f, 0.07f, s.active ? 0.35f : 0.22f}));
  out.push_back(OverlayItem::image(square(base, s.radius), ring_, {1, 1, 1, s.active ? 0.55f : 0.35f}));
  out.push_back(OverlayItem::image(square(knob, s.radius * 0.42f), disc_,
                                   {0.95f, 0.95f, 0.95f, s.active ? 0.8f : 0.45f}));

  for (const TouchButtonWidget& b : controls.buttons()) {
    const std::string_view text = caption(b.button);
    const Vec2 c = b.screen.center();
    // Only the button's centre is tested, so a HUD widget overlapping just its edge leaves it
    // drawn.
    if (text.empty() || coveredByHud(ui, c)) continue;
    const float r = std::min(b.screen.w, b.screen.h) * 0.5f;
    const bool fire = b.button == InputButton::Fire;
    const Color fill = fire ? Color{0.72f, 0.10f, 0.08f, b.pressed ? 0.85f : 0.55f}
                            : Color{0.05f, 0.06f, 0.07f, b.pressed ? 0.65f : 0.38f};
    out.push_back(OverlayItem::image(square(c, r), disc_, fill));
    out.push_back(OverlayItem::image(square(c, r), ring_, {1, 1, 1, b.pressed ? 0.9f : 0.5f}));
    // Captions of one or two characters take half the diameter, longer ones 0.26 of it: with r =
    // 40, "R" gets 40 and "FIRE" 20.8. Small buttons still get at least 10.
    const float size = std::max(10.0f, (text.size() <= 2 ? 0.5f : 0.26f) * r * 2);
    out.push_back(OverlayItem::label({c.x - r, c.y - r, r * 2, r * 2}, std::string(text), size,
                                     {1, 1, 1, b.pressed ? 1.0f : 0.85f}, OverlayAlign::Centre));
  }
}

}  // namespace ql

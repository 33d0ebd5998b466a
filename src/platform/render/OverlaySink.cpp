/*
 * Turns the widget painter's calls into overlay items. Shapes, pictures and labels are checked for
 * being visible at all and then go through push, which applies the current clip and appends to the
 * caller's list. That list is held by reference, so it has to outlive the sink.
 */
#include "platform/render/OverlaySink.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FrameDesc.h"

namespace ql {

namespace {
ScreenRect screen(const Rect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

OverlaySink::OverlaySink(std::vector<OverlayItem>& out, SpriteLookup sprites, TextMeasure measure)
    : out_(out), sprites_(std::move(sprites)), measure_(std::move(measure)) {}

std::size_t OverlaySink::size() const { return out_.size(); }

void OverlaySink::setClip(const Rect& r) {
  clipped_ = true;
  clip_ = r;
}

bool OverlaySink::push(OverlayItem&& o) {
  if (clipped_) {
    const ScreenRect& r = o.rect;
    // Touching edges count as outside: with a clip 100 wide from 0, an item at x = 100 is dropped.
    // An empty clip drops everything here, because OverlayBuilder would read it as no clip.
    const bool outside = clip_.w <= 0 || clip_.h <= 0 || r.x >= clip_.x + clip_.w ||
                         r.y >= clip_.y + clip_.h || r.x + r.w <= clip_.x || r.y + r.h <= clip_.y;
    if (outside) return false;
    o.clip = screen(clip_);
  }
  out_.push_back(std::move(o));
  return true;
}

void OverlaySink::rect(const Rect& r, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  push(OverlayItem::filled(screen(r), c));
}

void OverlaySink::roundedRect(const Rect& r, float radius, Color c) {
  // At most half the shorter side, so opposite corners cannot overlap.
  radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
  if (radius < 1.5f) return rect(r, c);
  // The middle band, then four slabs above and below it, each inset by the circle at its height.
  rect({r.x, r.y + radius, r.w, r.h - 2 * radius}, c);
  // For radius 8 the slabs are 2 high; the outermost has dy = 7 and is inset by about 4.1, the
  // innermost dy = 1 and about 0.06. The slabs and the band do not overlap, so a translucent
  // colour stays even.
  constexpr int kSteps = 4;
  const float slab = radius / kSteps;
  for (int i = 0; i < kSteps; ++i) {
    float dy = radius - (i + 0.5f) * slab;  // distance of the slab's middle above the band
    float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
    float w = r.w - 2 * inset;
    rect({r.x + inset, r.y + i * slab, w, slab}, c);              // top
    rect({r.x + inset, r.y + r.h - (i + 1) * slab, w, slab}, c);  // bottom
  }
}

bool OverlaySink::picture(const Rect& r, const std::string& name, Color c, float fill) {
  SpritePicture p = sprite(name);
  if (p.texture == kInvalidId) return false;
  fill = clamp01(fill);
  // Still true: the result says that the sprite has a picture, not that something was drawn.
  if (r.w <= 0 || r.h <= 0 || fill <= 0 || c.a <= 0) return true;
  OverlayItem o = OverlayItem::image({r.x, r.y, r.w * fill, r.h}, p.texture, c);
  // Width and uv shrink together, which crops instead of squashing: fill 0.25 of a 200 wide
  // picture shows its left quarter, 50 wide.
  o.uv1 = {fill, 1};
  push(std::move(o));
  return true;
}

void OverlaySink::text(const Rect& r, const std::string& utf8, float px, Color c, int align) {
  // Written as !(px > 0) so that a NaN size is turned away too.
  if (utf8.empty() || c.a <= 0 || !(px > 0)) return;
  OverlayAlign a =
      align == 0 ? OverlayAlign::Left : (align == 2 ? OverlayAlign::Right : OverlayAlign::Centre);
  push(OverlayItem::label(screen(r), utf8, px, c, a));
}

}  // namespace ql

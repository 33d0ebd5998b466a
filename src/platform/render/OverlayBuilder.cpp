/*
 * Lays out overlay items as quads of six vertices and groups them into batches by texture and
 * clip. Items keep their list order, because a batch is only ever extended at its end. An item
 * first passes batchFor, which makes sure the last batch suits it, and then quad, which appends
 * vertices and counts them on that last batch.
 */
#include "platform/render/OverlayBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Utf8.h"

namespace ql {

namespace {

bool hasClip(const ScreenRect& r) { return r.w > 0 && r.h > 0; }

// Needs a batch from batchFor first, since it adds to the last one. Corners run top left, top
// right, bottom right, bottom left, to match the uvs.
void quad(FramePlan& out, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, const Color& c) {
  const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  for (int i : {0, 1, 2, 0, 2, 3})
    out.overlayVertices.push_back({{corners[i].x, corners[i].y}, {uvs[i].x, uvs[i].y}, {c.r, c.g, c.b, c.a}});
  out.overlayBatches.back().vertexCount += 6;
}

}  // namespace

void OverlayBuilder::batchFor(TextureId texture, const ScreenRect& clip, FramePlan& out) {
  // Clips without area all become the default one, so they compare equal and do not split a batch.
  ScreenRect c = hasClip(clip) ? clip : ScreenRect{};
  // Looks at the last batch only: joining an earlier one would draw the item beneath things listed
  // before it.
  if (!out.overlayBatches.empty() && out.overlayBatches.back().texture == texture &&
      out.overlayBatches.back().clip == c)
    return;
  OverlayBatch b;
  b.texture = texture;
  b.clip = c;
  b.firstVertex = static_cast<std::uint32_t>(out.overlayVertices.size());
  out.overlayBatches.push_back(b);
}

void OverlayBuilder::addItem(const OverlayItem& item, TextureId texture, FontAtlas& font, FramePlan& out) {
  if (item.color.a <= 0) return;
  if (item.kind == OverlayItem::Kind::Text) {
    addText(item, font, out);
    return;
  }
  const ScreenRect& r = item.rect;
  if (r.w <= 0 || r.h <= 0) return;
  batchFor(texture, item.clip, out);
  Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  // Turns the corners about the rectangle's centre. With y growing downwards a positive angle is
  // clockwise on screen: at 90 degrees an offset of (1, 0) becomes (0, 1).
  if (item.rotationDeg != 0) {
    Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float a = item.rotationDeg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    for (Vec2& p : corners) {
      Vec2 d = p - c;
      p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    }
  }
  // Both uvs sit on the atlas's white spot, so the item's colour comes out as a plain fill, in the
  // same batch as text.
  if (texture == kInvalidId) {
    Vec2 w = font.whiteUv();
    quad(out, corners, w, w, item.color);
  } else {
    quad(out, corners, item.uv0, item.uv1, item.color);
  }
}

void OverlayBuilder::addText(const OverlayItem& item, FontAtlas& font, FramePlan& out) {
  if (item.text.empty() || !font.loaded() || item.textSize <= 0) return;
  float size = item.textSize;
  codepoints_.clear();
  std::size_t pos = 0;
  while (pos < item.text.size()) codepoints_.push_back(decodeUtf8(item.text, pos));
  // Raster glyphs first: a full atlas clears itself, which would spoil coordinates taken earlier.
  for (char32_t cp : codepoints_)
    if (cp != U'\n') font.glyph(cp, size);

  float lineHeight = font.lineHeight(size);
  int lines = 1 + static_cast<int>(std::count(codepoints_.begin(), codepoints_.end(), U'\n'));
  float total = lineHeight * static_cast<float>(lines);
  const ScreenRect& r = item.rect;
  // Two lines of 12 in a height of 40 start 8 below r.y. Without a height, r.y itself is the top.
  float top = r.h > 0 ? r.y + (r.h - total) * 0.5f : r.y;
  // Text of blanks alone can leave this batch with no vertices, so users of the plan should expect
  // a vertexCount of 0.
  batchFor(kInvalidId, item.clip, out);

  std::size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t end = start;
    while (end < codepoints_.size() && codepoints_[end] != U'\n') ++end;
    // This pass must add up the same kerning and advances as the drawing pass below, or centred
    // and right-aligned lines land off their place.
    float width = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) width += font.kerning(codepoints_[i - 1], codepoints_[i], size);
      width += font.glyph(codepoints_[i], size).advance;
    }
    float x = r.x;
    if (item.align == OverlayAlign::Centre) x = r.x + (r.w - width) * 0.5f;
    if (item.align == OverlayAlign::Right) x = r.x + r.w - width;
    float baseline = std::round(top + font.ascent(size) + lineHeight * static_cast<float>(line));
    float pen = std::round(x);
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) pen += font.kerning(codepoints_[i - 1], codepoints_[i], size);
      FontAtlas::Glyph g = font.glyph(codepoints_[i], size);
      if (!g.blank) {
        // Only the drawn position is rounded; pen keeps its fractions, so rounding errors do not
        // pile up along the line.
        float px = std::round(pen);
        Vec2 corners[4] = {{px + g.x0, baseline + g.y0},
                           {px + g.x1, baseline + g.y0},
                           {px + g.x1, baseline + g.y1},
                           {px + g.x0, baseline + g.y1}};
        quad(out, corners, {g.u0, g.v0}, {g.u1, g.v1}, item.color);
      }
      pen += g.advance;
    }
    // Steps over the line break; an empty line has start == end and just takes up its height.
    start = end + 1;
  }
}

}  // namespace ql

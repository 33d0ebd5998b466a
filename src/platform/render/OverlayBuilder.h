#pragma once
// Turns the overlay list into triangles in pixel space. Filled rectangles and text share the font
// atlas (its white corner), so a HUD of rectangles and labels is one draw; each image texture or
// clip change starts another batch.
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/FramePlan.h"

namespace ql {

class OverlayBuilder {
 public:
  // `validTexture(id)` tells whether an image id names a live texture; images with no texture
  // draw as filled rectangles.
  template <typename ValidTexture>
  void build(const std::vector<OverlayItem>& items, FontAtlas& font, ValidTexture validTexture,
             FramePlan& out) {
    for (const OverlayItem& item : items) {
      TextureId tex = kInvalidId;
      if (item.kind == OverlayItem::Kind::Bitmap && validTexture(item.texture)) tex = item.texture;
      addItem(item, tex, font, out);
    }
  }

 private:
  void addItem(const OverlayItem& item, TextureId texture, FontAtlas& font, FramePlan& out);
  void addText(const OverlayItem& item, FontAtlas& font, FramePlan& out);
  void batchFor(TextureId texture, const ScreenRect& clip, FramePlan& out);
  std::vector<char32_t> codepoints_;
};

}  // namespace ql

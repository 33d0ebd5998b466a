#pragma once
// Glyph atlas for one TrueType font, filled on demand: the first time a code point is drawn at a
// pixel size it is rasterised into a single-channel bitmap, so any script the font covers (Latin,
// Cyrillic, Greek, ...) renders without a fixed character set. The top-left 4 x 4 texels are
// white so filled rectangles can share the text draw.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

class FontAtlas {
 public:
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad offset from the pen, pixels, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    float advance = 0;                     // pixels
    bool blank = true;                     // nothing to draw (space, or it did not fit)
  };

  // size: width and height of the square atlas in texels (clamped to 64..4096).
  explicit FontAtlas(int size = 1024);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Loads the font file. On failure logs one line, returns false, and text draws nothing.
  bool load(const std::string& ttfPath);
  bool loaded() const;

  // Pixel size is the line height, rounded and clamped to 4..256.
  const Glyph& glyph(char32_t codepoint, float pixelSize);
  float kerning(char32_t left, char32_t right, float pixelSize) const;
  float ascent(float pixelSize) const;      // baseline below the top of a line, pixels
  float lineHeight(float pixelSize) const;  // distance between baselines, pixels

  // Width of the widest line and the height of all lines, in pixels.
  Vec2 measure(std::string_view utf8, float pixelSize);

  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever pixels change, so a GPU copy knows to re-upload.
  std::uint64_t revision() const { return revision_; }
  Vec2 whiteUv() const;
  std::size_t glyphCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int size_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 1;
  void reset();
};

}  // namespace ql

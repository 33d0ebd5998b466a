#pragma once
// The widget painter's pen: appends rectangles, pictures and labels (window pixels, origin top
// left) to a frame's overlay list. It exists so code that reads the UI widgets (whose headers
// name their own text alignment) never needs the frame description's headers in the same file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace ql {

struct OverlayItem;

struct SpritePicture {
  std::uint32_t texture = 0;  // 0: no picture by that name
  int width = 0, height = 0;
};

class OverlaySink {
 public:
  using SpriteLookup = std::function<SpritePicture(const std::string& name)>;
  using TextMeasure = std::function<Vec2(std::string_view utf8, float pixelSize)>;

  OverlaySink(std::vector<OverlayItem>& out, SpriteLookup sprites, TextMeasure measure);

  void rect(const Rect& r, Color c);
  // Corners cut in steps, which reads as rounded at phone sizes; radius in pixels.
  void roundedRect(const Rect& r, float radius, Color c);
  // A picture stretched over r, cropped to the left `fill` of it. False (nothing drawn) when the
  // sprite has no picture.
  bool picture(const Rect& r, const std::string& sprite, Color c, float fill = 1.0f);
  SpritePicture sprite(const std::string& name) const { return sprites_ ? sprites_(name) : SpritePicture{}; }
  // align: 0 left, 1 centre, 2 right; vertically centred in r.
  void text(const Rect& r, const std::string& utf8, float pixelSize, Color c, int align);
  Vec2 measure(std::string_view utf8, float pixelSize) const {
    return measure_ ? measure_(utf8, pixelSize) : Vec2{};
  }
  std::size_t size() const;
  // Later items are cut to `r` (window pixels); items wholly outside it are left out. clearClip()
  // draws the whole window again.
  void setClip(const Rect& r);
  void clearClip() { clipped_ = false; }

 private:
  // False when the item is cut away entirely.
  bool push(OverlayItem&& item);
  std::vector<OverlayItem>& out_;
  SpriteLookup sprites_;
  TextMeasure measure_;
  bool clipped_ = false;
  Rect clip_;
};

}  // namespace ql

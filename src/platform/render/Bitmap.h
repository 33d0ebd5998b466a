#pragma once
// An 8-bit RGBA picture, rows top to bottom: texture sources, screenshots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ql {

class Bitmap {
 public:
  Bitmap() = default;
  // A w x h image filled with one colour (bytes in RGBA order). Sizes below 0 read as 0.
  Bitmap(int width, int height, std::uint32_t rgba = 0);
  // Takes pixel bytes as they are; a buffer of the wrong size gives an empty image.
  static Bitmap fromRgba(int width, int height, std::vector<std::uint8_t> rgba);

  // The widest or tallest picture load() takes.
  static constexpr int kMaxSide = 8192;
  // PNG (or anything stb_image reads). On failure (missing, empty, truncated, not a picture,
  // wider or taller than kMaxSide): nullopt and the reason in `error`.
  static std::optional<Bitmap> load(const std::string& path, std::string& error);
  bool savePng(const std::string& path, std::string& error) const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }

  // Bounds-checked access; outside the image reads transparent black and writes nothing.
  struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  Rgba at(int x, int y) const;
  void set(int x, int y, Rgba c);
  // Mean colour of a rectangle clipped to the image (all zero when nothing is left).
  struct Mean {
    float r = 0, g = 0, b = 0, a = 0;
  };
  Mean mean(int x, int y, int w, int h) const;
  void flipVertically();

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace ql

/*
 * Keeps a picture as one tightly packed array of four bytes a pixel and decodes and writes it
 * through the stb libraries. load() checks the file's size and header, decodes, then hands the
 * bytes to fromRgba(), which refuses a buffer that doesn't fit its sides. The pixel methods
 * compute offsets from width_ and height_ alone, so pixels_ must stay exactly width_ * height_ * 4
 * bytes long.
 */
#include "platform/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace ql {

Bitmap::Bitmap(int width, int height, std::uint32_t rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    // The shifts put red first whatever the machine's byte order: 0x11223344 is stored as 11 22 33
    // 44.
    pixels_[i] = static_cast<std::uint8_t>(rgba >> 24);
    pixels_[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
    pixels_[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
    pixels_[i + 3] = static_cast<std::uint8_t>(rgba);
  }
}

Bitmap Bitmap::fromRgba(int width, int height, std::vector<std::uint8_t> rgba) {
  Bitmap img;
  // The signs are tested first: a negative side cast to size_t would turn into a huge number.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return img;
  img.width_ = width;
  img.height_ = height;
  img.pixels_ = std::move(rgba);
  return img;
}

std::optional<Bitmap> Bitmap::load(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The header first: a picture that claims an absurd size is refused before memory is taken.
  std::error_code ec;
  // A missing file isn't caught here: file_size() then sets ec and returns the largest value, and
  // stbi_load() below supplies the reason.
  if (std::filesystem::file_size(path, ec) == 0 && !ec) {
    error = "cannot read image " + path + ": the file is empty";
    return std::nullopt;
  }
  if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxSide || h > kMaxSide)) {
    error = "cannot read image " + path + ": " + std::to_string(w) + " x " + std::to_string(h) +
            " pixels is larger than a picture may be (" + std::to_string(kMaxSide) + " a side)";
    return std::nullopt;
  }
  // The final 4 asks for RGBA whatever the file holds, so the copy below takes w * h * 4 bytes
  // even when channels comes back as 3.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = "cannot read image " + path + ": " + (why ? why : "unknown reason");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return fromRgba(w, h, std::move(bytes));
}

bool Bitmap::savePng(const std::string& path, std::string& error) const {
  if (empty()) {
    error = "nothing to save to " + path + ": the image is empty";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

Bitmap::Rgba Bitmap::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Bitmap::set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

Bitmap::Mean Bitmap::mean(int x, int y, int w, int h) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  Mean m;
  // Also keeps n below from being 0.
  if (x1 <= x0 || y1 <= y0) return m;
  double r = 0, g = 0, b = 0, a = 0;
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) {
      Rgba c = at(xx, yy);
      r += c.r;
      g += c.g;
      b += c.b;
      a += c.a;
    }
  // Counts the clipped pixels: mean(-2, 0, 4, 1) keeps only x 0 and 1, so it divides by 2, not 4.
  double n = static_cast<double>(x1 - x0) * (y1 - y0);
  m.r = static_cast<float>(r / n);
  m.g = static_cast<float>(g / n);
  m.b = static_cast<float>(b / n);
  m.a = static_cast<float>(a / n);
  return m;
}

void Bitmap::flipVertically() {
  std::size_t row = static_cast<std::size_t>(width_) * 4;
  // Each swap settles two rows: of 5, row 0 trades with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels_.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels_.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
}

}  // namespace ql

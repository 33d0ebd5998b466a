#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Bitmap.h"

namespace ql {
namespace {

TEST(Bitmap, PngRoundTripKeepsSizeAndPixels) {
  Bitmap img(3, 2, 0x102030FF);
  img.set(2, 1, {200, 100, 50, 255});
  std::filesystem::path file = std::filesystem::path(QL_BINARY_DIR) / "render_image_test.png";
  std::string error;
  ASSERT_TRUE(img.savePng(file.string(), error)) << error;
  std::optional<Bitmap> back = Bitmap::load(file.string(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->pixels(), img.pixels());
  std::filesystem::remove(file);
}

TEST(Bitmap, UnreadableFilesGiveAReason) {
  std::string error;
  EXPECT_FALSE(Bitmap::load("/nonexistent/a.png", error));
  EXPECT_NE(error.find("/nonexistent/a.png"), std::string::npos);
  std::filesystem::path junk = std::filesystem::path(QL_BINARY_DIR) / "render_junk.png";
  std::ofstream(junk) << "not a picture";
  error.clear();
  EXPECT_FALSE(Bitmap::load(junk.string(), error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(junk);
  EXPECT_FALSE(Bitmap().savePng(junk.string(), error));
}

TEST(Bitmap, AccessOutsideTheImageIsHarmless) {
  Bitmap img(2, 2, 0xFFFFFFFF);
  img.set(-1, 0, {1, 2, 3, 4});
  img.set(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(img.at(5, 5).a, 0);
  EXPECT_EQ(img.mean(10, 10, 4, 4).r, 0);
  EXPECT_EQ(img.mean(-1, -1, 2, 2).r, 255);  // clipped to the one pixel inside
  EXPECT_TRUE(Bitmap::fromRgba(2, 2, std::vector<std::uint8_t>(15)).empty());
  EXPECT_TRUE(Bitmap(-3, 4).empty());
}

TEST(Bitmap, FlipSwapsRows) {
  Bitmap img(1, 3, 0);
  img.set(0, 0, {1, 0, 0, 0});
  img.set(0, 2, {3, 0, 0, 0});
  img.flipVertically();
  EXPECT_EQ(img.at(0, 0).r, 3);
  EXPECT_EQ(img.at(0, 2).r, 1);
}

}  // namespace
}  // namespace ql

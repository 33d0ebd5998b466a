#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/MaterialTextures.h"

namespace ql {
namespace {

// Mean absolute difference of the colour between pixel columns x0 and x1, and rows y0 and y1.
float columnStep(const Bitmap& b, int x0, int x1) {
  float sum = 0;
  for (int y = 0; y < b.height(); ++y) {
    Bitmap::Rgba p = b.at(x0, y), q = b.at(x1, y);
    sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b));
  }
  return sum / static_cast<float>(b.height());
}
float rowStep(const Bitmap& b, int y0, int y1) {
  float sum = 0;
  for (int x = 0; x < b.width(); ++x) {
    Bitmap::Rgba p = b.at(x, y0), q = b.at(x, y1);
    sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b));
  }
  return sum / static_cast<float>(b.width());
}

TEST(MaterialTexturesTest, EveryTextureIsMadeTheSameEachTimeAndRepeatsWithoutASeam) {
  ASSERT_FALSE(MaterialTextures::names().empty());
  for (std::string_view name : MaterialTextures::names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(MaterialTextures::known(name));
    auto a = MaterialTextures::make(name, 64), b = MaterialTextures::make(name, 64);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->color.width(), 64);
    ASSERT_EQ(a->color.height(), 64);
    ASSERT_EQ(a->normal.width(), 64);
    EXPECT_EQ(a->color.pixels(), b->color.pixels());
    EXPECT_EQ(a->normal.pixels(), b->normal.pixels());
    // Normals face out of the surface: z (blue) above the middle everywhere.
    for (int y = 0; y < 64; y += 7)
      for (int x = 0; x < 64; x += 7) EXPECT_GT(a->normal.at(x, y).b, 128);
    if (name == "train_window") continue;  // one pane per piece, framed: not meant to repeat
    // Across the wrap the picture changes no more than between neighbours inside it.
    auto c = MaterialTextures::make(name, 256);
    ASSERT_TRUE(c);
    float inside = (columnStep(c->color, 127, 128) + rowStep(c->color, 127, 128)) / 2;
    EXPECT_LE(columnStep(c->color, 255, 0), inside * 2 + 6);
    EXPECT_LE(rowStep(c->color, 255, 0), inside * 2 + 6);
  }
}

TEST(MaterialTexturesTest, UnknownNamesAndSizesGiveNothing) {
  EXPECT_FALSE(MaterialTextures::known("marble"));
  EXPECT_FALSE(MaterialTextures::make("marble"));
  EXPECT_FALSE(MaterialTextures::known(""));
  for (int size : {0, 8, 100, 2048}) EXPECT_FALSE(MaterialTextures::make("brick", size)) << size;
  for (int size : {16, 1024}) EXPECT_TRUE(MaterialTextures::make("concrete", size)) << size;
}

}  // namespace
}  // namespace ql

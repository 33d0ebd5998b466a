#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/GunSkinTextures.h"
#include "platform/render/MaterialTextures.h"

namespace ql {
namespace {

constexpr Color kGreen{0x4b / 255.0f, 0x5d / 255.0f, 0x3a / 255.0f, 1};
constexpr Color kDarkGreen{0x2f / 255.0f, 0x3a / 255.0f, 0x24 / 255.0f, 1};

// Tones of a texture, to a sixteenth of each channel.
std::set<int> tones(const Bitmap& b) {
  std::set<int> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const auto p = b.at(x, y);
      out.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    }
  return out;
}

double meanAlpha(const Bitmap& b) {
  double s = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) s += b.at(x, y).a;
  return s / (b.width() * b.height());
}

// Share of texels darker than a quarter below white in any channel (the pattern's second tone).
double patterned(const Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const auto p = b.at(x, y);
      n += (p.r < 190 || p.g < 190 || p.b < 190) ? 1 : 0;
    }
  return static_cast<double>(n) / (b.width() * b.height());
}

TEST(GunSkinTextures, NamesCarryPatternFinishAndColours) {
  const std::string n = GunSkinTextures::name("camo", "paint", kGreen, kDarkGreen);
  EXPECT_EQ(n, "gunskin/camo/paint/4b5d3a/2f3a24");
  EXPECT_TRUE(GunSkinTextures::known(n));
  EXPECT_TRUE(MaterialTextures::known(n));
  for (const char* bad : {"gunskin/camo/paint/4b5d3a", "gunskin/tartan/paint/4b5d3a/2f3a24",
                          "gunskin/camo/matt/4b5d3a/2f3a24", "gunskin/camo/paint/4b5d3g/2f3a24", "camo"})
    EXPECT_FALSE(GunSkinTextures::known(bad)) << bad;
  EXPECT_FALSE(GunSkinTextures::make("gunskin/camo/paint/4b5d3a/2f3a24", 100).has_value());
}

TEST(GunSkinTextures, EachPatternIsDrawnTheSameEveryTime) {
  const auto a = MaterialTextures::make("gunskin/hex/paint/7fff00/1b3d00", 64);
  const auto b = MaterialTextures::make("gunskin/hex/paint/7fff00/1b3d00", 64);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->color.pixels(), b->color.pixels());
}

// A plain finish is nearly one tone; every pattern lays its second tone over a fair share of the gun.
TEST(GunSkinTextures, PatternsShowTheirSecondColourAndPlainDoesNot) {
  const auto plain = GunSkinTextures::make(GunSkinTextures::name("plain", "paint", kGreen, kDarkGreen), 128);
  ASSERT_TRUE(plain);
  EXPECT_LT(patterned(plain->color), 0.02);
  for (const char* p : {"camo", "stripes", "digital", "hex", "marble"}) {
    const auto t = GunSkinTextures::make(GunSkinTextures::name(p, "paint", kGreen, kDarkGreen), 128);
    ASSERT_TRUE(t) << p;
    EXPECT_GT(patterned(t->color), 0.08) << p;
    EXPECT_LT(patterned(t->color), 0.8) << p << ": the main colour still shows";
  }
  // Gold stripes on purple cannot be reached by darkening purple: they are drawn darker instead.
  const auto royal = GunSkinTextures::make("gunskin/stripes/paint/5b2a86/f0c75e", 128);
  ASSERT_TRUE(royal);
  EXPECT_GT(patterned(royal->color), 0.08);
}

TEST(GunSkinTextures, ChromeIsPolishedAndMirrorsLightAndDark) {
  const auto paint = GunSkinTextures::make("gunskin/marble/paint/c0c6cc/5f6870", 128);
  const auto chrome = GunSkinTextures::make("gunskin/marble/chrome/c0c6cc/5f6870", 128);
  ASSERT_TRUE(paint && chrome);
  EXPECT_LT(meanAlpha(chrome->color), 0.2 * 255) << "polished";
  EXPECT_GT(meanAlpha(paint->color), 0.25 * 255);
  EXPECT_GT(tones(chrome->color).size(), tones(paint->color).size()) << "a sky and a horizon in it";
}

}  // namespace
}  // namespace ql

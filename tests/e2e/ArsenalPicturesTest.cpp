// The arsenal's gun pictures come from the game's own renderer and the models the player holds:
// every entry's two pictures at the sizes the arsenal shows, the gun opaque on a transparent
// background, and a skin's picture in its own colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ArsenalPictures.h"
#include "game/arsenal/GunTable.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Window.h"

namespace ql {
namespace {

Bitmap::Mean opaqueMean(const Bitmap& b, int* opaque) {
  double r = 0, g = 0, bl = 0;
  *opaque = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const Bitmap::Rgba p = b.at(x, y);
      if (p.a < 250) continue;
      ++*opaque;
      r += p.r;
      g += p.g;
      bl += p.b;
    }
  const double n = std::max(1, *opaque);
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(bl / n), 255};
}

TEST(ArsenalPictures, EveryEntryGetsItsTwoPicturesDrawnFromItsModel) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    std::string why;
    WindowDesc d;
    d.hidden = true;
    if (!Window::create(d, why)) GTEST_SKIP() << "no window: " << why;
  }
  const std::filesystem::path dir = std::filesystem::path(QL_BINARY_DIR) / "arsenal-pictures-test";
  std::filesystem::remove_all(dir);
  ASSERT_EQ(writeArsenalPictures(QL_SOURCE_DIR "/assets", dir.string()), 0);
  const GunTable table = GunTable::fromFile(GunTable::defaultPath(QL_SOURCE_DIR "/assets"), nullptr);
  ASSERT_TRUE(table.loaded());
  for (int i = 0; i < GunTable::kEntries; ++i) {
    const GunEntry& e = *table.entry(i);
    const bool skin = GunTable::isSkin(i);
    std::string err;
    auto big = Bitmap::load((dir / (e.iconMain + ".png")).string(), err);
    auto small = Bitmap::load((dir / (e.iconSmall + ".png")).string(), err);
    ASSERT_TRUE(big && small) << e.name << ": " << err;
    EXPECT_EQ(big->width(), 512);
    EXPECT_EQ(big->height(), 256);
    EXPECT_EQ(small->width(), skin ? 112 : 192) << e.name;
    EXPECT_EQ(small->height(), skin ? 56 : 96) << e.name;
    // Transparent round the gun, the gun itself solid over a good part of the picture.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{511, 0}, std::pair{0, 255}, std::pair{511, 255}})
      EXPECT_EQ(big->at(x, y).a, 0) << e.name;
    int opaque = 0;
    opaqueMean(*big, &opaque);
    EXPECT_GT(opaque, 512 * 256 / 12) << e.name;
    EXPECT_LT(opaque, 512 * 256 / 2) << e.name;
  }
  // The Neon pump shotgun is pink where the plain one is brown.
  int n = 0;
  std::string err;
  const Bitmap::Mean plain =
      opaqueMean(*Bitmap::load((dir / "arsenal/icons/pump_shotgun.png").string(), err), &n);
  const Bitmap::Mean neon =
      opaqueMean(*Bitmap::load((dir / "arsenal/icons/pump_shotgun_neon.png").string(), err), &n);
  EXPECT_GT(neon.r - neon.g, plain.r - plain.g + 30);
  EXPECT_GT(neon.b, plain.b + 30);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ql

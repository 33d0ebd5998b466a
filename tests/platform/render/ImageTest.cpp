/*
 * Exercises Bitmap in memory and through PNG files, including damaged ones, and how SceneRenderer
 * reports sprites it cannot load. A NullRenderer takes the place of a GL one, so no context is
 * needed. Files are written under QL_BINARY_DIR and removed when a test finishes. One test also
 * swaps the render log sink to count messages, then puts the previous one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderLog.h"
#include "platform/render/SceneRenderer.h"

namespace ql {
namespace {

TEST(Bitmap, PngRoundTripKeepsSizeAndPixels) {
  Bitmap img(3, 2, 0x102030FF);
  // Unequal sides and a single odd pixel in the last corner make swapped axes or a flipped image
  // show up in the comparison.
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
  // Emptied so that the text checked below can only come from the second load.
  error.clear();
  EXPECT_FALSE(Bitmap::load(junk.string(), error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(junk);
  EXPECT_FALSE(Bitmap().savePng(junk.string(), error));
}

// Pictures a damaged install can hold: each is refused with its reason, and a widget naming one
// says so in one line instead of drawing blank in silence.
TEST(Bitmap, BadPicturesAreRefusedAndNamedOnce) {
  namespace fs = std::filesystem;
  const fs::path ui = fs::path(QL_BINARY_DIR) / "render_bad_pictures" / "ui";
  // Clears what an interrupted run may have left behind.
  fs::remove_all(ui.parent_path());
  fs::create_directories(ui);
  std::string png;
  {
    std::string error;
    ASSERT_TRUE(Bitmap(64, 64, 0x808080FF).savePng((ui / "good.png").string(), error));
    std::ifstream in(ui / "good.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG header claiming 100000 x 100000 pixels (the IHDR's width and height are bytes 16..23).
  std::string huge = png;
  // Both sizes are big-endian: 00 01 86 A0 is 65536 + 34304 + 160 = 100000.
  for (int at : {16, 20}) {
    huge[at] = 0;
    huge[at + 1] = 0x01;
    huge[at + 2] = static_cast<char>(0x86);
    huge[at + 3] = static_cast<char>(0xA0);
  }
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"truncated", png.substr(0, png.size() / 2)},
      {"garbage", std::string(300, '\x5a')},
      {"huge", huge},
  };
  std::vector<std::string> lines;
  RenderLogSink previous = setRenderLogSink([&](std::string_view l) { lines.emplace_back(l); });
  NullRenderer null(64, 64);
  SceneRenderer scene(null, ui.parent_path().string());
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load.
    std::ofstream(ui / (std::string(name) + ".png"), std::ios::binary) << bytes;
    std::string error;
    EXPECT_FALSE(Bitmap::load((ui / (std::string(name) + ".png")).string(), error));
    // Cleared after the direct load, so only lines from the two sprite calls are counted. The
    // second call must give the same answer without logging again.
    lines.clear();
    EXPECT_EQ(scene.sprite(name).texture, kInvalidId);
    EXPECT_EQ(scene.sprite(name).texture, kInvalidId);
    ASSERT_EQ(lines.size(), 1u) << "one line per bad file, however often it is drawn";
    EXPECT_NE(lines[0].find(std::string(name) + ".png"), std::string::npos) << lines[0];
  }
  lines.clear();
  // The intact picture from the same folder loads without a message, which shows the refusals
  // above came from the bytes and not from a wrong path.
  EXPECT_NE(scene.sprite("good").texture, kInvalidId);
  EXPECT_TRUE(lines.empty());
  // The sink refers to the local `lines`, so it has to be replaced before that vector goes away.
  setRenderLogSink(previous);
  fs::remove_all(ui.parent_path());
}

TEST(Bitmap, AccessOutsideTheImageIsHarmless) {
  Bitmap img(2, 2, 0xFFFFFFFF);
  img.set(-1, 0, {1, 2, 3, 4});
  img.set(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(img.at(5, 5).a, 0);
  EXPECT_EQ(img.mean(10, 10, 4, 4).r, 0);
  EXPECT_EQ(img.mean(-1, -1, 2, 2).r, 255);  // clipped to the one pixel inside
  // 2 x 2 pixels at 4 bytes each need 16 bytes; one short gives an empty bitmap.
  EXPECT_TRUE(Bitmap::fromRgba(2, 2, std::vector<std::uint8_t>(15)).empty());
  EXPECT_TRUE(Bitmap(-3, 4).empty());
}

// Different values at both ends tell a real swap from a copy, which would leave the two rows
// equal.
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

/*
 * Checks the font atlas and the overlay layout built on it, using the game's real font and no
 * graphics context. Some tests load whole, cut or missing fonts and look at glyphs, text sizes and
 * log lines. The others pass overlay items through OverlayBuilder into a FramePlan and examine the
 * vertices and batches that come out. The log sink is shared by the whole program, so a test that
 * swaps it puts the previous one back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/OverlayBuilder.h"
#include "platform/render/RenderLog.h"
#include "platform/render/Renderer.h"

namespace ql {
namespace {

// The font the game ships in its assets.
const std::string kFont = std::string(QL_SOURCE_DIR) + "/assets/" + kGameFontFile;

// Gives each test a freshly loaded atlas, so glyph counts and revisions do not carry over. A
// failed load in SetUp keeps the test body from running.
class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font.load(kFont)) << kFont; }
  FontAtlas font;
};

// A font cut short anywhere is refused before the rasteriser reads past its end, with one line,
// and text then draws nothing.
TEST(FontFile, ATruncatedFontIsRefusedInOneLine) {
  std::ifstream in(kFont, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  // Keeps every size in the list below shorter than the font, so each case is a real cut.
  ASSERT_GT(whole.size(), 200000u);
  const std::string cut = std::string(QL_BINARY_DIR) + "/render_cut_font.ttf";
  std::vector<std::string> lines;
  // The sink writes into a local list, so the previous one must be back in place before that list
  // goes away.
  RenderLogSink previous = setRenderLogSink([&](std::string_view l) { lines.emplace_back(l); });
  for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{300},
                           std::size_t{400}, std::size_t{1000}, std::size_t{5000}, std::size_t{20000},
                           std::size_t{60000}, std::size_t{100000}, whole.size() - 1}) {
    SCOPED_TRACE(size);
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
    // Cleared for each size, so the count below is for one load alone.
    lines.clear();
    FontAtlas font;
    EXPECT_FALSE(font.load(cut));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(font.measure("Play", 24).x, 0.0f);
  }
  setRenderLogSink(previous);
  std::remove(cut.c_str());
}

TEST_F(FontAtlasTest, GlyphsOfEveryScriptAreRasterisedOnDemand) {
  // Counted from here rather than from zero, so glyphs made while loading would not matter.
  std::size_t before = font.glyphCount();
  for (char32_t cp : {U'A', U'Ж', U'Ω', U'ß', U'€'}) {
    FontAtlas::Glyph g = font.glyph(cp, 24);
    EXPECT_FALSE(g.blank) << std::hex << static_cast<std::uint32_t>(cp);
    EXPECT_GT(g.advance, 5);
    EXPECT_GT(g.u1, g.u0);
  }
  // Five different characters at one size make five new entries.
  EXPECT_EQ(font.glyphCount(), before + 5);
  std::uint64_t rev = font.revision();
  font.glyph(U'Ж', 24);  // cached: the atlas is not touched
  EXPECT_EQ(font.revision(), rev);
  font.glyph(U'Ж', 48);  // a new size is a new glyph
  EXPECT_GT(font.revision(), rev);
  // A space has nothing to draw but still moves the pen on.
  EXPECT_TRUE(font.glyph(U' ', 24).blank);
  EXPECT_GT(font.glyph(U' ', 24).advance, 0);
}

TEST_F(FontAtlasTest, MeasureCoversTheWidestLineAndEveryLine) {
  Vec2 one = font.measure("Level", 30);
  Vec2 two = font.measure("Level\nComplete", 30);
  EXPECT_GT(two.x, one.x);  // "Complete" is the wider line
  EXPECT_NEAR(two.y, 2 * one.y, 0.01f);
  // Twice the size gives only about twice the width, hence the wide tolerance.
  EXPECT_NEAR(font.measure("Level", 60).x, 2 * one.x, 2.0f);
  EXPECT_EQ(font.measure("", 30).x, 0);
}

TEST_F(FontAtlasTest, AFullAtlasClearsItselfAndKeepsWorking) {
  // Far too little room for 26 capitals at size 40, so the loop below is bound to fill it.
  FontAtlas small(64);
  ASSERT_TRUE(small.load(kFont));
  std::vector<std::string> lines;
  RenderLogSink previous = setRenderLogSink([&](std::string_view l) { lines.emplace_back(l); });
  for (char32_t cp = U'A'; cp <= U'Z'; ++cp) small.glyph(cp, 40);
  setRenderLogSink(previous);
  // One line for the whole alphabet, not one for each letter.
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(small.glyph(U'A', 40).blank);  // fits again after the clear
}

TEST(FontAtlasMissing, OneMessageThenTextIsSkipped) {
  std::vector<std::string> lines;
  RenderLogSink previous = setRenderLogSink([&](std::string_view l) { lines.emplace_back(l); });
  FontAtlas font;
  EXPECT_FALSE(font.load("/nonexistent/font.ttf"));
  EXPECT_FALSE(font.load(__FILE__));  // exists, not a font
  setRenderLogSink(previous);
  // Two failed loads, one line each; the measuring and drawing below come after the sink is
  // restored.
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(font.measure("Play", 20).x, 0);
  EXPECT_TRUE(font.glyph(U'P', 20).blank);

  FramePlan plan;
  OverlayBuilder().build(
      {OverlayItem::label({0, 0, 100, 20}, "Play", 20, {1, 1, 1, 1})}, font, [](TextureId) { return false; },
      plan);
  EXPECT_TRUE(plan.overlayVertices.empty());
}

// Overlay layout against the real font.
class OverlayLayout : public FontAtlasTest {
 protected:
  FramePlan plan;
  // Starts from an empty plan so that builds in one test do not add up. Texture 5 is the only one
  // reported as live.
  void build(const std::vector<OverlayItem>& items) {
    plan.clear();
    OverlayBuilder().build(
        items, font, [](TextureId t) { return t == 5; }, plan);
  }
  float minX() const {
    // Starts beyond any real position. With no vertices this value is returned as it is, so a
    // position check then fails.
    float x = 1e9f;
    for (const OverlayVertex& v : plan.overlayVertices) x = std::min(x, v.position[0]);
    return x;
  }
  float maxX() const {
    float x = -1e9f;
    for (const OverlayVertex& v : plan.overlayVertices) x = std::max(x, v.position[0]);
    return x;
  }
};

TEST_F(OverlayLayout, RectanglesAndTextShareOneBatchUntilAnImageOrClipIntervenes) {
  build({OverlayItem::filled({0, 0, 10, 10}, {1, 0, 0, 1}),
         OverlayItem::label({0, 20, 0, 0}, "Cash", 20, {1, 1, 1, 1}),
         OverlayItem::filled({0, 40, 10, 10}, {0, 1, 0, 1})});
  EXPECT_EQ(plan.overlayBatches.size(), 1u);
  OverlayItem clipped = OverlayItem::filled({0, 0, 10, 10}, {1, 1, 1, 1});
  clipped.clip = {0, 0, 5, 5};
  build({OverlayItem::filled({0, 0, 10, 10}, {1, 0, 0, 1}), OverlayItem::image({0, 0, 10, 10}, 5),
         OverlayItem::filled({0, 0, 10, 10}, {1, 0, 0, 1}), clipped});
  // Rectangle, image, rectangle, clipped rectangle: each differs from the one before in texture or
  // clip, and the two plain rectangles are not joined across the image.
  ASSERT_EQ(plan.overlayBatches.size(), 4u);
  EXPECT_EQ(plan.overlayBatches[1].texture, 5u);
  EXPECT_EQ(plan.overlayBatches[3].clip, (ScreenRect{0, 0, 5, 5}));
}

TEST_F(OverlayLayout, ImagesWithoutALiveTextureDrawAsRectangles) {
  // Texture 9 is not live, so the image falls back to a rectangle and joins the next one: two
  // rectangles of six vertices each.
  build({OverlayItem::image({0, 0, 10, 10}, 9), OverlayItem::filled({0, 0, 10, 10}, {1, 1, 1, 1})});
  EXPECT_EQ(plan.overlayBatches.size(), 1u);
  EXPECT_EQ(plan.overlayVertices.size(), 12u);
}

TEST_F(OverlayLayout, InvisibleItemsAddNothing) {
  // One item has no width, one is fully transparent and one has no text.
  build({OverlayItem::filled({0, 0, 0, 10}, {1, 1, 1, 1}), OverlayItem::filled({0, 0, 10, 10}, {1, 1, 1, 0}),
         OverlayItem::label({0, 0, 100, 20}, "", 20, {1, 1, 1, 1})});
  EXPECT_TRUE(plan.overlayVertices.empty());
}

TEST_F(OverlayLayout, AlignmentPlacesTextInItsBox) {
  // The box runs from x = 100 to 100 + 400 = 500, with its middle at 300. The tolerance of 4
  // leaves room for the gap between a glyph's edge and its pen position.
  const ScreenRect box{100, 0, 400, 40};
  float width = font.measure("Settings", 24).x;
  build({OverlayItem::label(box, "Settings", 24, {1, 1, 1, 1}, OverlayAlign::Left)});
  EXPECT_NEAR(minX(), 100, 4);
  build({OverlayItem::label(box, "Settings", 24, {1, 1, 1, 1}, OverlayAlign::Right)});
  EXPECT_NEAR(maxX(), 500, 4);
  build({OverlayItem::label(box, "Settings", 24, {1, 1, 1, 1}, OverlayAlign::Centre)});
  EXPECT_NEAR((minX() + maxX()) / 2, 300, 4);
  EXPECT_NEAR(maxX() - minX(), width, 4);
}

TEST_F(OverlayLayout, RotationTurnsAboutTheCentre) {
  OverlayItem o = OverlayItem::filled({0, 0, 20, 10}, {1, 1, 1, 1});
  o.rotationDeg = 90;
  build({o});
  ASSERT_EQ(plan.overlayVertices.size(), 6u);
  EXPECT_NEAR(minX(), 5, 1e-3f);  // 20 wide turned upright: 10 wide about x = 10
  EXPECT_NEAR(maxX(), 15, 1e-3f);
}

}  // namespace
}  // namespace ql

/*
 * Loads one font, checks its tables, and rasterises glyphs into a square bitmap as they are asked
 * for. load() keeps the file's bytes, since the rasteriser reads from them for as long as the font
 * is in use. glyph() looks in a cache keyed by code point and rounded size, and on a miss packs a
 * new bitmap onto the current shelf. measure() goes through glyph() too, so measuring text can
 * also add to the atlas. When the atlas fills up, reset() wipes pixels and cache together, which
 * ends the life of every Glyph reference handed out before.
 */
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/render/RenderLog.h"
#include "platform/render/Utf8.h"

namespace ql {

namespace {
constexpr int kPad = 1;
constexpr int kWhite = 4;
// Sizes share whole-pixel steps, so 23.6 and 24.2 both use the glyphs made at 24, and 1000 becomes
// 256.
int roundSize(float px) { return std::clamp(static_cast<int>(std::lround(px)), 4, 256); }

// Big-endian read with no bounds check: the caller must already have shown that at + 3 lies inside
// the file.
std::uint32_t be32(const std::vector<unsigned char>& f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at]) << 24 | static_cast<std::uint32_t>(f[at + 1]) << 16 |
         static_cast<std::uint32_t>(f[at + 2]) << 8 | f[at + 3];
}
std::uint32_t be16(const std::vector<unsigned char>& f, std::size_t at) {
  return static_cast<std::uint32_t>(f[at]) << 8 | f[at + 1];
}

struct Table {
  std::size_t offset = 0, length = 0;
  bool found = false;
};

// The rasteriser trusts every offset in the file, so a truncated or damaged font would have it
// read past the end. Before it sees the file: the table directory, each table inside the file,
// the tables it needs present and large enough for what the header, hhea and maxp say, and every
// glyph's place in loca inside glyf. Empty when the font may be used, else what is wrong.
std::string checkFont(const std::vector<unsigned char>& f) {
  const std::size_t size = f.size();
  if (size < 12) return "it is too short for a font";
  std::size_t dir = 0;
  if (be32(f, 0) == 0x74746366) {  // 'ttcf': a collection; the first font is used
    if (size < 16 || be32(f, 8) == 0) return "its collection header is cut short";
    dir = be32(f, 12);
    // size is at least 12 here, so the subtraction cannot wrap, and passing leaves room for the
    // 12-byte table header at dir.
    if (dir > size - 12) return "its first font lies past the end of the file";
  }
  const std::uint32_t version = be32(f, dir);
  if (version != 0x00010000 && version != 0x74727565) return "it is not a TrueType font";
  const std::size_t tables = be16(f, dir + 4);
  if (tables == 0 || dir + 12 + tables * 16 > size)
    return "its table directory runs past the end of the file";
  Table head, hhea, hmtx, maxp, loca, glyf, cmap;
  const std::pair<std::uint32_t, Table*> wanted[] = {
      {0x68656164, &head}, {0x68686561, &hhea}, {0x686d7478, &hmtx}, {0x6d617870, &maxp},
      {0x6c6f6361, &loca}, {0x676c7966, &glyf}, {0x636d6170, &cmap}};
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t rec = dir + 12 + i * 16;
    // Table offsets count from the start of the file, even within a collection. Both values are
    // held in 64 bits so that their sum cannot wrap and slip past the size test.
    const std::uint64_t offset = be32(f, rec + 8), length = be32(f, rec + 12);
    if (offset + length > size) return "a table runs past the end of the file (cut short?)";
    for (const auto& [tag, table] : wanted)
      if (be32(f, rec) == tag)
        *table = {static_cast<std::size_t>(offset), static_cast<std::size_t>(length), true};
  }
  for (const auto& [tag, table] : wanted)
    if (!table->found) return "it lacks a table the text needs";
  // These minimums cover the fields read next: bytes 50-51 of head, 34-35 of hhea and 4-5 of maxp,
  // plus the 4-byte start of cmap.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4)
    return "a header table is cut short";
  const std::size_t glyphs = be16(f, maxp.offset + 4);
  const bool longLoca = be16(f, head.offset + 50) != 0;
  const std::size_t metrics = be16(f, hhea.offset + 34);
  // The first metrics glyphs take 4 bytes each and the rest only a 2-byte bearing: 100 glyphs with
  // 90 full metrics need 360 + 20 = 380 bytes. Testing metrics > glyphs first keeps the
  // subtraction from wrapping.
  if (metrics == 0 || metrics > glyphs || hmtx.length < metrics * 4 + (glyphs - metrics) * 2)
    return "its glyph metrics are cut short";
  if (loca.length < (glyphs + 1) * (longLoca ? 4 : 2)) return "its glyph index is cut short";
  // loca has one entry more than there are glyphs, marking where the last one ends, hence <=.
  // Short entries store half the offset, so they are doubled. A place equal to glyf.length is
  // allowed, as that is a valid end.
  for (std::size_t g = 0; g <= glyphs; ++g) {
    const std::size_t at = loca.offset + g * (longLoca ? 4 : 2);
    const std::size_t place = longLoca ? be32(f, at) : be16(f, at) * 2;
    if (place > glyf.length) return "a glyph lies past the end of its table";
  }
  const std::size_t subtables = be16(f, cmap.offset + 2);
  if (cmap.length < 4 + subtables * 8) return "its character map is cut short";
  for (std::size_t i = 0; i < subtables; ++i)
    if (be32(f, cmap.offset + 4 + i * 8 + 4) + std::uint64_t{4} > cmap.length)
      return "its character map points past its end";
  return {};
}
// A size is at most 256, so it stays within the low 16 bits and never mixes with the code point:
// 'A' (65) at 24 px gives 65 * 65536 + 24.
std::uint64_t key(char32_t cp, int px) { return (static_cast<std::uint64_t>(cp) << 16) | px; }
}  // namespace

struct FontAtlas::Impl {
  // info points into this buffer, so it must not be resized or freed while loaded is true.
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  bool loaded = false;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  // Shelf packing: glyphs fill a row left to right; a new row starts below the tallest so far.
  int penX = kWhite + kPad, penY = 0, rowHeight = kWhite + kPad;
  bool fullLogged = false;
  Glyph none;

  // Rounds as glyph() does, so kerning, ascent and line height match the bitmaps actually drawn.
  float scale(float px) const { return stbtt_ScaleForPixelHeight(&info, static_cast<float>(roundSize(px))); }
};

FontAtlas::FontAtlas(int size) : impl_(std::make_unique<Impl>()), size_(std::clamp(size, 64, 4096)) {
  reset();
}

FontAtlas::~FontAtlas() = default;

// Cache, pen and pixels must be reset together, or cached coordinates would point at texels that
// no longer hold their glyph. fullLogged is left alone so the warning appears once per atlas.
void FontAtlas::reset() {
  pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
  for (int y = 0; y < kWhite; ++y)
    for (int x = 0; x < kWhite; ++x) pixels_[static_cast<std::size_t>(y) * size_ + x] = 255;
  impl_->glyphs.clear();
  impl_->penX = kWhite + kPad;
  impl_->penY = 0;
  impl_->rowHeight = kWhite + kPad;
  ++revision_;
}

bool FontAtlas::load(const std::string& ttfPath) {
  // Cleared first, so that after any failed return the queries below give zeros or the blank
  // glyph.
  impl_->loaded = false;
  std::ifstream in(ttfPath, std::ios::binary);
  if (!in) {
    renderLog("font " + ttfPath + " not found; text will not be drawn");
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff bytes = in.tellg();
  in.seekg(0, std::ios::beg);
  // A failed tellg gives -1, which becomes an empty buffer; checkFont then refuses it as too
  // short, as it does after a failed read.
  impl_->file.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  if (!impl_->file.empty() &&
      !in.read(reinterpret_cast<char*>(impl_->file.data()), static_cast<std::streamsize>(bytes)))
    impl_->file.clear();
  if (const std::string bad = checkFont(impl_->file); !bad.empty()) {
    renderLog("font " + ttfPath + " cannot be used (" + bad + "); text will not be drawn");
    impl_->file.clear();
    return false;
  }
  int offset = stbtt_GetFontOffsetForIndex(impl_->file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->file.data(), offset)) {
    renderLog("font " + ttfPath + " is not a TrueType font; text will not be drawn");
    impl_->file.clear();
    return false;
  }
  impl_->loaded = true;
  // The cache key does not name the font, so glyphs of an earlier one have to go.
  reset();
  return true;
}

bool FontAtlas::loaded() const { return impl_->loaded; }

const FontAtlas::Glyph& FontAtlas::glyph(char32_t cp, float pixelSize) {
  if (!impl_->loaded) return impl_->none;
  int px = roundSize(pixelSize);
  auto found = impl_->glyphs.find(key(cp, px));
  if (found != impl_->glyphs.end()) return found->second;

  float s = impl_->scale(static_cast<float>(px));
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));  // 0: the font's box glyph
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, index, s, s, &ix0, &iy0, &ix1, &iy1);
  Glyph g;
  g.advance = static_cast<float>(advance) * s;
  int w = ix1 - ix0, h = iy1 - iy0;
  // A space has an empty box and an oversized glyph fails the size test; both skip the packing but
  // are still cached, blank and with their advance.
  if (w > 0 && h > 0 && w + 2 * kPad < size_ && h + 2 * kPad < size_) {
    // With a 64-texel atlas, penX at 50 and w = 14, 50 + 14 + 1 = 65 exceeds 64, so a new shelf
    // starts.
    if (impl_->penX + w + kPad > size_) {
      impl_->penX = kPad;
      impl_->penY += impl_->rowHeight;
      impl_->rowHeight = 0;
    }
    if (impl_->penY + h + kPad > size_) {
      // Full: start afresh. Text already laid out this frame may show wrong glyphs for a frame.
      if (!impl_->fullLogged) renderLog("font atlas full; clearing it");
      impl_->fullLogged = true;
      reset();
      // After the reset the pen stands right of the white block, so the width is tested again. The
      // height needs no second test: penY is 0 and h was checked above.
      if (impl_->penX + w + kPad > size_) return impl_->none;
    }
    int x = impl_->penX, y = impl_->penY;
    // The stride is size_, so each glyph row lands one atlas row below the last, straight into
    // pixels_.
    stbtt_MakeGlyphBitmap(&impl_->info, pixels_.data() + static_cast<std::size_t>(y) * size_ + x, w, h, size_,
                          s, s, index);
    impl_->penX += w + kPad;
    impl_->rowHeight = std::max(impl_->rowHeight, h + kPad);
    float inv = 1.0f / static_cast<float>(size_);
    g.x0 = static_cast<float>(ix0);
    g.y0 = static_cast<float>(iy0);
    g.x1 = static_cast<float>(ix1);
    g.y1 = static_cast<float>(iy1);
    g.u0 = static_cast<float>(x) * inv;
    g.v0 = static_cast<float>(y) * inv;
    g.u1 = static_cast<float>(x + w) * inv;
    g.v1 = static_cast<float>(y + h) * inv;
    g.blank = false;
    ++revision_;
  }
  // An unordered_map keeps its elements in place when it grows, so the reference holds until the
  // next reset().
  return impl_->glyphs.emplace(key(cp, px), g).first->second;
}

float FontAtlas::kerning(char32_t left, char32_t right, float pixelSize) const {
  if (!impl_->loaded) return 0;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         impl_->scale(pixelSize);
}

float FontAtlas::ascent(float pixelSize) const {
  if (!impl_->loaded) return 0;
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
  return static_cast<float>(a) * impl_->scale(pixelSize);
}

float FontAtlas::lineHeight(float pixelSize) const {
  if (!impl_->loaded) return 0;
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &gap);
  // d is negative below the baseline, so subtracting it adds the depth. With a = 1500, d = -500,
  // gap = 100 at 20 px, the scale is 20 / 2000 and the result 21 px.
  return static_cast<float>(a - d + gap) * impl_->scale(pixelSize);
}

Vec2 FontAtlas::measure(std::string_view utf8, float pixelSize) {
  if (!impl_->loaded || utf8.empty()) return {0, 0};
  float widest = 0, line = 0;
  int lines = 1;
  char32_t prev = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = decodeUtf8(utf8, pos);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      // No kerning is applied across a line break. A trailing newline still counts as a line, so
      // "a\n" is two lines high.
      prev = 0;
      ++lines;
      continue;
    }
    if (prev) line += kerning(prev, cp, pixelSize);
    line += glyph(cp, pixelSize).advance;
    prev = cp;
  }
  widest = std::max(widest, line);
  return {widest, lineHeight(pixelSize) * static_cast<float>(lines)};
}

Vec2 FontAtlas::whiteUv() const {
  // The middle of the white block, texel 2 of size_, so that filtering blends only white texels.
  float c = (kWhite * 0.5f) / static_cast<float>(size_);
  return {c, c};
}

std::size_t FontAtlas::glyphCount() const { return impl_->glyphs.size(); }

}  // namespace ql

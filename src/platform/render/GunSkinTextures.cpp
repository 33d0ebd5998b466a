/*
 * Turns a skin's name into a colour and a normal bitmap, and builds such names. The name is parsed
 * into a recipe; the pattern step then gives each texel a colour and roughness, the chrome step
 * reworks them if the finish asks for it, and the result is stored as bytes. Colours are
 * multipliers on the main colour, so white means the main colour unchanged. A name that does not
 * parse yields no texture.
 */
#include "platform/render/GunSkinTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/render/TextureNoise.h"

namespace ql {

namespace {

constexpr std::array<std::string_view, 8> kPatterns = {"plain", "camo",   "stripes", "digital",
                                                       "hex",   "marble", "grip",    "steel"};

// The pattern is a view into the parsed name, so a recipe must not outlive that string.
struct SkinRecipe {
  std::string_view pattern;
  bool chrome = false;
  Color main, second;
};

// Takes exactly six hex digits of either case, two per channel: "ff8000" gives 255, 128, 0 and so
// 1, 0.502, 0. The output is written only on success.
bool hexColour(std::string_view s, Color& out) {
  if (s.size() != 6) return false;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    int n = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = s[static_cast<std::size_t>(i * 2 + j)];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return false;
      n = n * 16 + d;
    }
    v[i] = n;
  }
  out = {static_cast<float>(v[0]) / 255, static_cast<float>(v[1]) / 255, static_cast<float>(v[2]) / 255, 1};
  return true;
}

std::optional<SkinRecipe> parse(std::string_view name) {
  if (name.substr(0, 8) != "gunskin/") return std::nullopt;
  name.remove_prefix(8);
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t slash = name.find('/');
    // The first three parts end at a slash and the fourth takes all that is left, so a surplus
    // slash lands in the second colour and fails its six-digit check.
    parts[i] = i < 3 ? name.substr(0, slash) : name;
    if (i < 3) {
      if (slash == std::string_view::npos) return std::nullopt;
      name.remove_prefix(slash + 1);
    }
  }
  SkinRecipe s;
  if (std::find(kPatterns.begin(), kPatterns.end(), parts[0]) == kPatterns.end()) return std::nullopt;
  s.pattern = parts[0];
  if (parts[1] != "paint" && parts[1] != "chrome") return std::nullopt;
  s.chrome = parts[1] == "chrome";
  if (!hexColour(parts[2], s.main) || !hexColour(parts[3], s.second)) return std::nullopt;
  return s;
}

using namespace texnoise;

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The second colour as a share of the main one, per channel; a darker main shade where the second
// colour cannot be reached by darkening (it is as bright or brighter).
Color secondShare(Color main, Color second) {
  // A main channel near zero cannot be divided by, so its share is 1. Main 0.8, 0.8, 0.8 with
  // second 0.2, 0.4, 0.8 gives shares 0.25, 0.5, 1.
  auto share = [](float s, float m) { return m > 1e-3f ? std::min(1.0f, s / m) : 1.0f; };
  Color t{share(second.r, main.r), share(second.g, main.g), share(second.b, main.b), 1};
  if (luminance(second) >= luminance(main) * 0.85f || luminance(t) > 0.8f) t = {0.5f, 0.5f, 0.5f, 1};
  return t;
}

struct Texel {
  Color c{1, 1, 1, 1};
  float rough = 0.55f;
};

Color mixc(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scaled(Color a, float k) { return {a.r * k, a.g * k, a.b * k, 1}; }

// Half the gap between the nearest and the next hexagon centre at (u, v), in cells (0 on an
// edge), for a grid of n columns and m rows (m even, so it repeats); and whether the cell is one
// of the filled ones.
float hexEdge(float u, float v, int n, int m, bool& filled) {
  // Rows lie 0.866 of a cell apart, which with the half-cell shift of odd rows puts all six
  // neighbours at distance 1. At a centre the nearest is 0 away and the next 1, so the result is
  // 0.5.
  const float x = u * static_cast<float>(n), y = v * static_cast<float>(m) * 0.866f;
  const int row = static_cast<int>(std::floor(y / 0.866f));
  float best = 1e9f, next = 1e9f;
  int bx = 0, by = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int r = row + dy;
      const float o = (r & 1) ? 0.5f : 0.0f;
      const int cx = static_cast<int>(std::floor(x - o)) + dx;
      const float d =
          std::hypot(x - (static_cast<float>(cx) + o + 0.5f), y - (static_cast<float>(r) + 0.5f) * 0.866f);
      if (d < best) {
        next = best;
        best = d;
        bx = cx;
        by = r;
      } else if (d < next) {
        next = d;
      }
    }
  // Indices are wrapped before hashing so that a cell cut by the texture's border gets the same
  // answer on both sides.
  filled = rand01(((bx % n) + n) % n, ((by % m) + m) % m, 77) < 0.28f;
  return (next - best) * 0.5f;
}

// Starts from white and changes it where the pattern wants something else; plain has no branch and
// gets just the grain applied at the end.
Texel pattern(const SkinRecipe& s, float u, float v) {
  Texel t;
  const Color two = secondShare(s.main, s.second);
  const Color three = scaled({1, 1, 1, 1}, 0.7f);
  const float grain = 0.96f + 0.06f * fbm(u, v, 32, 2, 5);
  if (s.pattern == "camo") {
    const float a = fbm(u, v, 4, 4, 11), b = fbm(u + 0.37f, v + 0.11f, 5, 4, 29);
    t.c = a > 0.56f ? two : (b > 0.6f ? three : t.c);
  } else if (s.pattern == "stripes") {
    const float w = 0.06f * std::sin((v * 3) * 2 * kPi) + 0.05f * (fbm(u, v, 8, 2, 3) - 0.5f);
    // fmod keeps the sign of its first operand, so 10 is added to keep it positive when the wobble
    // is negative.
    const float band = std::fmod((u + v) * 3 + w + 10, 1.0f);
    t.c = band < 0.38f ? two : t.c;
  } else if (s.pattern == "digital") {
    // Snapping to a 32 x 32 grid makes all texels of a block sample the same point, which gives
    // the hard squares.
    const float cu = std::floor(u * 32) / 32, cv = std::floor(v * 32) / 32;
    const float a = fbm(cu, cv, 4, 3, 41), b = fbm(cu + 0.5f, cv, 6, 2, 43);
    t.c = a > 0.57f ? two : (b > 0.62f ? three : t.c);
  } else if (s.pattern == "hex") {
    bool filled = false;
    const float e = hexEdge(u, v, 8, 10, filled);
    t.c = e < 0.05f ? scaled(two, 0.8f) : (filled ? two : t.c);
  } else if (s.pattern == "marble") {
    const float f = fbm(u, v, 3, 5, 61);
    const float vein = std::fabs(std::sin((u * 2 + v + f * 3) * 2 * kPi));
    // The fifth power narrows the veins: where the sine is 0 the mix is full, while at 0.5 that
    // term is only about 0.04.
    t.c = mixc(t.c, two, std::min(1.0f, std::pow(1 - vein, 5.0f) * 1.2f + 0.2f * f));
    t.rough = 0.3f;
  } else if (s.pattern == "grip") {
    const float d = rand01(static_cast<int>(u * 96), static_cast<int>(v * 96), 91);
    t.c = scaled(t.c, 0.82f + 0.18f * d);
    t.rough = 0.9f;
  } else if (s.pattern == "steel") {
    // Brushed along the barrel.
    t.c = scaled(t.c, 0.85f + 0.2f * noise(u * 0.5f, v * 64, 64, 7));
    t.rough = 0.32f;
  }
  t.c = scaled(t.c, grain);
  return t;
}

// A polished surface mirrors a bright sky over a dark horizon and a warm ground; v runs down the
// gun's sides.
Texel chrome(Texel t, float u, float v) {
  // The mirror outshines the pattern under it.
  t.c = mixc({1, 1, 1, 1}, t.c, 0.2f);
  const float h = std::fmod(v + 0.08f * std::sin(u * 2 * kPi) + 1, 1.0f);
  // k falls from 1 to 0.65 across the sky, drops to 0.15 at the horizon, then restarts at 0.2 and
  // climbs to 0.55 by h = 0.8.
  float k;
  if (h < 0.42f)
    k = 1.0f - 0.35f * (h / 0.42f);
  else if (h < 0.5f)
    k = 0.65f - 0.5f * ((h - 0.42f) / 0.08f);
  else
    k = 0.2f + 0.35f * std::min(1.0f, (h - 0.5f) / 0.3f);
  t.c = scaled(t.c, k * 1.05f);
  t.rough = 0.12f;
  return t;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

bool GunSkinTextures::known(std::string_view name) { return parse(name).has_value(); }

// Does not check the pattern or finish, so an unlisted word gives a name that known() rejects.
// Channels are rounded to steps of 1/255.
std::string GunSkinTextures::name(std::string_view pattern, std::string_view finish, Color main,
                                  Color second) {
  auto hex = [](Color c) {
    char b[8];
    std::snprintf(b, sizeof b, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return std::string(b);
  };
  return "gunskin/" + std::string(pattern) + "/" + std::string(finish) + "/" + hex(main) + "/" + hex(second);
}

std::optional<MaterialTexture> GunSkinTextures::make(std::string_view name, int size) {
  // A power of two has a single bit set, so size & (size - 1) is 0: 256 passes, while 300 leaves
  // 296.
  if (size < 16 || size > 1024 || (size & (size - 1)) != 0) return std::nullopt;
  const std::optional<SkinRecipe> recipe = parse(name);
  if (!recipe) return std::nullopt;
  MaterialTexture out{Bitmap(size, size), Bitmap(size, size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      Texel t = pattern(*recipe, u, v);
      if (recipe->chrome) t = chrome(t, u, v);
      out.color.set(x, y, {byte(t.c.r), byte(t.c.g), byte(t.c.b), byte(t.rough)});
      // Encodes a normal pointing straight out, so skins add no bumps.
      out.normal.set(x, y, {128, 128, 255, 255});
    }
  return out;
}

}  // namespace ql

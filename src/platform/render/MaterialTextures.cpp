/*
 * Paints named surface materials from noise and turns each into a colour and a normal bitmap.
 * make() looks the name up in a table, hands the entry's painter a fresh white Surface, then packs
 * colour with roughness and derives normals from the height field; names absent from the table go
 * to GunSkinTextures. A painter runs one or more passes over the texels, and later passes build on
 * what earlier ones left, so their order matters.
 */
#include "platform/render/MaterialTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/render/GunSkinTextures.h"
#include "platform/render/TextureNoise.h"

namespace ql {

namespace {

// A surface being painted: albedo, height (0..1, for the bumps) and roughness per texel.
struct Surface {
  int n = 0;
  std::vector<float> r, g, b, h, rough;

  explicit Surface(int size) : n(size) {
    std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    r.assign(count, 1);
    g.assign(count, 1);
    b.assign(count, 1);
    h.assign(count, 0.5f);
    rough.assign(count, 0.85f);
  }
  // Wraps both ways so that neighbours of border texels come from the opposite side: with n = 256,
  // x = -1 gives 255 and 256 gives 0. The second modulus is needed because % keeps a negative
  // sign.
  std::size_t at(int x, int y) const {
    x = ((x % n) + n) % n;
    y = ((y % n) + n) % n;
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x);
  }
  void shade(std::size_t i, float k) {
    r[i] *= k;
    g[i] *= k;
    b[i] *= k;
  }
  // t = 0 leaves the texel alone and 1 replaces it: from 1 towards 0.4 at t = 0.5 gives 0.7.
  void blend(std::size_t i, float cr, float cg, float cb, float t) {
    r[i] += (cr - r[i]) * t;
    g[i] += (cg - g[i]) * t;
    b[i] += (cb - b[i]) * t;
  }
};

using namespace texnoise;

using Painter = std::function<void(Surface&, float u, float v, std::size_t i)>;

void paint(Surface& s, const Painter& p) {
  for (int y = 0; y < s.n; ++y)
    for (int x = 0; x < s.n; ++x)
      p(s, (static_cast<float>(x) + 0.5f) / static_cast<float>(s.n),
        (static_cast<float>(y) + 0.5f) / static_cast<float>(s.n), s.at(x, y));
}

// Dirt that gathers in blotches: shared by most surfaces so the maps look used.
void grime(Surface& s, float amount, std::uint32_t seed) {
  // Noise up to 0.5 changes nothing; 0.6 gives d = 0.3, which at amount 0.25 darkens to 0.925 and
  // adds 0.06 roughness. It must follow passes that assign roughness, as they would wipe out its
  // share.
  paint(s, [&](Surface& t, float u, float v, std::size_t i) {
    float d = std::clamp((fbm(u, v, 3, 4, seed) - 0.5f) * 3.0f, 0.0f, 1.0f);
    t.shade(i, 1 - amount * d);
    t.rough[i] = std::min(1.0f, t.rough[i] + 0.2f * d);
  });
}

// Distance to the nearest mortar or grout line of a grid of cols x rows cells (odd rows shifted
// by `shift` of a cell), in texture units; and the cell's own index.
struct Cell {
  float edge;
  int cx, cy;
};
// For brick (4 x 8, shift 0.5) at u 0.95, v 0.2, row 1 is odd, so x is 3.8 + 0.5 = 4.3 and the
// column wraps to 0, the same brick that continues at the left border. The distances are 0.075 and
// 0.05, so edge is 0.05. A shifted grid needs an even row count to repeat along v.
Cell grid(float u, float v, int cols, int rows, float shift) {
  float y = v * static_cast<float>(rows);
  int cy = static_cast<int>(std::floor(y));
  float x = u * static_cast<float>(cols) + ((cy & 1) ? shift : 0.0f);
  int cx = static_cast<int>(std::floor(x));
  float fx = x - static_cast<float>(cx), fy = y - static_cast<float>(cy);
  float ex = std::min(fx, 1 - fx) / static_cast<float>(cols),
        ey = std::min(fy, 1 - fy) / static_cast<float>(rows);
  return {std::min(ex, ey), ((cx % cols) + cols) % cols, cy};
}

void concrete(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    float f = fbm(u, v, 4, 5, 11);
    // The hash grid is finer than the largest texture allowed, so a pit is a single texel.
    float pits = rand01(static_cast<int>(u * 4096), static_cast<int>(v * 4096), 12) > 0.985f ? 0.7f : 1.0f;
    t.shade(i, (0.78f + 0.22f * f) * pits);
    t.h[i] = 0.5f + 0.3f * fbm(u, v, 16, 3, 13) - (pits < 1 ? 0.2f : 0);
    t.rough[i] = 0.92f;
  });
  grime(s, 0.25f, 14);
}

void tiles(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    Cell c = grid(u, v, 4, 4, 0);
    float tone = 0.9f + 0.1f * rand01(c.cx, c.cy, 21) + 0.04f * fbm(u, v, 8, 3, 22);
    // The limit applies on both sides of a line, so grout is 0.012 wide, about three texels at
    // size 256.
    bool grout = c.edge < 0.006f;
    t.shade(i, grout ? 0.55f : tone);
    t.h[i] = grout ? 0.2f : 0.6f + 0.05f * smooth(std::min(c.edge / 0.015f, 1.0f));
    t.rough[i] = grout ? 0.95f : 0.35f;
  });
  grime(s, 0.2f, 23);
}

void brick(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    Cell c = grid(u, v, 4, 8, 0.5f);
    float mortarWidth = 0.008f;
    bool mortar = c.edge < mortarWidth;
    float tone = 0.78f + 0.22f * rand01(c.cx, c.cy, 31);
    float grain = 0.9f + 0.1f * fbm(u, v, 32, 2, 32);
    if (mortar) {
      // With the 0.8 shade below this comes to 1, 0.96, 0.88, a warm light mortar beside neutral
      // bricks.
      t.r[i] = 1.25f;
      t.g[i] = 1.2f;
      t.b[i] = 1.1f;
      t.shade(i, 0.8f);
    } else {
      t.shade(i, tone * grain);
    }
    t.h[i] = mortar ? 0.15f : 0.55f + 0.3f * smooth(std::min((c.edge - mortarWidth) / 0.012f, 1.0f));
    t.rough[i] = 0.9f;
  });
  grime(s, 0.3f, 33);
}

// Has no grime pass of its own: road() lays its markings first and then adds one.
void asphalt(Surface& s, std::uint32_t seed) {
  paint(s, [seed](Surface& t, float u, float v, std::size_t i) {
    float stones = rand01(static_cast<int>(u * 2048), static_cast<int>(v * 2048), seed);
    float f = fbm(u, v, 4, 4, seed + 1);
    t.shade(i, 0.7f + 0.2f * f + (stones > 0.93f ? 0.15f : 0) - (stones < 0.05f ? 0.15f : 0));
    t.h[i] = 0.5f + 0.35f * (stones - 0.5f);
    t.rough[i] = 0.95f;
  });
}

void road(Surface& s) {
  asphalt(s, 41);
  // Asphalt carries its own colour here so the markings stay white: a centre line of dashes
  // running along v, and worn edges.
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    // Darkening comes before the markings; done afterwards it would dim them too.
    t.shade(i, 0.28f);
    float wear = fbm(u, v, 16, 3, 42);
    bool dash = std::abs(u - 0.5f) < 0.03f && std::fmod(v * 2.0f, 1.0f) < 0.55f;
    if (dash && wear > 0.3f) {
      t.blend(i, 0.92f, 0.9f, 0.82f, 0.9f);
      t.rough[i] = 0.7f;
      t.h[i] += 0.05f;
    }
  });
  grime(s, 0.25f, 43);
}

void paintedMetal(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    float streak = fbm(u, v, 8, 1, 4, 51);  // runs down the panel
    t.shade(i, 0.88f + 0.12f * streak);
    float scratch = noise(u, v, 64, 6, 52);
    if (scratch > 0.93f) t.shade(i, 1.15f);
    t.h[i] = 0.5f - (scratch > 0.93f ? 0.1f : 0.0f);
    t.rough[i] = 0.45f;
  });
  grime(s, 0.15f, 53);
}

void rustedMetal(Surface& s) {
  paintedMetal(s);
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    // Rust starts at noise 0.48 and is full at 0.68; 0.58 gives 0.5, halfway to the rust colour
    // and to roughness 0.95.
    float rust = std::clamp((fbm(u, v, 4, 5, 61) - 0.48f) * 5.0f, 0.0f, 1.0f);
    float flake = fbm(u, v, 32, 2, 62);
    t.blend(i, 0.55f * (0.7f + 0.5f * flake), 0.3f * (0.7f + 0.4f * flake), 0.15f, rust);
    t.rough[i] += (0.95f - t.rough[i]) * rust;
    t.h[i] += 0.15f * rust * flake;
  });
}

void container(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    // Eight corrugations across, standing upright (along v).
    float wave = std::sin(u * 8 * 2 * 3.14159265f);
    // Height swings between 0.05 and 0.95 while the shade moves only from 0.84 to 0.96, so the
    // ribs show mainly through the normals.
    t.h[i] = 0.5f + 0.45f * wave;
    t.shade(i, 0.9f + 0.06f * wave);
    // Rust runs down from the seams.
    float run = fbm(u, v, 16, 2, 4, 71);
    float rust = std::clamp((run - 0.6f) * 4.0f, 0.0f, 1.0f);
    t.blend(i, 0.5f, 0.28f, 0.14f, rust * 0.7f);
    t.rough[i] = 0.55f + 0.4f * rust;
  });
  grime(s, 0.2f, 72);
}

void wood(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    // Four planks across, the grain running along v.
    int plank = static_cast<int>(std::floor(u * 4));
    float fu = u * 4 - static_cast<float>(plank);
    // Each plank has its own seed, so the grain breaks at plank borders, where the dark gap hides
    // the jump.
    float grain = fbm(u, v, 32, 2, 4, 82 + static_cast<std::uint32_t>(plank));
    float rings = 0.5f + 0.5f * std::sin((grain * 12 + u * 30) * 3.14159265f);
    bool gap = fu < 0.02f || fu > 0.98f;
    // Assigned before shade(), which multiplies these values; the reverse order would lose the
    // shading.
    t.r[i] = 1.0f;
    t.g[i] = 0.9f;
    t.b[i] = 0.78f;
    t.shade(i, gap ? 0.45f : (0.72f + 0.18f * rings) * (0.9f + 0.1f * rand01(plank, 1, 83)));
    t.h[i] = gap ? 0.1f : 0.5f + 0.1f * rings;
    t.rough[i] = 0.75f;
  });
  grime(s, 0.2f, 84);
}

void linoleum(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    float mottle = fbm(u, v, 8, 4, 91);
    float fleck = rand01(static_cast<int>(u * 512), static_cast<int>(v * 512), 92);
    t.shade(i, 0.86f + 0.1f * mottle + (fleck > 0.97f ? 0.08f : 0) - (fleck < 0.03f ? 0.1f : 0));
    // Sheet seams every half texture.
    bool seam = std::fmod(u * 2, 1.0f) < 0.006f;
    if (seam) t.shade(i, 0.7f);
    t.h[i] = seam ? 0.3f : 0.5f;
    t.rough[i] = 0.3f + 0.2f * mottle;
  });
  grime(s, 0.18f, 93);
}

void seatFabric(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    // A woven base and a repeating moquette pattern of diamonds.
    int wx = static_cast<int>(u * 128), wy = static_cast<int>(v * 128);
    float weave = ((wx + wy) & 1) ? 0.92f : 1.0f;
    // Both are 0 at the middle of a cell, so their sum grows outwards in a diamond shape: 0.1 +
    // 0.2 = 0.3 falls in the ring.
    float du = std::abs(std::fmod(u * 8, 1.0f) - 0.5f), dv = std::abs(std::fmod(v * 8, 1.0f) - 0.5f);
    bool diamond = du + dv < 0.28f;
    bool ring = !diamond && du + dv < 0.36f;
    t.shade(i, weave * (diamond ? 0.65f : 1.0f));
    if (ring) t.blend(i, 1.0f, 0.8f, 0.3f, 0.6f);
    t.h[i] = 0.5f + (weave < 1 ? -0.1f : 0.05f);
    t.rough[i] = 0.97f;
  });
  grime(s, 0.15f, 101);
}

void trainWindow(Surface& s) {
  // One window across the whole texture (the piece's own uv): a rubber frame, dark glass with a
  // sky reflection towards the top and a smear of dirt along the bottom.
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    if (edge < 0.05f) {
      t.r[i] = t.g[i] = t.b[i] = 0.12f;
      t.h[i] = 0.7f;
      t.rough[i] = 0.8f;
      // The glass code below would overwrite the frame.
      return;
    }
    // Brightest towards v = 0, plus a diagonal streak centred on u - v = 0.1 that fades out within
    // a sixth of a unit. At u 0.6, v 0.5 it is 0.25 + 0.175 + 0.15 = 0.575.
    float refl = 0.25f + 0.35f * (1 - v) + 0.15f * std::clamp(1 - std::abs(u - v - 0.1f) * 6, 0.0f, 1.0f);
    t.r[i] = 0.35f * refl;
    t.g[i] = 0.45f * refl;
    t.b[i] = 0.55f * refl;
    float dirt = std::clamp((v - 0.7f) * 3, 0.0f, 1.0f) * fbm(u, v, 8, 3, 111);
    t.blend(i, 0.4f, 0.37f, 0.3f, dirt);
    t.h[i] = 0.5f;
    t.rough[i] = 0.08f + 0.6f * dirt;
  });
}

void stainedPlaster(Surface& s) {
  paint(s, [](Surface& t, float u, float v, std::size_t i) {
    float f = fbm(u, v, 8, 4, 121);
    t.shade(i, 0.9f + 0.08f * f);
    t.h[i] = 0.5f + 0.1f * fbm(u, v, 32, 2, 122);
    t.rough[i] = 0.8f;
    // Water stains in long runs down the wall.
    float run = fbm(u, v, 12, 2, 3, 123);
    // Stains begin at noise 0.55 and are full at 0.75.
    float stain = std::clamp((run - 0.55f) * 5.0f, 0.0f, 1.0f);
    t.blend(i, 0.62f, 0.55f, 0.4f, stain * 0.6f);
  });
  grime(s, 0.22f, 124);
}

struct Entry {
  std::string_view name;
  void (*make)(Surface&);
  float bump;  // how strongly the height turns into normals
};

// Fixes the seed so that the function fits Entry::make, which takes only a Surface.
void asphaltPlain(Surface& s) { asphalt(s, 131); }

const Entry kEntries[] = {
    {"concrete", concrete, 2},
    {"tiles", tiles, 3},
    {"brick", brick, 4},
    {"asphalt", asphaltPlain, 2},
    {"road", road, 2},
    {"metal_painted", paintedMetal, 1.5f},
    {"metal_rusted", rustedMetal, 2.5f},
    {"container", container, 3},
    {"wood", wood, 2.5f},
    {"linoleum", linoleum, 1},
    {"seat_fabric", seatFabric, 2},
    {"train_window", trainWindow, 1},
    {"plaster", stainedPlaster, 1.5f},
};

// Painters may push values past 1, as bright scratches do, so clamping comes before the cast,
// which would otherwise wrap.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// Built from the table on the first call; gun skin names are not listed although known() accepts
// them.
const std::vector<std::string_view>& MaterialTextures::names() {
  static const std::vector<std::string_view> n = [] {
    std::vector<std::string_view> v;
    for (const Entry& e : kEntries) v.push_back(e.name);
    return v;
  }();
  return n;
}

bool MaterialTextures::known(std::string_view name) {
  if (GunSkinTextures::known(name)) return true;
  return std::any_of(std::begin(kEntries), std::end(kEntries),
                     [&](const Entry& e) { return e.name == name; });
}

std::optional<MaterialTexture> MaterialTextures::make(std::string_view name, int size) {
  if (size < 16 || size > 1024 || (size & (size - 1)) != 0) return std::nullopt;
  const Entry* entry = nullptr;
  for (const Entry& e : kEntries)
    if (e.name == name) entry = &e;
  if (!entry) return GunSkinTextures::make(name, size);
  Surface s(size);
  entry->make(s);
  MaterialTexture out{Bitmap(size, size), Bitmap(size, size)};
  // Height differences per texel, scaled so the bumps look the same at any size.
  const float k = entry->bump * static_cast<float>(size) / 256.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::size_t i = s.at(x, y);
      out.color.set(x, y, {byte(s.r[i]), byte(s.g[i]), byte(s.b[i]), byte(s.rough[i])});
      // Central difference over two texels; at() wraps, so the slopes at a border take in the
      // opposite side.
      float du = (s.h[s.at(x + 1, y)] - s.h[s.at(x - 1, y)]) * k;
      float dv = (s.h[s.at(x, y + 1)] - s.h[s.at(x, y - 1)]) * k;
      float len = std::sqrt(du * du + dv * dv + 1);
      // Packs the unit normal (-du, -dv, 1) / len from -1..1 into 0..1. With du = 1 and dv = 0,
      // len is 1.414 and the bytes are 37, 128, 218; a flat spot gives 128, 128, 255.
      out.normal.set(
          x, y, {byte(-du / len * 0.5f + 0.5f), byte(-dv / len * 0.5f + 0.5f), byte(0.5f / len + 0.5f), 255});
    }
  }
  return out;
}

}  // namespace ql

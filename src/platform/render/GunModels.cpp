/*
 * Builds the guns from simple solids, each gun as a list of named parts. A catalogue maps a model
 * name to a function: most guns share longGun(), fed by a row of measurements and choices, while
 * the pistol, revolver, flamethrower and minigun have functions of their own. Each function
 * collects shapes in a Parts object, whose builders turn into meshes at the end. Outside callers
 * ask for a whole model by name or for one part by a mesh name of the form gun/model/part. Meshes
 * are not kept here, so each request builds the model again.
 */
#include "platform/render/GunModels.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/render/GunMeshBuilder.h"

namespace ql {

namespace {

// The builders of one model's parts, by part name.
class Parts {
 public:
  explicit Parts(bool low) : low_(low) {}
  // Asking for a part creates it, so code must not name a part it will not fill. The map does not
  // move its entries, so a reference stays good while other parts are added.
  GunMeshBuilder& operator[](const std::string& name) {
    auto it = parts_.find(name);
    if (it == parts_.end()) it = parts_.emplace(name, GunMeshBuilder(low_)).first;
    return it->second;
  }
  bool low() const { return low_; }
  // Parts come out sorted by name. The builders are emptied, so this is the last step for a model.
  std::vector<GunModelPart> take() {
    std::vector<GunModelPart> out;
    for (auto& [name, b] : parts_) out.push_back({name, b.take()});
    return out;
  }

 private:
  bool low_;
  std::map<std::string, GunMeshBuilder> parts_;
};

// None still closes the receiver's back with a small plate.
enum class Stock { None, Rifle, Skeleton, Shotgun, Sniper };
// Tube is built into the "barrel" part and Drum goes to a part named "drum"; the other kinds fill
// "magazine".
enum class Mag { None, Straight, Curved, Box, Drum, Tube };
enum class Sight { Iron, Dot, Scope, Handle, Bead };
enum class Guard { None, Round, Railed, Slim, Pump };
enum class Muzzle { Crown, FlashHider, Brake, Shroud };

// A rifle-like gun: receiver, pistol grip, stock, handguard, barrel, magazine and sight.
struct LongGun {
  // The catalogue fills these fields by position, so adding or moving one means changing every row
  // there. Fields a row leaves out at its end keep the defaults given here.
  float back = -0.05f, front = 0.2f;  // receiver ends
  float top = 0.08f;                  // receiver height (bottom at 0)
  float width = 0.045f;
  float muzzleZ = 0.5f;
  float barrelR = 0.009f;
  float guard0 = 0.2f, guard1 = 0.35f;
  float magZ = 0.1f, magLength = 0.14f;
  Stock stock = Stock::Rifle;
  Mag mag = Mag::Straight;
  Sight sight = Sight::Iron;
  Guard guard = Guard::Railed;
  Muzzle muzzle = Muzzle::FlashHider;
  bool rail = true, bipod = false, bolt = false;
};

// Height of the barrel's axis above the receiver's bottom. Barrel, handguard, tube magazine, front
// sight and bipod are all placed from it, so they stay in line when it changes.
constexpr float kBarrelY = 0.05f;
constexpr float kBevel = 0.004f;

// The top edge lies at 0.004, just inside a receiver whose bottom is at 0, so no gap shows. The
// outline leans back as it goes down, to 0.1 below.
void pistolGrip(GunMeshBuilder& b, float z, float width) {
  b.profile({{z - 0.022f, 0.004f},
             {z + 0.02f, 0.004f},
             {z + 0.012f, -0.03f},
             {z - 0.002f, -0.088f},
             {z - 0.012f, -0.1f},
             {z - 0.034f, -0.1f},
             {z - 0.04f, -0.09f},
             {z - 0.03f, -0.03f}},
            width, 0.007f);
}

// One U-shaped outline: down and forward along the outside, then back along the inside, leaving
// the finger opening free. It is concave, so its caps depend on the ear clipping. The ends rise to
// 0.002 to sink into the body above.
void triggerGuard(GunMeshBuilder& b, float z0, float z1, float depth, float width) {
  b.profile({{z0, 0.002f},
             {z0 + 0.004f, -depth},
             {z1 - 0.006f, -depth},
             {z1, -depth + 0.008f},
             {z1, 0.002f},
             {z1 - 0.006f, 0.002f},
             {z1 - 0.006f, -depth + 0.009f},
             {z1 - 0.01f, -depth + 0.005f},
             {z0 + 0.008f, -depth + 0.005f},
             {z0 + 0.005f, 0.002f}},
            width, 0.0015f);
}

// Hangs 0.02 below the receiver's bottom, so the guard around it must be deeper; the depths passed
// here run from 0.024 to 0.03.
void trigger(GunMeshBuilder& b, float z) {
  b.profile({{z, 0.0f},
             {z + 0.006f, 0.0f},
             {z + 0.004f, -0.012f},
             {z - 0.002f, -0.02f},
             {z - 0.003f, -0.018f},
             {z + 0.001f, -0.01f}},
            0.006f, 0.001f);
}

// A picatinny rail along the top at `y` from z0 to z1.
void rail(GunMeshBuilder& b, float z0, float z1, float y, float width) {
  // The bar is 0.006 high, the same lift that sight() adds for a gun with a rail.
  b.box({width, 0.006f, z1 - z0}, {0, y + 0.003f, (z0 + z1) / 2}, 0.0015f);
  // Low detail keeps only the bar. The teeth are 0.005 long and 0.01 apart from start to start, so
  // gaps and teeth are equal, and they reach 0.01 above `y`.
  if (b.lowDetail()) return;
  for (float z = z0 + 0.004f; z + 0.004f < z1; z += 0.01f)
    b.box({width + 0.004f, 0.004f, 0.005f}, {0, y + 0.008f, z + 0.0025f}, 0.001f);
}

// `from` lies inside the receiver to hide the joint. Each muzzle device takes its length off the
// plain barrel, so the gun ends at muzzleZ whichever one is chosen.
void barrel(GunMeshBuilder& b, const LongGun& g, float from) {
  const float r = g.barrelR, z1 = g.muzzleZ;
  switch (g.muzzle) {
    case Muzzle::Crown:
      b.lathe({{r, from}, {r, z1 - 0.004f}, {r * 0.8f, z1}}, 0, kBarrelY, 14);
      break;
    case Muzzle::FlashHider: {
      b.tube(r, from, z1 - 0.05f, 0, kBarrelY, 14);
      // For a barrel of 0.009 the device is 0.013 in radius and its groove 0.0112, still wider
      // than the barrel, so the barrel does not show through.
      const float R = r * 1.45f;
      b.lathe({{R * 0.8f, z1 - 0.05f},
               {R, z1 - 0.046f},
               {R, z1 - 0.035f},
               {R * 0.86f, z1 - 0.032f},
               {R * 0.86f, z1 - 0.026f},
               {R, z1 - 0.023f},
               {R, z1 - 0.004f},
               {R * 0.8f, z1}},
              0, kBarrelY, 12);
      break;
    }
    case Muzzle::Brake:
      b.tube(r, from, z1 - 0.06f, 0, kBarrelY, 14);
      // The block fills the last 0.06 up to the muzzle. The two plates after it are wider by 0.4
      // radii, so they stand out on both sides as ribs.
      b.box({r * 3.4f, r * 2.6f, 0.06f}, {0, kBarrelY, z1 - 0.03f}, 0.003f);
      b.box({r * 3.8f, r * 1.2f, 0.01f}, {0, kBarrelY, z1 - 0.04f}, 0.001f);
      b.box({r * 3.8f, r * 1.2f, 0.01f}, {0, kBarrelY, z1 - 0.02f}, 0.001f);
      break;
    case Muzzle::Shroud:
      b.tube(r, from, z1 - 0.09f, 0, kBarrelY, 14);
      b.lathe({{r * 1.2f, z1 - 0.09f}, {r * 2.1f, z1 - 0.085f}, {r * 2.1f, z1 - 0.004f}, {r * 1.5f, z1}}, 0,
              kBarrelY, 16);
      break;
  }
}

// The grip, guard and trigger sit at fixed places near z = 0 for every long gun. Only the
// receiver's ends and what hangs on them move with the measurements, so the hand position is the
// same for all.
void receiverAndGrip(Parts& p, const LongGun& g) {
  const float b = g.back, f = g.front, t = g.top;
  p["receiver"].profile({{b, 0.014f},
                         {b + 0.012f, 0.0f},
                         {g.magZ + 0.05f, 0.0f},
                         {f - 0.03f, 0.012f},
                         {f, 0.02f},
                         {f, t - 0.016f},
                         {f - 0.014f, t},
                         {b + 0.02f, t},
                         {b, t - 0.02f}},
                        g.width, kBevel);
  // The ejection port on the right and the bolt behind it, dark in its recess.
  p["barrel"].box({0.004f, 0.022f, 0.05f}, {g.width / 2, 0.052f, g.magZ}, 0.001f);
  if (g.bolt) {
    p["barrel"].tube(0.004f, g.magZ - 0.02f, g.magZ - 0.012f, 0, 0.06f, 8);
    // The handle is built along z at the origin and then swung out to the side. The mark keeps the
    // parts already in "barrel" from turning with it.
    const std::size_t mark = p["barrel"].vertexCount();
    p["barrel"].tube(0.0035f, 0, 0.04f, 0, 0, 8);
    p["barrel"].lathe({{0.001f, 0.036f}, {0.008f, 0.042f}, {0.008f, 0.05f}, {0.001f, 0.056f}}, 0, 0, 10);
    p["barrel"].transformSince(mark, Quat::euler(0, 90, 0) * Quat::euler(30, 0, 0), {0, 0, 0},
                               {0.0f, 0.06f, g.magZ - 0.04f});
  } else {
    // Starts 0.002 inside the receiver's right face and stands 0.01 out of it.
    p["barrel"].box({0.012f, 0.008f, 0.014f}, {g.width / 2 + 0.004f, 0.06f, g.magZ - 0.02f}, 0.002f);
  }
  pistolGrip(p["grip"], 0.0f, 0.032f);
  triggerGuard(p["receiver"], 0.006f, 0.062f, 0.03f, 0.012f);
  trigger(p["barrel"], 0.032f);
  if (g.rail) rail(p["barrel"], b + 0.02f, f - 0.01f, t, 0.026f);
}

// Everything is measured backwards from the receiver's back. The shapes start slightly in front of
// it so they overlap the receiver, and the butt pads overlap the stock in the same way.
void stock(Parts& p, const LongGun& g) {
  const float b = g.back;
  switch (g.stock) {
    case Stock::None:
      p["receiver"].box({0.03f, 0.05f, 0.012f}, {0, 0.04f, b - 0.004f}, 0.003f);
      break;
    case Stock::Rifle:
      // The stock ends 0.21 behind the receiver and the pad runs from 0.209 to 0.223 behind it.
      // With the back at -0.06 the gun ends at -0.283.
      p["receiver"].profile({{b + 0.004f, 0.07f},
                             {b - 0.19f, 0.066f},
                             {b - 0.21f, 0.07f},
                             {b - 0.21f, -0.03f},
                             {b - 0.17f, -0.03f},
                             {b - 0.05f, 0.012f},
                             {b + 0.004f, 0.016f}},
                            0.036f, 0.008f);
      p["grip"].box({0.038f, 0.104f, 0.014f}, {0, 0.019f, b - 0.216f}, 0.004f);
      break;
    case Stock::Skeleton:
      // Two rods side by side at the top and one in the middle below hold the butt plate.
      p["barrel"].tube(0.005f, b - 0.2f, b + 0.004f, 0.012f, 0.062f, 8);
      p["barrel"].tube(0.005f, b - 0.2f, b + 0.004f, -0.012f, 0.062f, 8);
      p["barrel"].tube(0.005f, b - 0.2f, b + 0.004f, 0.0f, 0.02f, 8);
      p["receiver"].box({0.036f, 0.1f, 0.016f}, {0, 0.03f, b - 0.205f}, 0.005f);
      p["grip"].box({0.038f, 0.104f, 0.01f}, {0, 0.03f, b - 0.217f}, 0.004f);
      break;
    case Stock::Shotgun:
      // The lower edge drops to -0.07, deeper than the other stocks, so the pad is taller and
      // centred below zero.
      p["receiver"].profile({{b + 0.004f, 0.074f},
                             {b - 0.23f, 0.05f},
                             {b - 0.25f, 0.054f},
                             {b - 0.25f, -0.07f},
                             {b - 0.21f, -0.07f},
                             {b - 0.04f, -0.005f},
                             {b + 0.004f, 0.004f}},
                            0.038f, 0.01f);
      p["grip"].box({0.04f, 0.128f, 0.014f}, {0, -0.008f, b - 0.256f}, 0.005f);
      break;
    case Stock::Sniper:
      // The comb rises to 0.09 between 0.1 and 0.2 behind the receiver, and a lug hangs to -0.05
      // close behind it. Both make the outline concave, so the points must stay in order around
      // it.
      p["receiver"].profile({{b + 0.004f, 0.07f},
                             {b - 0.08f, 0.072f},
                             {b - 0.1f, 0.09f},
                             {b - 0.2f, 0.09f},
                             {b - 0.23f, 0.074f},
                             {b - 0.23f, -0.04f},
                             {b - 0.19f, -0.04f},
                             {b - 0.09f, -0.004f},
                             {b - 0.06f, -0.05f},
                             {b - 0.035f, -0.05f},
                             {b - 0.04f, 0.005f},
                             {b + 0.004f, 0.014f}},
                            0.038f, 0.009f);
      p["grip"].box({0.04f, 0.11f, 0.014f}, {0, 0.017f, b - 0.236f}, 0.004f);
      break;
  }
}

// The ribs and inserts are left out at low detail, but the parts they go into are filled either
// way, so both detail levels have the same part names.
void handguard(Parts& p, const LongGun& g) {
  const float z0 = g.guard0, z1 = g.guard1, mid = (z0 + z1) / 2, len = z1 - z0;
  switch (g.guard) {
    case Guard::None:
      break;
    case Guard::Round:
      p["receiver"].lathe({{0.018f, z0}, {0.024f, z0 + 0.01f}, {0.024f, z1 - 0.008f}, {0.018f, z1}}, 0,
                          kBarrelY, 16);
      if (!p.low())
        for (float z = z0 + 0.02f; z + 0.015f < z1; z += 0.025f)
          p["grip"].box({0.05f, 0.006f, 0.012f}, {0, kBarrelY - 0.02f, z}, 0.002f);
      break;
    case Guard::Slim:
      p["receiver"].lathe({{0.017f, z0}, {0.021f, z0 + 0.008f}, {0.021f, z1 - 0.008f}, {0.017f, z1}}, 0,
                          kBarrelY, 8);
      break;
    case Guard::Railed:
      // The body is 0.05 high around the barrel's axis, so its top is at 0.075, where the rail is
      // laid.
      p["receiver"].box({0.05f, 0.05f, len}, {0, kBarrelY, mid}, 0.008f);
      rail(p["barrel"], z0 + 0.005f, z1 - 0.005f, kBarrelY + 0.025f, 0.024f);
      // The inserts stand 0.001 out on each side. A guard from 0.17 to 0.32 gets four, at 0.195,
      // 0.225, 0.255 and 0.285.
      if (!p.low())
        for (float z = z0 + 0.025f; z + 0.02f < z1; z += 0.03f)
          p["barrel"].box({0.052f, 0.012f, 0.016f}, {0, kBarrelY, z}, 0.002f);
      break;
    case Guard::Pump:
      // A part of its own, so it can move apart from the gun. It is centred 0.026 below the
      // barrel, on the same axis as the tube magazine, which passes through it.
      p["pump"].lathe({{0.016f, z0}, {0.022f, z0 + 0.006f}, {0.022f, z1 - 0.006f}, {0.016f, z1}}, 0,
                      kBarrelY - 0.026f, 16);
      if (!p.low())
        for (float z = z0 + 0.015f; z + 0.01f < z1; z += 0.016f)
          p["pump"].lathe({{0.022f, z}, {0.0235f, z + 0.003f}, {0.0235f, z + 0.007f}, {0.022f, z + 0.01f}}, 0,
                          kBarrelY - 0.026f, 16);
      break;
  }
}

void magazine(Parts& p, const LongGun& g) {
  const float z = g.magZ, L = g.magLength;
  if (g.mag == Mag::None) return;
  // Handled before the lookup below, because that lookup would leave an empty "magazine" part on a
  // gun that has none.
  if (g.mag == Mag::Tube) {
    // Length comes from the receiver's front and the muzzle, so magLength has no effect here. For
    // the pump shotgun the tube runs from 0.238 to 0.568, and its cap ends 0.008 short of the
    // muzzle.
    p["barrel"].tube(0.011f, g.front - 0.01f, g.muzzleZ - 0.03f, 0, kBarrelY - 0.026f, 12);
    p["barrel"].lathe({{0.011f, g.muzzleZ - 0.03f},
                       {0.013f, g.muzzleZ - 0.026f},
                       {0.013f, g.muzzleZ - 0.012f},
                       {0.009f, g.muzzleZ - 0.008f}},
                      0, kBarrelY - 0.026f, 12);
    return;
  }
  GunMeshBuilder& m = p[g.mag == Mag::Drum ? "drum" : "magazine"];
  switch (g.mag) {
    case Mag::None:
    case Mag::Tube:
      break;
    case Mag::Straight:
      // The top reaches 0.004 into the receiver, and the lower end sits slightly further forward.
      // The floor plate overlaps the last 0.002 of the body.
      m.profile({{z - 0.024f, 0.004f}, {z + 0.024f, 0.004f}, {z + 0.03f, -L}, {z - 0.02f, -L}}, 0.026f,
                0.003f);
      m.box({0.032f, 0.01f, 0.056f}, {0, -L - 0.003f, z + 0.004f}, 0.003f);
      break;
    case Mag::Curved: {
      std::vector<Vec2> front, back;
      for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6, y = 0.004f - t * L;
        // The bend grows with the square of the depth, so the top stays nearly straight: 0.015
        // forward halfway down and 0.06 at the bottom. The front edge also gains 0.006, so the
        // width grows from 0.048 to 0.054.
        const float bend = 0.06f * t * t;
        back.push_back({z - 0.024f + bend, y});
        front.push_back({z + 0.024f + bend + 0.006f * t, y});
      }
      std::vector<Vec2> poly(front.begin(), front.end());
      // Down the front and back up the rear; without the reversal the outline would cross itself.
      // This runs clockwise, which profile() accepts.
      poly.insert(poly.end(), back.rbegin(), back.rend());
      m.profile(poly, 0.026f, 0.003f);
      break;
    }
    case Mag::Box:
      // The top is at 0.01 inside the receiver whatever the length, and the bottom at 0.01 - L.
      // The box is shifted 0.008 to the right.
      m.box({0.06f, L, 0.09f}, {0.008f, -L / 2 + 0.01f, z}, 0.006f);
      break;
    case Mag::Drum: {
      // The drum is a lathe along z, turned so that its axis lies across the gun, then lowered by
      // its radius so its top touches y = 0. Its size is fixed and ignores magLength. The neck is
      // added after the turn, or it would be turned too.
      const std::size_t mark = m.vertexCount();
      m.lathe({{0.01f, -0.03f},
               {0.045f, -0.026f},
               {0.05f, -0.018f},
               {0.05f, 0.018f},
               {0.045f, 0.026f},
               {0.01f, 0.03f}},
              0, 0, 24);
      m.transformSince(mark, Quat::euler(0, 90, 0), {0, 0, 0}, {0, -0.05f, z});
      m.box({0.03f, 0.03f, 0.04f}, {0, -0.005f, z}, 0.003f);
      break;
    }
  }
}

void sight(Parts& p, const LongGun& g) {
  GunMeshBuilder& m = p["barrel"];
  // Sights stand on the rail's bar if there is one, otherwise on the receiver.
  const float t = g.top + (g.rail ? 0.006f : 0.0f);
  switch (g.sight) {
    case Sight::Iron:
      m.profile({{g.back + 0.02f, t},
                 {g.back + 0.05f, t},
                 {g.back + 0.045f, t + 0.02f},
                 {g.back + 0.028f, t + 0.02f}},
                0.024f, 0.002f);
      // The post rises from the barrel's axis, which hides its foot, to 0.002 above the rear
      // sight.
      m.profile({{g.muzzleZ - 0.07f, kBarrelY},
                 {g.muzzleZ - 0.04f, kBarrelY},
                 {g.muzzleZ - 0.05f, t + 0.022f},
                 {g.muzzleZ - 0.06f, t + 0.022f}},
                0.012f, 0.002f);
      break;
    case Sight::Bead:
      // Centred 0.012 above the barrel's axis, so on a barrel of radius 0.011 the bead is partly
      // sunk into the metal.
      m.tube(0.003f, g.muzzleZ - 0.02f, g.muzzleZ - 0.012f, 0, kBarrelY + 0.012f, 8);
      m.box({0.016f, 0.008f, 0.02f}, {0, g.top + 0.004f, g.back + 0.04f}, 0.002f);
      break;
    case Sight::Dot: {
      // Placed from the receiver's back, so it keeps its distance from the stock on guns of
      // different length.
      const float z = g.back + 0.09f;
      m.box({0.03f, 0.012f, 0.05f}, {0, t + 0.006f, z}, 0.003f);
      m.lathe({{0.012f, z - 0.024f}, {0.016f, z - 0.02f}, {0.016f, z + 0.02f}, {0.018f, z + 0.026f}}, 0,
              t + 0.03f, 14);
      break;
    }
    case Sight::Scope: {
      // Centred over the magazine. The widest end has radius 0.024, so it clears the surface below
      // by 0.011, while the rail teeth rise only 0.004 above that surface.
      const float z = g.magZ, y = t + 0.035f;
      m.lathe({{0.012f, z - 0.13f},
               {0.021f, z - 0.125f},
               {0.021f, z - 0.08f},
               {0.014f, z - 0.06f},
               {0.014f, z + 0.05f},
               {0.024f, z + 0.08f},
               {0.024f, z + 0.12f},
               {0.02f, z + 0.124f}},
              0, y, 18);
      m.tube(0.009f, z - 0.01f, z + 0.014f, 0, y + 0.012f, 10, 0.001f);
      m.box({0.014f, 0.018f, 0.024f}, {0.02f, y, z + 0.002f}, 0.003f);
      // Both mounting rings fall on the narrow stretch of the tube, from 0.06 behind the centre to
      // 0.05 in front. Their radius of 0.017 closes round its 0.014, and each foot reaches up into
      // its ring.
      for (float rz : {z - 0.05f, z + 0.04f}) {
        m.box({0.03f, 0.02f, 0.016f}, {0, t + 0.01f, rz}, 0.003f);
        m.tube(0.017f, rz - 0.008f, rz + 0.008f, 0, y, 14);
      }
      break;
    }
    case Sight::Handle:
      // An arch in one concave outline, its bar 0.012 thick with an open gap under it. It is
      // measured from the receiver's top and not from the rail, so the feet pass through the rail
      // to the body.
      p["receiver"].profile({{g.back + 0.03f, g.top},
                             {g.back + 0.04f, g.top + 0.04f},
                             {g.front - 0.03f, g.top + 0.04f},
                             {g.front - 0.02f, g.top},
                             {g.front - 0.04f, g.top},
                             {g.front - 0.045f, g.top + 0.028f},
                             {g.back + 0.05f, g.top + 0.028f},
                             {g.back + 0.045f, g.top}},
                            0.018f, 0.003f);
      break;
  }
}

// Needs guard1, since the legs hinge just behind the handguard's front end.
void bipod(GunMeshBuilder& m, const LongGun& g) {
  const float z = g.guard1 - 0.01f;
  m.box({0.03f, 0.014f, 0.02f}, {0, kBarrelY - 0.022f, z}, 0.003f);
  for (float side : {-1.0f, 1.0f}) {
    // Each leg takes a fresh mark, or placing the second would turn the first again. A leg is
    // built from its hinge at the origin backwards, so the small turns leave it folded along the
    // gun and slightly spread. With the hinge at 0.41 the feet lie near 0.25.
    const std::size_t mark = m.vertexCount();
    m.tube(0.004f, -0.16f, 0, 0, 0, 8);
    m.transformSince(mark, Quat::euler(-8, side * 6, 0), {0, 0, 0}, {side * 0.01f, kBarrelY - 0.03f, z});
  }
}

// The steps only add shapes to shared parts, and each one turns only what it has just built, so
// their order does not change the gun's shape. The barrel starts 0.01 inside the receiver.
std::vector<GunModelPart> longGun(const LongGun& g, bool low) {
  Parts p(low);
  receiverAndGrip(p, g);
  stock(p, g);
  handguard(p, g);
  magazine(p, g);
  sight(p, g);
  barrel(p["barrel"], g, g.front - 0.01f);
  if (g.bipod) bipod(p["barrel"], g);
  return p.take();
}

std::vector<GunModelPart> pistol(bool low) {
  // Here "receiver" holds only the moving slide, while the frame is in "grip". Anything that must
  // run back with the slide, such as its grooves and sights, has to go into "receiver".
  Parts p(low);
  // The slide, which runs back with each shot.
  p["receiver"].profile({{-0.024f, 0.026f},
                         {0.152f, 0.026f},
                         {0.158f, 0.034f},
                         {0.158f, 0.058f},
                         {0.15f, 0.066f},
                         {-0.014f, 0.066f},
                         {-0.024f, 0.056f}},
                        0.027f, 0.0035f);
  // Six thin plates, 0.002 wider than the slide, so each shows as a ridge 0.001 high on both
  // sides.
  if (!low)
    for (int i = 0; i < 6; ++i)
      p["receiver"].box({0.029f, 0.03f, 0.002f}, {0, 0.046f, -0.018f + 0.005f * static_cast<float>(i)},
                        0.0005f);
  p["receiver"].box({0.004f, 0.007f, 0.008f}, {0, 0.069f, 0.146f}, 0.001f);
  // Two posts 0.006 to either side of the middle leave a gap of 0.008, in which the front post of
  // 0.004 is seen.
  p["receiver"].box({0.004f, 0.007f, 0.007f}, {0.006f, 0.069f, -0.012f}, 0.001f);
  p["receiver"].box({0.004f, 0.007f, 0.007f}, {-0.006f, 0.069f, -0.012f}, 0.001f);
  // The frame, its dust cover and the grip.
  p["grip"].profile({{-0.026f, 0.027f},
                     {0.152f, 0.027f},
                     {0.152f, 0.014f},
                     {0.07f, 0.008f},
                     {0.02f, 0.004f},
                     {-0.026f, 0.006f}},
                    0.025f, 0.003f);
  p["grip"].profile({{-0.028f, 0.01f},
                     {0.018f, 0.008f},
                     {0.008f, -0.03f},
                     {-0.004f, -0.088f},
                     {-0.012f, -0.1f},
                     {-0.036f, -0.1f},
                     {-0.042f, -0.09f},
                     {-0.036f, -0.02f},
                     {-0.044f, 0.012f}},
                    0.03f, 0.006f);
  // Belongs to the frame, so it goes into "grip" and stays still when the slide moves.
  triggerGuard(p["grip"], 0.016f, 0.066f, 0.028f, 0.011f);
  // Bare metal: the barrel's end in the slide, the hood through the port, trigger, hammer, base.
  p["barrel"].lathe({{0.0065f, 0.13f}, {0.0065f, 0.1575f}, {0.0035f, 0.1578f}}, 0, 0.05f, 12);
  // Reaches x = 0.015, which is 0.0015 outside the slide's right face, so it shows there without a
  // hole being cut.
  p["barrel"].box({0.005f, 0.016f, 0.036f}, {0.0125f, 0.052f, 0.05f}, 0.001f);
  trigger(p["barrel"], 0.036f);
  p["barrel"].box({0.01f, 0.014f, 0.008f}, {0, 0.058f, -0.028f}, 0.002f);
  // The floor plate under the grip, overlapping its lower end by 0.003.
  p["barrel"].box({0.032f, 0.008f, 0.03f}, {0, -0.101f, -0.024f}, 0.002f);
  return p.take();
}

std::vector<GunModelPart> revolver(bool low) {
  // Unlike on the pistol, "receiver" is the fixed frame here, and the part that moves is
  // "cylinder".
  Parts p(low);
  // The frame round the cylinder with its top strap, then a narrower shroud and lug under the
  // barrel with a rib on top.
  p["receiver"].profile({{-0.03f, 0.03f},
                         {0.008f, 0.0f},
                         {0.088f, 0.0f},
                         {0.1f, 0.03f},
                         {0.1f, 0.07f},
                         {0.0f, 0.07f},
                         {-0.02f, 0.062f}},
                        0.03f, 0.004f);
  p["receiver"].profile(
      {{0.096f, 0.03f}, {0.2f, 0.032f}, {0.214f, 0.04f}, {0.214f, 0.062f}, {0.096f, 0.066f}}, 0.022f, 0.005f);
  p["receiver"].box({0.008f, 0.006f, 0.118f}, {0, 0.068f, 0.155f}, 0.002f);
  triggerGuard(p["receiver"], 0.012f, 0.06f, 0.024f, 0.011f);
  p["grip"].profile({{-0.032f, 0.03f},
                     {0.01f, 0.014f},
                     {0.0f, -0.03f},
                     {-0.012f, -0.078f},
                     {-0.034f, -0.082f},
                     {-0.046f, -0.06f},
                     {-0.044f, 0.0f}},
                    0.03f, 0.008f);
  // Ends 0.002 in front of the shroud, so the bare muzzle shows.
  p["barrel"].lathe({{0.0085f, 0.09f}, {0.0085f, 0.2155f}, {0.004f, 0.216f}}, 0, 0.05f, 12);
  p["barrel"].box({0.004f, 0.01f, 0.008f}, {0, 0.071f, 0.205f}, 0.001f);
  p["barrel"].profile({{-0.03f, 0.055f}, {-0.018f, 0.06f}, {-0.02f, 0.078f}, {-0.034f, 0.074f}}, 0.008f,
                      0.001f);
  trigger(p["barrel"], 0.034f);
  // The cylinder turns a sixth with each shot: flutes between the chambers. Built about its own
  // axis; the gun places it 0.035 m up.
  GunMeshBuilder& c = p["cylinder"];
  // The frame is solid and only 0.03 wide. The cylinder is 0.048 across, so it stands 0.009 out on
  // each side and needs no opening.
  c.lathe({{0.006f, 0.03f},
           {0.022f, 0.033f},
           {0.024f, 0.038f},
           {0.024f, 0.08f},
           {0.02f, 0.086f},
           {0.006f, 0.088f}},
          0, 0, 18);
  if (!low)
    for (int i = 0; i < 6; ++i) {
      // Each strip is built at the top and turned about the origin, which is the cylinder's axis.
      // They land at 30, 90, up to 330 degrees. The mark must be taken anew each time, or earlier
      // strips would turn again. They reach radius 0.025 and so stand 0.001 above the surface.
      const std::size_t mark = c.vertexCount();
      c.box({0.006f, 0.005f, 0.034f}, {0, 0.0225f, 0.058f}, 0.0015f);
      c.transformSince(mark, Quat::angleAxis(30.0f + 60.0f * static_cast<float>(i), Vec3::forward()),
                       {0, 0, 0});
    }
  return p.take();
}

std::vector<GunModelPart> flamethrower(bool low) {
  // The grip, guard and trigger have the same places as on the long guns.
  Parts p(low);
  p["receiver"].profile({{-0.05f, 0.012f},
                         {-0.03f, 0.0f},
                         {0.2f, 0.0f},
                         {0.24f, 0.02f},
                         {0.24f, 0.068f},
                         {0.2f, 0.08f},
                         {-0.03f, 0.08f},
                         {-0.05f, 0.06f}},
                        0.05f, 0.006f);
  pistolGrip(p["grip"], 0.0f, 0.032f);
  triggerGuard(p["receiver"], 0.006f, 0.062f, 0.03f, 0.012f);
  trigger(p["barrel"], 0.032f);
  // The fuel tank under the gun, bands round it.
  GunMeshBuilder& t = p["tank"];
  // Hangs on an axis 0.05 below the receiver's bottom with radius 0.045, which leaves 0.005
  // between them. The bands have radius 0.047 and sit on the straight stretch from 0.08 to 0.32,
  // so they show all round.
  t.lathe(
      {{0.01f, 0.06f}, {0.036f, 0.064f}, {0.045f, 0.08f}, {0.045f, 0.32f}, {0.036f, 0.336f}, {0.01f, 0.34f}},
      0, -0.05f, 20);
  for (float z : {0.11f, 0.27f}) p["barrel"].tube(0.047f, z, z + 0.012f, 0, -0.05f, 20);
  p["barrel"].lathe({{0.008f, 0.028f}, {0.012f, 0.03f}, {0.012f, 0.05f}, {0.008f, 0.052f}}, 0, -0.05f, 10);
  // The wand: a heat shield with slots round the barrel, the nozzle and its pilot light.
  p["receiver"].lathe({{0.02f, 0.24f}, {0.026f, 0.25f}, {0.026f, 0.5f}, {0.02f, 0.51f}}, 0, kBarrelY, 14);
  // Eight rings, from 0.27 to 0.48, each 0.001 wider than the shield so that they show on it.
  if (!low)
    for (float z = 0.27f; z < 0.49f; z += 0.03f) p["barrel"].tube(0.027f, z, z + 0.008f, 0, kBarrelY, 14);
  p["barrel"].lathe({{0.009f, 0.5f}, {0.011f, 0.53f}, {0.016f, 0.565f}, {0.02f, 0.62f}, {0.016f, 0.625f}}, 0,
                    kBarrelY, 14);
  p["barrel"].tube(0.004f, 0.45f, 0.6f, 0, kBarrelY - 0.028f, 8);
  p["barrel"].box({0.02f, 0.02f, 0.03f}, {0, kBarrelY - 0.028f, 0.6f}, 0.003f);
  // A block behind the gun from -0.19 to -0.05, meeting the receiver's back.
  p["receiver"].box({0.04f, 0.06f, 0.14f}, {0, 0.03f, -0.12f}, 0.008f);
  return p.take();
}

std::vector<GunModelPart> minigun(bool low) {
  Parts p(low);
  // The body is centred on the barrel's height, so the cluster placed there by the gun turns about
  // the same axis.
  p["receiver"].lathe(
      {{0.02f, -0.06f}, {0.05f, -0.05f}, {0.055f, -0.02f}, {0.055f, 0.22f}, {0.048f, 0.26f}, {0.02f, 0.27f}},
      0, kBarrelY, 20);
  pistolGrip(p["grip"], -0.02f, 0.032f);
  p["receiver"].box({0.04f, 0.05f, 0.06f}, {0, 0.012f, -0.02f}, 0.006f);
  // The carrying handle over the top.
  p["barrel"].profile({{0.02f, 0.1f},
                       {0.04f, 0.145f},
                       {0.17f, 0.145f},
                       {0.19f, 0.1f},
                       {0.176f, 0.1f},
                       {0.16f, 0.134f},
                       {0.05f, 0.134f},
                       {0.034f, 0.1f}},
                      0.016f, 0.003f);
  trigger(p["barrel"], 0.01f);
  // The six barrels, held by three clamps, turn together while it fires. Built about their own
  // axis; the gun places them at the barrel's height.
  GunMeshBuilder& b = p["barrel1"];
  for (int i = 0; i < 6; ++i) {
    // The first barrel is at the right and the others follow every 60 degrees, 0.027 from the
    // axis. That leaves 0.027 between neighbouring centres, so barrels of radius 0.007 do not
    // touch. They start at 0.26, inside the body's end at 0.27.
    const float a = static_cast<float>(i) / 6 * 2 * kPi;
    const float x = 0.027f * std::cos(a), y = 0.027f * std::sin(a);
    b.lathe({{0.007f, 0.26f}, {0.007f, 0.657f}, {0.0045f, 0.66f}}, x, y, 10);
  }
  // The outer edge of a barrel is 0.034 from the axis, so clamps of radius 0.038 enclose them all.
  for (float z : {0.3f, 0.46f, 0.63f}) b.tube(0.038f, z, z + 0.016f, 0, 0, 18, 0.002f);
  b.tube(0.012f, 0.26f, 0.64f, 0, 0, 10);
  // The ammunition box under the gun.
  p["drum"].box({0.1f, 0.12f, 0.14f}, {0.02f, -0.08f, 0.12f}, 0.008f);
  // The feed between the box and the body: it starts at the box's top at -0.02 and ends at 0,
  // above the body's lowest point at -0.005.
  p["drum"].box({0.03f, 0.02f, 0.05f}, {0.03f, -0.01f, 0.12f}, 0.004f);
  return p.take();
}

using ModelFn = std::function<std::vector<GunModelPart>(bool)>;

ModelFn longGunModel(LongGun g) {
  // Captures the measurements by value, because the catalogue keeps the function long after the
  // argument is gone.
  return [g](bool low) { return longGun(g, low); };
}

// Built on first use and shared from then on. The keys are views of string literals, which last as
// long as the program; a key made from a temporary string would dangle.
const std::map<std::string_view, ModelFn>& catalogue() {
  static const std::map<std::string_view, ModelFn> m = [] {
    std::map<std::string_view, ModelFn> c;
    c["service_pistol"] = pistol;
    c["magnum_revolver"] = revolver;
    c["flamethrower"] = flamethrower;
    c["minigun"] = minigun;
    // {back, front, top, width, muzzle, barrel radius, guard from, to, magazine z, length, ...}
    c["compact_smg"] = longGunModel({-0.034f, 0.11f, 0.08f, 0.045f, 0.266f, 0.008f, 0.1f, 0.2f, 0.064f, 0.16f,
                                     Stock::None, Mag::Straight, Sight::Dot, Guard::Slim, Muzzle::Shroud});
    c["tactical_smg"] =
        longGunModel({-0.04f, 0.13f, 0.08f, 0.045f, 0.315f, 0.008f, 0.12f, 0.22f, 0.076f, 0.14f,
                      Stock::Skeleton, Mag::Curved, Sight::Iron, Guard::Round, Muzzle::Crown});
    // The magazine length is 0 because the tube takes its length from the receiver and muzzle. The
    // final false leaves out the rail, so the sights are placed straight from the receiver's top.
    c["pump_shotgun"] =
        longGunModel({-0.076f, 0.248f, 0.08f, 0.045f, 0.598f, 0.011f, 0.32f, 0.47f, 0.144f, 0.0f,
                      Stock::Shotgun, Mag::Tube, Sight::Bead, Guard::Pump, Muzzle::Crown, false});
    c["battle_rifle"] =
        longGunModel({-0.066f, 0.214f, 0.08f, 0.045f, 0.515f, 0.009f, 0.19f, 0.35f, 0.124f, 0.12f,
                      Stock::Rifle, Mag::Straight, Sight::Iron, Guard::Slim, Muzzle::FlashHider, false});
    // The last two values turn on the rail and the bipod; the bolt keeps its default of false.
    c["light_machine_gun"] =
        longGunModel({-0.071f, 0.235f, 0.08f, 0.05f, 0.564f, 0.011f, 0.2f, 0.37f, 0.136f, 0.1f, Stock::Rifle,
                      Mag::Drum, Sight::Handle, Guard::Railed, Muzzle::FlashHider, true, true});
    c["assault_rifle"] =
        longGunModel({-0.06f, 0.2f, 0.08f, 0.045f, 0.481f, 0.009f, 0.17f, 0.32f, 0.116f, 0.14f, Stock::Rifle,
                      Mag::Curved, Sight::Dot, Guard::Railed, Muzzle::FlashHider});
    c["marksman_rifle"] =
        longGunModel({-0.069f, 0.227f, 0.08f, 0.045f, 0.548f, 0.009f, 0.2f, 0.36f, 0.132f, 0.1f,
                      Stock::Sniper, Mag::Straight, Sight::Scope, Guard::Railed, Muzzle::Brake});
    // The last three values mean no rail, a bipod and a bolt handle. Without the rail the scope
    // sits 0.006 lower than on the marksman rifle.
    c["sniper_rifle"] =
        longGunModel({-0.08f, 0.27f, 0.08f, 0.045f, 0.647f, 0.01f, 0.23f, 0.42f, 0.156f, 0.08f, Stock::Sniper,
                      Mag::Box, Sight::Scope, Guard::Slim, Muzzle::Brake, false, true, true});
    c["heavy_carbine"] =
        longGunModel({-0.063f, 0.207f, 0.08f, 0.047f, 0.498f, 0.01f, 0.18f, 0.33f, 0.12f, 0.14f,
                      Stock::Skeleton, Mag::Straight, Sight::Dot, Guard::Railed, Muzzle::Brake});
    // Has the pump part as its handguard but a box magazine, so no tube runs through it.
    c["auto_shotgun"] =
        longGunModel({-0.067f, 0.221f, 0.08f, 0.05f, 0.531f, 0.012f, 0.28f, 0.43f, 0.128f, 0.12f,
                      Stock::Shotgun, Mag::Box, Sight::Dot, Guard::Pump, Muzzle::Brake});
    return c;
  }();
  return m;
}

}  // namespace

// Sorted by name, since the catalogue is. The list is made once, and its views stay valid because
// they point at the same literals.
const std::vector<std::string_view>& GunModels::models() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const auto& [name, fn] : catalogue()) v.push_back(name);
    return v;
  }();
  return names;
}

// An unknown name gives an empty list, which the lookups below treat as no such part.
std::vector<GunModelPart> GunModels::build(std::string_view model, bool lowDetail) {
  auto it = catalogue().find(model);
  if (it == catalogue().end()) return {};
  return it->second(lowDetail);
}

namespace {
// "gun/assault_rifle/grip" gives "assault_rifle" and "grip"; a further slash would stay in the
// part. Both results point into `name`, so they last only as long as its text. On failure they are
// left as they were.
bool split(std::string_view name, std::string_view& model, std::string_view& part) {
  if (name.substr(0, 4) != "gun/") return false;
  name.remove_prefix(4);
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return false;
  model = name.substr(0, slash);
  part = name.substr(slash + 1);
  return true;
}
}  // namespace

bool GunModels::known(std::string_view meshName) {
  std::string_view model, part;
  if (!split(meshName, model, part) || !catalogue().count(model)) return false;
  // Builds the cheaper low-detail model just to read its part names. This is right only while both
  // detail levels have the same parts, so a part must not be made for one level alone.
  for (const GunModelPart& p : build(model, true))
    if (p.name == part) return true;
  return false;
}

std::optional<MeshData> GunModels::mesh(std::string_view meshName, bool lowDetail) {
  std::string_view model, part;
  if (!split(meshName, model, part)) return std::nullopt;
  // The whole model is built and the other parts are thrown away, so build() is cheaper for a
  // caller that wants several. An unknown model gives an empty list and falls through to the empty
  // result.
  for (GunModelPart& p : build(model, lowDetail))
    if (p.name == part) return std::move(p.mesh);
  return std::nullopt;
}

}  // namespace ql

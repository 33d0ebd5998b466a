// The gun in hand as the player sees it, drawn offscreen in the night city: a shaped, lit model
// (many shades, not a few flat blocks), its skin's pattern on it, and the spent case that flies
// from the ejection port after a shot and is gone a second later. The frames are saved under
// build/.../screenshots.
#include <set>

#include "OffscreenGame.h"
#include "platform/kit/GunAction.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/render/Effects.h"
#include "platform/render/GunSkinTextures.h"
#include "platform/render/MeshRenderer.h"

namespace ql {
namespace {

class GunLookTest : public test::OffscreenGame {
 protected:
  // The night city with entry `entry` equipped, settled, at `quality` (0 low, 1 medium, 2 high).
  bool open(int entry, int quality = 1) {
    engine->prefs().setInt(keys::Graphics, quality);
    engine->prefs().setInt(keys::CurrentLevel, 2);
    engine->prefs().setInt(keys::currActiveGun, entry);
    if (!load("City Night")) return false;
    steps(30);
    frames(2);
    return true;
  }
  WeaponUnit* inHand() {
    for (WeaponUnit* u : engine->findObjectsOfType<WeaponUnit>())
      if (u->haveWeapon && !u->isgrenade && u->isActiveAndEnabled()) return u;
    return nullptr;
  }
  // The lower right quarter, where the gun is held.
  template <class F>
  static void eachGunPixel(const Bitmap& img, F f) {
    for (int y = kHeight / 2; y < kHeight; ++y)
      for (int x = kWidth / 2; x < kWidth; ++x) f(x, y, img.at(x, y));
  }
  // Pixels that differ between two frames, and the distinct tones (to a sixteenth of each channel)
  // among those of `img`.
  static int changed(const Bitmap& a, const Bitmap& b, std::set<int>* tones = nullptr) {
    int n = 0;
    eachGunPixel(a, [&](int x, int y, Bitmap::Rgba p) {
      const Bitmap::Rgba q = b.at(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 24) return;
      ++n;
      if (tones) tones->insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    });
    return n;
  }
};

struct GunCase {
  int entry;
  const char* name;
};

class EveryGun : public GunLookTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(EveryGun, IsAShapedLitModelInTheLowerRightOfTheView) {
  const GunCase& c = GetParam();
  ASSERT_TRUE(open(c.entry));
  WeaponUnit* w = inHand();
  ASSERT_NE(w, nullptr);
  const Bitmap with = shot(std::string("gun_") + c.name + ".png");
  const std::uint64_t triangles = loop->scene().renderer().stats().triangles;
  w->gameObject().setActive(false);
  frames(1);
  const Bitmap without = shot(std::string("gun_") + c.name + "_none.png");
  // Boxes made the old guns: a dozen triangles a part, under a hundred a gun.
  EXPECT_GT(triangles, loop->scene().renderer().stats().triangles + 500) << "the gun's triangles";
  std::set<int> tones;
  const int covered = changed(with, without, &tones);
  EXPECT_GT(covered, 6000) << "the gun fills part of the corner";
  EXPECT_LT(covered, kWidth * kHeight / 4 * 3 / 4) << "and leaves the view open";
  // A box gun in two flat colours shows a handful of tones; bevels, curves and highlights many.
  EXPECT_GT(tones.size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(GunLook, EveryGun,
                         ::testing::Values(GunCase{0, "service_pistol"}, GunCase{4, "pump_shotgun"},
                                           GunCase{8, "assault_rifle"}, GunCase{10, "sniper_rifle"},
                                           GunCase{13, "minigun"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunLookTest, ASkinsPatternChangesTheGunsPixels) {
  ASSERT_TRUE(open(22));  // the pump shotgun's Jungle camouflage
  const Bitmap camo = shot("gun_pump_shotgun_jungle.png");
  WeaponUnit* w = inHand();
  ASSERT_NE(w, nullptr);
  MeshRenderer* body = w->transform().find("receiver")->gameObject().getComponent<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->texture, "gunskin/camo/paint/2e5e2a/14301a");
  // The same colours without the pattern.
  body->texture = GunSkinTextures::name("plain", "paint", body->color, body->color);
  frames(1);
  const Bitmap plain = shot("gun_pump_shotgun_jungle_plain.png");
  EXPECT_GT(changed(camo, plain), 1500) << "the camouflage's patches show on the stock and receiver";
}

TEST_F(GunLookTest, AShotThrowsACaseFromThePortThatIsGoneWithinASecond) {
  ASSERT_TRUE(open(8));
  WeaponUnit* w = inHand();
  ASSERT_NE(w, nullptr);
  GunAction* a = w->getComponent<GunAction>();
  ASSERT_NE(a, nullptr);
  Effects& fx = Effects::of(*engine);
  const Bitmap before = shot("case_before.png");
  ASSERT_TRUE(w->Fire());
  frames(6);
  EXPECT_EQ(a->casesEjected(), 1);
  EXPECT_EQ(fx.liveCases(), 1u);
  const Bitmap flying = shot("case_flying.png");
  // Brass beside the gun: yellow-orange pixels that were not there before.
  auto brass = [](Bitmap::Rgba p) { return p.r > 90 && p.r > p.b + 45 && p.g > p.b + 15 && p.r >= p.g; };
  int before_n = 0, flying_n = 0;
  eachGunPixel(before, [&](int, int, Bitmap::Rgba p) { before_n += brass(p) ? 1 : 0; });
  eachGunPixel(flying, [&](int, int, Bitmap::Rgba p) { flying_n += brass(p) ? 1 : 0; });
  EXPECT_GT(flying_n, before_n + 10) << "the case in the air";
  steps(60);
  frames(1);
  EXPECT_EQ(fx.liveCases(), 0u) << "fallen or timed out";
}

TEST_F(GunLookTest, TheRevolverKeepsItsCases) {
  ASSERT_TRUE(open(1));
  WeaponUnit* w = inHand();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Fire());
  frames(20);
  EXPECT_EQ(Effects::of(*engine).liveCases(), 0u);
}

}  // namespace
}  // namespace ql

// What a shot and a blast leave on screen: the effects they queue where something draws the game,
// and none where nothing does.
#include "KitFixture.h"
#include "platform/kit/GrenadeProjectile.h"
#include "platform/render/Effects.h"

namespace ql {
namespace {

class ShotEffectsTest : public KitTest {
 protected:
  // The renderer of a drawn game makes the service; these tests stand in for it.
  Effects& drawn() { return Effects::of(e); }

  std::vector<Effects::Spawn> queued(EffectKind kind) const {
    std::vector<Effects::Spawn> out;
    if (const Effects* fx = Effects::find(const_cast<Engine&>(e)))
      for (const Effects::Spawn& s : fx->pending())
        if (s.kind == kind) out.push_back(s);
    return out;
  }
};

void expectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.z, want.z, 0.01f) << what;
}

struct ImpactCase {
  const char* name;
  float aimHeight;  // the shot flies level along +z from x = 0
  bool wall;        // a wall stands between the gun and the zombie
  EffectKind kind;  // what shows where the shot lands
  Vec3 point;       // where that is: the face the shot meets
};

class ShotImpact : public ShotEffectsTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ShotImpact, TheShotFlashesAtTheMuzzleAndMarksWhereItLands) {
  const ImpactCase& c = GetParam();
  drawn();
  player({0, 1, -20});
  zombie("Z", {0, 0, 10});  // torso 0.4 m deep at z = 10, head 0.3 m deep
  if (c.wall)
    make("Wall", {0, 1, 5}, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {4, 4, 0.2f}; });
  WeaponUnit& g = gun({0, c.aimHeight, 0}, {0, 0, 1});
  g.muzzle = {0, 0.05f, 0.4f};
  ASSERT_TRUE(g.Fire());

  auto flashes = queued(EffectKind::MuzzleFlash);
  ASSERT_EQ(flashes.size(), 1u);
  expectNear(flashes[0].position, {0, c.aimHeight + 0.05f, 0.4f}, "the flash at the barrel's end");
  expectNear(flashes[0].direction, {0, 0, 1}, "the flash faces along the barrel");
  auto marks = queued(c.kind);
  ASSERT_EQ(marks.size(), 1u) << c.name;
  expectNear(marks[0].position, c.point, c.name);
  expectNear(marks[0].direction, {0, 0, -1}, "facing back at the shooter");
  // Flesh bleeds and does not spark; anything else sparks and raises dust, and does not bleed.
  const bool flesh = c.kind == EffectKind::BloodPuff;
  EXPECT_EQ(queued(EffectKind::BloodPuff).size(), flesh ? 1u : 0u);
  EXPECT_EQ(queued(EffectKind::HitSpark).size(), flesh ? 0u : 1u);
  EXPECT_EQ(queued(EffectKind::Dust).size(), flesh ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotImpact,
    ::testing::Values(ImpactCase{"blood on the torso", 1.0f, false, EffectKind::BloodPuff, {0, 1.0f, 9.8f}},
                      ImpactCase{"blood on the head", 1.7f, false, EffectKind::BloodPuff, {0, 1.7f, 9.85f}},
                      ImpactCase{"sparks on the wall", 1.0f, true, EffectKind::HitSpark, {0, 1.0f, 4.9f}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(ShotEffectsTest, AHeadBleedsMoreThanABody) {
  drawn();
  player({0, 1, -20});
  zombie("Z", {0, 0, 10}, 1000);
  gun({0, 1.0f, 0}, {0, 0, 1}).Fire();
  gun({0, 1.7f, 0}, {0, 0, 1}).Fire();
  auto blood = queued(EffectKind::BloodPuff);
  ASSERT_EQ(blood.size(), 2u);
  EXPECT_GT(blood[1].scale, 1.5f * blood[0].scale);
}

TEST_F(ShotEffectsTest, AGrenadeExplodesInABlastWhereItLies) {
  drawn();
  player({0, 1, -20});
  GameObject& n = make("Grenade", {3, 0.1f, 7}, [](GameObject& g) { g.addComponent<GrenadeProjectile>(); });
  auto* nade = n.getComponent<GrenadeProjectile>();
  nade->gravity = 0;
  nade->Explode();
  auto blasts = queued(EffectKind::GrenadeBlast);
  ASSERT_EQ(blasts.size(), 1u);
  // Over the spot where it lies, lifted off the ground no more than half a metre.
  EXPECT_NEAR(blasts[0].position.x, 3, 0.01f);
  EXPECT_NEAR(blasts[0].position.z, 7, 0.01f);
  EXPECT_GE(blasts[0].position.y, 0.1f);
  EXPECT_LE(blasts[0].position.y, 0.6f);
  nade->Explode();  // a grenade goes off once
  EXPECT_EQ(queued(EffectKind::GrenadeBlast).size(), 1u);
}

TEST_F(ShotEffectsTest, NothingIsMadeWhereNothingDrawsTheGame) {
  player({0, 1, -20});
  zombie("Z", {0, 0, 10});
  gun({0, 1.0f, 0}, {0, 0, 1}).Fire();
  make("Grenade", {30, 0.1f, 7}, [](GameObject& g) { g.addComponent<GrenadeProjectile>(); })
      .getComponent<GrenadeProjectile>()
      ->Explode();
  EXPECT_EQ(Effects::find(e), nullptr);
  EXPECT_FLOAT_EQ(e.find("Z")->getComponent<BodyDamage>()->hitPoints, 80.0f);  // the shot still hurt
}

struct PlayerHitCase {
  const char* name;
  float aimHeight;
  float hitPoints;
  const char* report;  // what the level hears of the hit
};

class PlayerHits : public KitTest, public ::testing::WithParamInterface<PlayerHitCase> {};

TEST_P(PlayerHits, TheLevelHearsOfEachHitOnALivingBody) {
  const PlayerHitCase& c = GetParam();
  player({0, 1, -20});
  zombie("Z", {0, 0, 10}, c.hitPoints);
  WeaponUnit& g = gun({0, c.aimHeight, 0}, {0, 0, 1});
  g.fireRate = 0;
  ASSERT_TRUE(g.Fire());
  EXPECT_EQ(hooks->calls.back(), c.report) << c.name;
  e.step();
  ASSERT_TRUE(g.Fire());  // a second shot: at a dead body it reports nothing
  const bool dead = e.find("Z")->getComponent<BodyDamage>()->hitPoints <= 0;
  if (dead) {
    EXPECT_EQ(hooks->calls.back(), "hit Z");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerHits,
    ::testing::Values(PlayerHitCase{"body", 1.0f, 100, "player hit Z"},
                      PlayerHitCase{"head", 1.7f, 100, "player hit Z head"},
                      PlayerHitCase{"killing body shot", 1.0f, 20, "player hit Z killed"},
                      PlayerHitCase{"killing head shot", 1.7f, 40, "player hit Z head killed"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(ShotEffectsTest, ThePlayersBlastReportsEveryLivingBodyItHurts) {
  PlayerVitals& p = player({0, 1, -20});
  zombie("Near", {0, 0, 1}, 500);
  zombie("Dead", {1, 0, 0}, 0);
  GrenadeProjectile::blast(e, {0, 0.5f, 0}, 6, 300, 1, &p.gameObject());
  EXPECT_EQ(hooks->count("player hit Near blast"), 1);
  EXPECT_EQ(hooks->count("player hit Dead blast"), 0);
  GrenadeProjectile::blast(e, {0, 0.5f, 0}, 6, 300, 1, nullptr);  // nobody's blast
  EXPECT_EQ(hooks->count("player hit Near blast"), 1);
}

}  // namespace
}  // namespace ql

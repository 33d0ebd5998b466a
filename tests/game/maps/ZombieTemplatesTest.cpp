// Each map's director draws its own variants of the zombies (faster, tougher, ...); whatever the
// variant, what it copies is a whole zombie: an enemy agent with hit points, the six body zones
// that take the player's shots, and one head among them that scores the headshot.
#include <string>
#include <vector>

#include "MapFixture.h"
#include "game/ai/AI.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"

namespace ql::test {
namespace {

struct ZombieShape {
  bool agent = false;
  int faction = 0;
  float hitPoints = 0;
  int zones = 0;
  int heads = 0;
};

ZombieShape shapeOf(const GameObject& t) {
  ZombieShape s;
  if (const AI* ai = t.getComponent<AI>()) {
    s.agent = true;
    s.faction = ai->factionNum;
  }
  if (const BodyDamage* b = t.getComponent<BodyDamage>()) s.hitPoints = b->hitPoints;
  for (Transform* c : t.transform().children())
    if (const HitZone* z = c->gameObject().getComponent<HitZone>()) {
      ++s.zones;
      if (!z->headShot.empty()) ++s.heads;
    }
  return s;
}

class ZombieTemplatesTest : public ::testing::TestWithParam<MapInfo> {};

TEST_P(ZombieTemplatesTest, EveryTemplateTheDirectorDrawsIsAWholeZombie) {
  const MapInfo& m = GetParam();
  Engine e(realAssets());
  std::string error;
  ASSERT_TRUE(loadMap(e, m.scene, m.firstLevel + 4, &error)) << error;
  const auto* d = e.findObjectOfType<LevelDirector>();
  ASSERT_NE(d, nullptr);
  // Ordinary 0..4 and the bosses 5..7 (the hospital's director draws 5 and 6 only, but the list
  // is the same shape on every map), then the crawler.
  ASSERT_EQ(d->Zombie.size(), 8u);
  std::vector<const GameObject*> drawn;
  for (const Ref<GameObject>& z : d->Zombie) drawn.push_back(z.get());
  drawn.push_back(d->CrowlingZombie.get());
  for (size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_NE(drawn[i], nullptr) << m.scene << " template " << i;
    const ZombieShape s = shapeOf(*drawn[i]);
    const std::string what = std::string(m.scene) + " " + drawn[i]->name;
    EXPECT_TRUE(s.agent) << what;
    EXPECT_EQ(s.faction, 2) << what;
    EXPECT_GT(s.hitPoints, 0) << what;
    EXPECT_EQ(s.zones, 6) << what;
    EXPECT_EQ(s.heads, 1) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(FourMaps, ZombieTemplatesTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapInfo>& i) {
                           std::string n = i.param.scene;
                           std::erase(n, ' ');
                           return n;
                         });

}  // namespace
}  // namespace ql::test

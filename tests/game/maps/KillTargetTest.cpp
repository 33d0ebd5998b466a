// Every level can be won: its kill target is at most the number of zombies its schedule is sure
// to spawn on its map's spawn points. The bound is worked out from the real level table and the
// real scene files, so moving a spawn point or retiming a wave re-checks the whole campaign.
#include <algorithm>
#include <map>
#include <vector>

#include "MapFixture.h"
#include "platform/core/TypeRegistry.h"

namespace ql::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Spawn passes of a wave: at 0, P, 2P, ... strictly before the stop. A pass due within a frame
// of the stop may or may not run, so it is not counted.
int passes(float period, float length) {
  int n = 0;
  while (static_cast<float>(n) * period < length - kFrame) ++n;
  return n;
}

// Zombies one spawn pass is sure to make: a pass stops at the first missing spawn point or
// template, and any ordinary template of the pool may be drawn.
int perPass(const MapSchedule& s, const LevelDirector& d, int level) {
  const int pool = s.poolSize(level);
  if (pool <= 0 || static_cast<size_t>(pool) > d.Zombie.size()) return 0;
  for (int k = 0; k < pool; ++k)
    if (!d.Zombie[static_cast<size_t>(k)]) return 0;
  int points = 0;
  while (static_cast<size_t>(points) < d.spowners.size() && d.spowners[static_cast<size_t>(points)]) ++points;
  const int ordinary = std::min(points, LevelDirector::kOrdinaryPoints);
  if (!s.crawlers || !d.CrowlingZombie) return ordinary;
  return ordinary + std::max(0, points - LevelDirector::kOrdinaryPoints);
}

// Bosses one wave is sure to make: each boss draws any of the boss points, and the wave stops at
// the first missing template.
int perBossWave(const MapSchedule& s, const LevelDirector& d) {
  if (d.spowners.size() < static_cast<size_t>(s.bossSpawnPoints)) return 0;
  for (int p = 0; p < s.bossSpawnPoints; ++p)
    if (!d.spowners[static_cast<size_t>(p)]) return 0;
  int n = 0;
  for (int index : s.bossTemplates) {
    if (index < 0 || static_cast<size_t>(index) >= d.Zombie.size() || !d.Zombie[static_cast<size_t>(index)])
      break;
    ++n;
  }
  return n;
}

int certainSpawns(const MapSchedule& s, const LevelDirector& d, int level) {
  const int each = perPass(s, d, level);
  if (const FirstLevelWave* w = s.firstLevelFor(level)) return passes(w->period, w->duration) * each;
  int total = (passes(s.period, s.firstWaveToBoss + s.bossToStop) + passes(s.period, s.secondWave)) * each;
  if (const std::vector<float>* delays = s.bossDelays(level))
    total += static_cast<int>(delays->size()) * perBossWave(s, d);
  return total;
}

struct MapData {
  std::vector<int> targets;
  std::map<int, int> bound;  // level -> zombies sure to spawn, for the levels of this map
};

class KillTargetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const MapInfo& m : kMaps) {
      Engine e(realAssets());
      std::string error;
      ASSERT_TRUE(loadMap(e, m.scene, 4 + m.firstLevel, &error)) << error;
      const auto* gm = e.findObjectOfType<GameManager>();
      const auto* d = e.findObjectOfType<LevelDirector>();
      ASSERT_NE(gm, nullptr) << m.scene;
      ASSERT_NE(d, nullptr) << m.scene;
      ASSERT_NE(d->schedule(), nullptr) << m.scene;
      MapData& out = data()[m.scene];
      out.targets = gm->Killcounter;
      for (int level = m.firstLevel; level < kLevels; level += 4)
        out.bound[level] = certainSpawns(*d->schedule(), *d, level);
    }
  }
  static std::map<std::string, MapData>& data() {
    static std::map<std::string, MapData> d;
    return d;
  }
};

TEST(CertainSpawnsTest, CountsPassesStrictlyBeforeTheStopAndEveryBossWave) {
  // A wave whose length is a whole number of periods loses the pass that falls due at the stop.
  EXPECT_EQ(passes(10, 30), 3);
  EXPECT_EQ(passes(15, 60), 4);
  EXPECT_EQ(passes(15, 75), 5);
  EXPECT_EQ(passes(20, 20), 1);
  EXPECT_EQ(passes(10, 30.5f), 4);

  // The night city's sixth level: passes at 0, 10, 20 and 63, 73, 83 with four points, and one
  // wave of three bosses.
  MapScheduleLoad load = loadMapSchedule(QL_SOURCE_DIR "/assets/config/levels.json", "NightCity");
  ASSERT_TRUE(load.schedule) << load.error;
  Engine e;
  auto& holder = e.createObject("Director");
  holder.setActive(false);
  const TypeInfo* type = TypeRegistry::instance().byName("CityNightSceneManager");
  ASSERT_NE(type, nullptr);
  auto* d = dynamic_cast<LevelDirector*>(holder.addComponent(*type));
  ASSERT_NE(d, nullptr);
  GameObject& tmpl = e.createObject("Z");
  for (int i = 0; i < 8; ++i) d->Zombie.emplace_back(&tmpl);
  for (int i = 0; i < 6; ++i) d->spowners.emplace_back(&e.createObject("P" + std::to_string(i)));
  EXPECT_EQ(certainSpawns(*load.schedule, *d, 6), 6 * 4 + 3);
  EXPECT_EQ(certainSpawns(*load.schedule, *d, 2), 5 * 4);  // first-level wave, no bosses
  EXPECT_EQ(certainSpawns(*load.schedule, *d, 3), 0);      // not a night-city level

  // Five boss points leave a boss draw uncovered; a missing ordinary template voids every pass.
  d->spowners.pop_back();
  EXPECT_EQ(certainSpawns(*load.schedule, *d, 6), 6 * 4);
  d->Zombie[4] = Ref<GameObject>();
  EXPECT_EQ(certainSpawns(*load.schedule, *d, 10), 0);
}

TEST_F(KillTargetTest, EveryLevelHasATargetItsScheduleCanMeet) {
  for (const MapInfo& m : kMaps) {
    const MapData& d = data()[m.scene];
    ASSERT_EQ(d.targets.size(), static_cast<size_t>(kLevels)) << m.scene;
    for (auto [level, bound] : d.bound) {
      const int target = d.targets[static_cast<size_t>(level)];
      EXPECT_GE(target, 1) << m.scene << " level " << level;
      EXPECT_LE(target, bound) << m.scene << " level " << level << " spawns only " << bound << " for sure";
    }
  }
}

TEST_F(KillTargetTest, AllFourScenesCarryTheSameTable) {
  const std::vector<int>& first = data()[kMaps[0].scene].targets;
  for (const MapInfo& m : kMaps) EXPECT_EQ(data()[m.scene].targets, first) << m.scene;
}

TEST_F(KillTargetTest, TheCampaignStartsEasyAndEndsHard) {
  const std::vector<int>& t = data()[kMaps[0].scene].targets;
  ASSERT_EQ(t.size(), static_cast<size_t>(kLevels));
  // On each map a later level never asks for fewer kills, nor for a smaller share of what spawns.
  for (const MapInfo& m : kMaps) {
    const MapData& d = data()[m.scene];
    for (int level = m.firstLevel + 4; level < kLevels; level += 4) {
      const size_t now = static_cast<size_t>(level), before = now - 4;
      EXPECT_GE(t[now], t[before]) << m.scene << " level " << level;
      EXPECT_GE(t[now] * d.bound.at(level - 4), t[before] * d.bound.at(level))
          << m.scene << " level " << level;
    }
  }
  // The first level is the easiest of all, and the last round of levels asks for the most.
  EXPECT_EQ(*std::min_element(t.begin(), t.end()), t.front());
  const int firstRound = *std::max_element(t.begin(), t.begin() + 4);
  const int lastRound = *std::min_element(t.end() - 4, t.end());
  EXPECT_GT(lastRound, 2 * firstRound);
}

}  // namespace
}  // namespace ql::test

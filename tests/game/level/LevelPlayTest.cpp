// A level played end to end on a small map of our own (data/hunt-yard.json): the director spawns
// hunting zombies that cross the navigation mesh round two walls to the player and strike him.
// Standing still he dies and the level fails with its reward; shooting back he kills them, each
// kill counts once and the level completes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/ai/AI.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayUIManager.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/nav/NavScene.h"

namespace ql {
namespace {

constexpr int kLevel = 4;  // a hospital level: four zombies a pass every 10 s, bosses at 15 s

class LevelPlay : public ::testing::Test {
 protected:
  static EngineConfig config() {
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    return c;
  }
  LevelPlay() {
    NavSceneSettings s;
    s.cacheDir = std::filesystem::path(QL_BINARY_DIR) / "test-ai-nav" / "hunt-yard";
    NavScene::of(e).configure(s);
    e.prefs().setInt(keys::CurrentLevel, kLevel);
    e.prefs().setInt(keys::OpenLevels, kLevel);
    std::ifstream in(QL_TEST_DATA_DIR "/hunt-yard.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    loaded = e.loadSceneFromText("Hospital Map", text.str(), &err);
    EXPECT_TRUE(loaded) << err;
    player = PlayerVitals::instance.get();
    gm = GameManager::instance.get();
    ui = GamePlayUIManager::instance.get();
    wallet = MyCoinManager::Instance.get();
  }

  // The zombies alive now.
  std::vector<AI*> living() const {
    std::vector<AI*> out;
    for (AI* a : e.findObjectsOfType<AI>())
      if (BodyDamage* b = a->CharacterDamageComponent.get(); b && b->hitPoints > 0) out.push_back(a);
    return out;
  }
  // Aims the player's eye at the torso of the nearest living zombie and pulls the trigger.
  void shootNearest() {
    GameObject* eye = e.find("Player/Eye");
    WeaponSet* set = WeaponSet::instance.get();
    WeaponUnit* gun = set ? set->CurrentWeaponBehaviorComponent.get() : nullptr;
    if (!eye || !gun) return;
    AI* best = nullptr;
    float bestD = 1e9f;
    for (AI* a : living()) {
      const float d = distance(a->transform().position(), eye->transform().position());
      if (d < bestD) {
        bestD = d;
        best = a;
      }
    }
    if (!best || bestD > 12) return;
    Transform* torso = best->transform().find("Torso");
    const Vec3 aim = torso ? torso->position() : best->transform().position() + Vec3{0, 1.2f, 0};
    eye->transform().setRotation(Quat::lookRotation((aim - eye->transform().position()).normalized()));
    gun->Fire();
  }
  // Every body seen dead so far.
  void noteDeaths() {
    for (AI* a : e.findObjectsOfType<AI>(true))
      if (BodyDamage* b = a->CharacterDamageComponent.get(); b && b->hitPoints <= 0) dead.insert(b);
  }

  Engine e{config()};
  bool loaded = false;
  PlayerVitals* player = nullptr;
  GameManager* gm = nullptr;
  GamePlayUIManager* ui = nullptr;
  MyCoinManager* wallet = nullptr;
  std::set<const BodyDamage*> dead;
};

TEST_F(LevelPlay, StandingStillThePlayerIsHuntedDownAndTheLevelFails) {
  ASSERT_TRUE(loaded && player && gm && ui && wallet);
  const int coins = wallet->GetCoins();
  int strikes = 0;
  // He fires until his first kill, then stands and takes it.
  for (int frame = 0; frame < 60 * 60 && !ui->isfail; ++frame) {
    if (gm->killcount == 0) shootNearest();
    e.step();
  }
  for (AI* a : e.findObjectsOfType<AI>(true))
    if (NpcGun* g = a->NPCAttackComponent.get()) strikes += g->strikes;
  ASSERT_TRUE(ui->isfail) << "hit points left: " << player->hitPoints;
  EXPECT_GT(strikes, 0);
  EXPECT_LT(player->hitPoints, 1);
  EXPECT_EQ(e.log().count("levelfail"), 1);
  EXPECT_GE(gm->killcount, 1);
  EXPECT_EQ(wallet->GetCoins(), coins + 2 * gm->killcount + 5 * gm->headshot);
  EXPECT_TRUE(e.find("Canvas/Fail"));
  EXPECT_FALSE(ui->iscomplete);
  EXPECT_EQ(e.prefs().getInt(keys::CurrentLevel), kLevel);
  e.stepSeconds(2);  // frozen: nothing more is paid
  EXPECT_EQ(e.log().count("levelfail"), 1);
}

TEST_F(LevelPlay, ShootingBackThePlayerKillsThemOnceEachAndCompletesTheLevel) {
  ASSERT_TRUE(loaded && player && gm && ui && wallet);
  const int coins = wallet->GetCoins();
  for (int frame = 0; frame < 60 * 90 && !ui->iscomplete && !ui->isfail; ++frame) {
    shootNearest();
    e.step();
    noteDeaths();
  }
  ASSERT_TRUE(ui->iscomplete) << "kills " << gm->killcount << ", hit points " << player->hitPoints;
  EXPECT_FALSE(ui->isfail);
  EXPECT_GT(player->hitPoints, 0);
  EXPECT_GE(gm->killcount, 6);
  EXPECT_EQ(static_cast<int>(dead.size()), gm->killcount) << "each death counted once";
  EXPECT_EQ(e.prefs().getInt(keys::CurrentLevel), kLevel + 1);
  EXPECT_EQ(e.prefs().getInt(keys::OpenLevels), kLevel + 1);
  EXPECT_EQ(wallet->GetCoins(), coins + 2 * gm->killcount + 5 * gm->headshot);
  EXPECT_TRUE(e.find("Canvas/Complete"));
}

}  // namespace
}  // namespace ql

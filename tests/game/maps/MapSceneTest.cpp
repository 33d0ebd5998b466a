// Each level scene loads from its file, bakes its navigation mesh from its own geometry, and its
// director puts zombies on that mesh with a way to the player; the HUD's bound buttons drive the
// briefing and the pause panel. Nothing may log anything but the level's own diagnostics.
#include <cmath>
#include <set>
#include <vector>

#include "MapFixture.h"
#include "game/FingerTap.h"
#include "game/level/DISystem.h"
#include "game/level/DamageIndicator.h"
#include "game/level/GamePlayUIManager.h"
#include "platform/core/Camera.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace ql::test {
namespace {

// Lines the level writes on purpose; anything else (a loader, bake or set-up message) is a fault.
const std::set<std::string> kExpectedLines = {"Level 1", "Level 2", "Level 3", "ZombieBossSpowner"};

struct MapScene {
  std::vector<std::string> lines;  // outlives the engine's sinks
  Engine e{realAssets()};
  std::string error;
  bool loaded = false;

  MapScene(const char* scene, int level) {
    e.log().addSink([this](double, std::string_view l) { lines.emplace_back(l); });
    loaded = loadMap(e, scene, level, &error);
  }

  std::vector<std::string> unexpectedLines() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (!kExpectedLines.count(l)) out.push_back(l);
    return out;
  }

  Vec3 playerFeet() {
    PlayerVitals* p = PlayerVitals::instance.get();
    return p ? p->transform().position() - Vec3{0, 0.9f, 0} : Vec3{};
  }

  void click(const char* path) {
    GameObject* o = e.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    Button* b = o->getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(fingerTap(*o)) << path << ": a finger at its middle does not reach it";
  }

  bool active(const char* path) {
    GameObject* o = e.find(path);
    return o && o->activeInHierarchy();
  }
};

class MapSceneTest : public ::testing::TestWithParam<MapInfo> {};

TEST_P(MapSceneTest, DirectorSpawnsZombiesOnTheMeshWithAWayToThePlayer) {
  const MapInfo m = GetParam();
  MapScene s(m.scene, m.firstLevel + 4);  // a standard level: the first pass runs at once
  ASSERT_TRUE(s.loaded) << s.error;
  auto* d = s.e.findObjectOfType<LevelDirector>();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->schedule(), nullptr);
  ASSERT_NE(PlayerVitals::instance.get(), nullptr);
  s.e.stepSeconds(3.0);

  std::shared_ptr<const NavMesh> mesh = NavScene::of(s.e).mesh();
  ASSERT_NE(mesh, nullptr) << NavScene::of(s.e).lastBake().message;
  const Vec3 feet = s.playerFeet();
  ASSERT_TRUE(mesh->nearestPoint(feet).has_value()) << "the player's start is off the mesh";

  // One pass: a zombie on each ordinary point, and on the industrial map a crawler on each
  // point from index 4 up.
  const size_t points = d->spowners.size();
  const size_t expected =
      d->schedule()->crawlers ? points : static_cast<size_t>(LevelDirector::kOrdinaryPoints);
  std::vector<NavMeshAgent*> zombies = s.e.findObjectsOfType<NavMeshAgent>();
  EXPECT_EQ(zombies.size(), expected);
  for (NavMeshAgent* z : zombies) {
    EXPECT_TRUE(z->isOnNavMesh()) << z->gameObject().name << " at " << z->transform().position().x << ", "
                                  << z->transform().position().z;
    EXPECT_TRUE(mesh->findPath(z->transform().position(), feet).status == NavPathStatus::Complete)
        << z->gameObject().name << " cannot reach the player";
  }
  // Every spawn point, bosses' included, stands on the mesh with a way to the player.
  for (size_t i = 0; i < points; ++i) {
    const GameObject* p = d->spowners[i].get();
    ASSERT_NE(p, nullptr) << "spawn point " << i;
    EXPECT_TRUE(mesh->findPath(p->transform().position(), feet).status == NavPathStatus::Complete)
        << "spawn point " << i << " has no way to the player";
  }
  EXPECT_EQ(s.unexpectedLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FourMaps, MapSceneTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapInfo>& i) {
                           std::string n = i.param.scene;
                           std::erase(n, ' ');
                           return n;
                         });

TEST(MapBriefingTest, TheFirstLevelStartsOnlyAfterTheBriefingIsClickedThrough) {
  MapScene s("Hospital Map", 0);
  ASSERT_TRUE(s.loaded) << s.error;
  s.e.step();
  EXPECT_TRUE(s.active("HUD/Objective"));
  EXPECT_FALSE(s.active("HUD/PlayerUI/Controls"));
  for (int press = 0; press < 3; ++press) {
    double waited = 0;
    while (!s.active("HUD/Objective/Continue") && waited < 15) {
      s.e.stepSeconds(0.25);
      waited += 0.25;
    }
    EXPECT_TRUE(s.e.findObjectsOfType<NavMeshAgent>().empty()) << "spawned during the briefing";
    s.click("HUD/Objective/Continue");
    s.e.step();
  }
  EXPECT_FALSE(s.active("HUD/Objective"));
  EXPECT_TRUE(s.active("HUD/PlayerUI/Controls"));
  s.e.stepSeconds(1.0);
  EXPECT_EQ(s.e.findObjectsOfType<NavMeshAgent>().size(),
            static_cast<size_t>(LevelDirector::kOrdinaryPoints));
  EXPECT_EQ(s.unexpectedLines(), std::vector<std::string>{});
}

TEST(MapHudTest, PauseAndResumeButtonsFreezeAndRestartTheLevel) {
  MapScene s("Train Map", 5);
  ASSERT_TRUE(s.loaded) << s.error;
  s.e.stepSeconds(0.5);
  s.click("HUD/PlayerUI/Controls/Pause");
  EXPECT_TRUE(s.active("HUD/Pause"));
  EXPECT_EQ(s.e.time().timeScale, 0.0f);
  EXPECT_EQ(s.e.find("HUD/Pause/Mission")->getComponent<Text>()->text, "6");
  s.click("HUD/Pause/Resume");
  EXPECT_FALSE(s.active("HUD/Pause"));
  EXPECT_EQ(s.e.time().timeScale, 1.0f);
  EXPECT_EQ(s.unexpectedLines(), std::vector<std::string>{});
}

// A hit shows as an arc around the screen's centre on the side it came from: up for ahead,
// right for the player's right, whichever way the player faces on the map.
TEST(MapHudTest, TheDamageIndicatorPointsWhereTheHitCameFrom) {
  MapScene s("Hospital Map", 4);
  ASSERT_TRUE(s.loaded) << s.error;
  s.e.stepSeconds(0.5);
  Transform& me = PlayerVitals::instance->transform();
  struct Case {
    const char* name;
    float right, ahead;  // metres from the player, in the player's own frame
    Vec2 onScreen;       // unit direction from the screen's centre, y up
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{"Ahead", 0, 6, {0, 1}},      {"Right", 6, 0, {1, 0}},
                        {"Behind", 0, -6, {0, -1}},   {"Left", -6, 0, {-1, 0}},
                        {"AheadRight", 4, 4, {d, d}}, {"BehindLeft", -4, -4, {-d, -d}}};
  std::vector<GameObject*> attackers;
  for (const Case& c : cases) {
    GameObject& a = s.e.createObject(c.name);
    a.transform().setPosition(me.position() + me.right() * c.right + me.forward() * c.ahead +
                              Vec3{0, 0.5f, 0});
    DISystem::CreateIndicator(a);
    attackers.push_back(&a);
  }
  // What the player sees: the one ahead and to the right is on the right half of the view.
  ASSERT_NE(Camera::main(s.e), nullptr);
  EXPECT_GT(Camera::main(s.e)->WorldToViewportPoint(attackers[4]->transform().position()).x, 0.5f);
  s.e.stepFrames(2);

  const DISystem* system = s.e.findObjectOfType<DISystem>();
  ASSERT_NE(system, nullptr);
  UiLayout ui;
  ui.build(s.e, CanvasScaler::forWindow(1920, 1080));
  const Vec2 centre{ui.scaler().canvasWidth / 2, ui.scaler().canvasHeight / 2};
  for (std::size_t k = 0; k < attackers.size(); ++k) {
    const Case& c = cases[k];
    const DamageIndicator* indicator = nullptr;
    for (const DISystem::Entry& entry : system->Indicators)
      if (entry.attacker.get() == attackers[k]) indicator = entry.indicator.get();
    ASSERT_NE(indicator, nullptr) << c.name;
    Vec2 sum{0, 0};
    int pieces = 0;
    for (const UiNode& n : ui.nodes())
      if (n.object->parent() == &indicator->gameObject()) {
        sum = sum + Vec2{n.canvasRect.x + n.canvasRect.w / 2 - centre.x,
                         n.canvasRect.y + n.canvasRect.h / 2 - centre.y};
        ++pieces;
      }
    ASSERT_GT(pieces, 0) << c.name;
    const Vec2 mean{sum.x / static_cast<float>(pieces), sum.y / static_cast<float>(pieces)};
    const float len = std::sqrt(mean.x * mean.x + mean.y * mean.y);
    EXPECT_NEAR(len, 300.0f, 15.0f) << c.name << ": around the centre";
    ASSERT_GT(len, 0) << c.name;
    EXPECT_NEAR(mean.x / len, c.onScreen.x, 0.03f) << c.name;
    EXPECT_NEAR(mean.y / len, c.onScreen.y, 0.03f) << c.name;
  }
}

}  // namespace
}  // namespace ql::test

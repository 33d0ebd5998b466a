#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace ql {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Small worlds built in code. Every body's user value names it in the assertions.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  PhysicsWorldTest() {
    world.setMessageHandler([this](std::string_view m) { messages.emplace_back(m); });
  }

  BodyHandle box(uint64_t user, Vec3 pos, Vec3 half, BodyKind kind = BodyKind::Static, int layer = 0) {
    return add(user, kind, PhysicsShape::box(half), pos, layer);
  }
  BodyHandle capsule(uint64_t user, Vec3 pos, BodyKind kind = BodyKind::Kinematic, int layer = 0) {
    return add(user, kind, PhysicsShape::capsule(0.4f, 1.8f), pos, layer);
  }
  BodyHandle add(uint64_t user, BodyKind kind, PhysicsShape shape, Vec3 pos, int layer = 0) {
    BodyDesc d;
    d.kind = kind;
    d.shape = std::move(shape);
    d.position = pos;
    d.layer = layer;
    d.userValue = user;
    BodyHandle h = world.createBody(d);
    EXPECT_FALSE(h.isNull()) << "body " << user;
    return h;
  }
  // A 100 m square floor as two triangles, top at y = 0.
  BodyHandle floorMesh(uint64_t user) {
    return add(
        user, BodyKind::Static,
        PhysicsShape::mesh({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2}), {});
  }

  std::vector<uint64_t> usersOf(const std::vector<PhysicsHit>& hits) {
    std::vector<uint64_t> users;
    for (const PhysicsHit& h : hits) users.push_back(h.userValue);
    return users;
  }

  PhysicsWorld world;
  std::vector<std::string> messages;
};

constexpr uint64_t kWall = 1, kZombie = 2, kTrigger = 3, kFar = 4, kPlayer = 5;

TEST_F(PhysicsWorldTest, WallBeforeZombieStopsTheNearestRayAndLeadsTheAllHitsList) {
  capsule(kZombie, {0, 1, 10});  // created first, so it is not first by accident
  box(kWall, {0, 1, 5}, {2, 2, 0.1f});
  world.step(1 / 60.0f);

  auto nearest = world.rayCast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->userValue, kWall);
  EXPECT_NEAR(nearest->distance, 4.9f, 1e-3f);
  EXPECT_NEAR(nearest->point.z, 4.9f, 1e-3f);
  EXPECT_NEAR(nearest->normal.z, -1.0f, 1e-3f);

  auto all = world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100);
  EXPECT_THAT(usersOf(all), ElementsAre(kWall, kZombie));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(all[1].distance, 9.6f, 1e-3f);  // the capsule's surface, radius 0.4

  // The ray stops short of the wall: nothing.
  EXPECT_FALSE(world.rayCast({0, 1, 0}, {0, 0, 1}, 4.8f));
  EXPECT_THAT(usersOf(world.rayCastAll({0, 1, 0}, {0, 0, 1}, 4.8f)), ElementsAre());
}

TEST_F(PhysicsWorldTest, RaysMeetTurnedBoxesSpheresAndCapsulesAtTheirSurfaces) {
  struct Case {
    const char* name;
    PhysicsShape shape;
    Quat rotation;
    Vec3 origin, direction;
    bool hits;
    float distance;
    Vec3 normal;
    float reach = 100;
  };
  const float r2 = std::sqrt(2.0f);
  const std::vector<Case> cases = {
      // A 2 m cube turned 45 degrees about y: its edge points at the ray.
      {"turned box, edge on",
       PhysicsShape::box({1, 1, 1}),
       Quat::euler(0, 45, 0),
       {0, 0, -5},
       {0, 0, 1},
       true,
       5 - r2,
       {}},  // either face's normal
      {"turned box, face on",
       PhysicsShape::box({1, 1, 1}),
       Quat::euler(0, 45, 0),
       {-5, 0, -5},
       {1, 0, 1},
       true,
       5 * r2 - 1,
       {-1 / r2, 0, -1 / r2}},
      {"box, passing above",
       PhysicsShape::box({1, 1, 1}),
       Quat::identity(),
       {0, 1.01f, -5},
       {0, 0, 1},
       false,
       0,
       {}},
      {"box, starting inside",
       PhysicsShape::box({1, 1, 1}),
       Quat::identity(),
       {0, 0, 0.5f},
       {0, 0, 1},
       false,
       0,
       {}},
      {"box, ray too short",
       PhysicsShape::box({1, 1, 1}),
       Quat::identity(),
       {0, 0, -5},
       {0, 0, 1},
       false,
       0,
       {},
       3.9f},
      {"sphere, off centre",
       PhysicsShape::sphere(1),
       Quat::identity(),
       {0.6f, 0, -5},
       {0, 0, 1},
       true,
       4.2f,
       {0.6f, 0, -0.8f}},
      {"sphere, starting inside",
       PhysicsShape::sphere(1),
       Quat::identity(),
       {0, 0.5f, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      // Capsule radius 0.5, 2 m tall: side, end cap from above and below, lying down, missed.
      {"capsule, side",
       PhysicsShape::capsule(0.5f, 2),
       Quat::identity(),
       {-5, 0.3f, 0},
       {1, 0, 0},
       true,
       4.5f,
       {-1, 0, 0}},
      {"capsule, from above",
       PhysicsShape::capsule(0.5f, 2),
       Quat::identity(),
       {0, 5, 0},
       {0, -1, 0},
       true,
       4,
       {0, 1, 0}},
      {"capsule, from below off axis",
       PhysicsShape::capsule(0.5f, 2),
       Quat::identity(),
       {0.3f, -5, 0},
       {0, 1, 0},
       true,
       4.5f - 0.4f,
       {0.6f, -0.8f, 0}},
      {"capsule, lying down",
       PhysicsShape::capsule(0.5f, 2),
       Quat::euler(0, 0, 90),
       {5, 0, 0},
       {-1, 0, 0},
       true,
       4,
       {1, 0, 0}},
      {"capsule, missing beside it",
       PhysicsShape::capsule(0.5f, 2),
       Quat::identity(),
       {-5, 0, 0.51f},
       {1, 0, 0},
       false,
       0,
       {}},
      {"capsule, starting inside",
       PhysicsShape::capsule(0.5f, 2),
       Quat::identity(),
       {0, 0.8f, 0},
       {1, 0, 0},
       false,
       0,
       {}},
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    BodyDesc d;
    d.kind = BodyKind::Kinematic;
    d.shape = c.shape;
    d.rotation = c.rotation;
    d.userValue = kZombie;
    w.createBody(d);
    w.step(1 / 60.0f);
    auto hit = w.rayCast(c.origin, c.direction.normalized(), c.reach);
    auto all = w.rayCastAll(c.origin, c.direction.normalized(), c.reach);
    ASSERT_EQ(bool(hit), c.hits) << c.name;
    ASSERT_EQ(all.size(), c.hits ? 1u : 0u) << c.name;
    if (!c.hits) continue;
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name;
    EXPECT_NEAR(all[0].distance, c.distance, 2e-3f) << c.name;
    EXPECT_NEAR(distance(hit->point, c.origin + c.direction.normalized() * c.distance), 0, 2e-3f) << c.name;
    if (c.normal.sqrLength() > 0) {
      EXPECT_NEAR(distance(hit->normal, c.normal), 0, 2e-3f) << c.name;
    }
  }
}

// Bodies along +z at the given distances, created in the listed order; the all-hits list must
// come back nearest first whatever order the bodies were made or stored in.
struct Layout {
  const char* name;
  std::vector<float> distances;  // body i is created i-th, user value i + 1
};

TEST_F(PhysicsWorldTest, AllHitsComeBackNearestFirstForEveryLayout) {
  const std::vector<Layout> layouts = {
      {"far to near", {40, 30, 20, 10, 5}},
      {"interleaved", {12, 3, 25, 7, 18, 1.5f}},
      {"near pair", {8, 8.5f, 2, 30}},
      {"single", {6}},
  };
  for (const Layout& layout : layouts) {
    PhysicsWorld w;
    std::vector<std::pair<float, uint64_t>> expected;
    for (size_t i = 0; i < layout.distances.size(); ++i) {
      BodyDesc d;
      // Alternate shapes so the narrowphase paths differ too.
      d.shape = i % 2 ? PhysicsShape::capsule(0.3f, 1.8f) : PhysicsShape::box({1, 1, 0.2f});
      d.kind = i % 2 ? BodyKind::Kinematic : BodyKind::Static;
      d.position = {0.05f * float(i), 1, layout.distances[i]};
      d.userValue = i + 1;
      w.createBody(d);
      expected.emplace_back(layout.distances[i], i + 1);
    }
    w.step(1 / 60.0f);
    std::sort(expected.begin(), expected.end());
    std::vector<uint64_t> order;
    for (auto& e : expected) order.push_back(e.second);

    auto hits = w.rayCastAll({0, 1, 0}, {0, 0, 1}, 100);
    EXPECT_THAT(usersOf(hits), ElementsAreArray(order)) << layout.name;
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance) << layout.name;
  }
}

// Passes over the bodies whose user values it holds: a caster's own parts.
struct PassOver final : RayPassOver {
  std::vector<uint64_t> users;
  bool passesOver(uint64_t user) const override {
    return std::find(users.begin(), users.end(), user) != users.end();
  }
};

// Thin slabs across a ray along +z from (0, 1, 0), 10 m long; the player stands at its end.
TEST_F(PhysicsWorldTest, NearestRayLooksPastTheCastersOwnPartsOnly) {
  constexpr uint64_t kOwnArm = 10, kOwnHand = 11, kOtherArm = 20;
  struct Layout {
    const char* name;
    std::vector<std::pair<uint64_t, float>> slabs;  // user, distance along the ray
    uint64_t expected;                              // 0: nothing is hit
    float distance;
  };
  const std::vector<Layout> layouts = {
      {"own arm in front", {{kOwnArm, 0.5f}}, kPlayer, 9.6f},
      {"another body's arm in front", {{kOtherArm, 0.5f}}, kOtherArm, 0.4f},
      {"own arm, a wall beyond", {{kOwnArm, 0.5f}, {kWall, 3}}, kWall, 2.9f},
      {"own arm and hand, then another's arm",
       {{kOwnHand, 1}, {kOwnArm, 0.5f}, {kOtherArm, 2}},
       kOtherArm,
       1.9f},
      {"another's arm nearer than own", {{kOwnArm, 2}, {kOtherArm, 1}}, kOtherArm, 0.9f},
      {"only own parts, nothing beyond", {{kOwnArm, 0.5f}, {kOwnHand, 1}}, 0, 0},
  };
  PassOver own;
  own.users = {kOwnArm, kOwnHand};
  for (const Layout& layout : layouts) {
    PhysicsWorld w;
    for (const auto& [user, z] : layout.slabs) {
      BodyDesc d;
      d.kind = user == kWall ? BodyKind::Static : BodyKind::Kinematic;
      d.shape = PhysicsShape::box({0.5f, 0.5f, 0.1f});
      d.position = {0, 1, z};
      d.userValue = user;
      w.createBody(d);
    }
    if (layout.expected != 0) {  // the player, unless nothing is to be hit
      BodyDesc p;
      p.kind = BodyKind::Kinematic;
      p.shape = PhysicsShape::capsule(0.4f, 1.8f);
      p.position = {0, 1, 10};
      p.userValue = kPlayer;
      w.createBody(p);
    }
    w.step(1 / 60.0f);
    auto hit = w.rayCastNearest({0, 1, 0}, {0, 0, 1}, 10, {}, own);
    if (layout.expected == 0) {
      EXPECT_FALSE(hit) << layout.name;
      continue;
    }
    ASSERT_TRUE(hit) << layout.name;
    EXPECT_EQ(hit->userValue, layout.expected) << layout.name;
    EXPECT_NEAR(hit->distance, layout.distance, 1e-4f) << layout.name;
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f) << layout.name;
  }
}

// In a crowd, the nearest ray past a body's own parts is the first hit of every-hit ray that is not
// one of them, whichever bodies and shapes lie along it.
TEST_F(PhysicsWorldTest, NearestRayInACrowdIsTheFirstHitNotPassedOver) {
  std::uint32_t seed = 7;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 300; ++i) {
    BodyDesc d;
    d.kind = i % 5 == 0 ? BodyKind::Static : BodyKind::Kinematic;
    d.shape = i % 3 == 0
                  ? PhysicsShape::capsule(0.3f, 1.8f)
                  : (i % 3 == 1 ? PhysicsShape::sphere(0.2f) : PhysicsShape::box({0.25f, 0.3f, 0.14f}));
    d.position = {next(-6, 6), next(0.5f, 1.8f), next(-6, 6)};
    d.rotation = Quat::euler(0, next(0, 180), 0);
    d.userValue = uint64_t(100 + i);
    world.createBody(d);
  }
  world.step(1 / 60.0f);
  PassOver own;
  int compared = 0;
  for (int r = 0; r < 200; ++r) {
    const Vec3 from{next(-6, 6), next(0.8f, 1.7f), next(-6, 6)};
    const Vec3 to{next(-6, 6), next(0.8f, 1.7f), next(-6, 6)};
    const float length = (to - from).length();
    const auto all = world.rayCastAll(from, to - from, length);
    own.users.clear();
    for (size_t k = 0; k < all.size() && k < 2; ++k) own.users.push_back(all[k].userValue);  // its own parts
    const PhysicsHit* expected = nullptr;
    for (const PhysicsHit& h : all)
      if (!own.passesOver(h.userValue)) {
        expected = &h;
        break;
      }
    const auto hit = world.rayCastNearest(from, to - from, length, {}, own);
    ASSERT_EQ(hit.has_value(), expected != nullptr) << "ray " << r;
    if (!hit) continue;
    ++compared;
    EXPECT_EQ(hit->userValue, expected->userValue) << "ray " << r;
    EXPECT_NEAR(hit->distance, expected->distance, 1e-4f) << "ray " << r;
  }
  EXPECT_GT(compared, 100);
}

TEST_F(PhysicsWorldTest, ClosedMeshIsReportedOnceAtItsNearFace) {
  // A 2 m cube as a triangle mesh: the ray crosses two of its faces.
  std::vector<Vec3> v = {{-1, 0, 4}, {1, 0, 4}, {1, 2, 4}, {-1, 2, 4},
                         {-1, 0, 6}, {1, 0, 6}, {1, 2, 6}, {-1, 2, 6}};
  std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                               3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
  add(kWall, BodyKind::Static, PhysicsShape::mesh(v, idx), {});
  capsule(kZombie, {0, 1, 9});
  world.step(1 / 60.0f);
  auto hits = world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100);
  EXPECT_THAT(usersOf(hits), ElementsAre(kWall, kZombie));
  ASSERT_FALSE(hits.empty());
  EXPECT_NEAR(hits[0].distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, LayerMaskChoosesWhatTheRaySees) {
  box(kWall, {0, 1, 5}, {2, 2, 0.1f}, BodyKind::Static, 0);
  capsule(kZombie, {0, 1, 10}, BodyKind::Kinematic, 10);
  box(kFar, {0, 1, 20}, {2, 2, 0.1f}, BodyKind::Static, 31);
  world.step(1 / 60.0f);

  struct Case {
    uint32_t mask;
    std::vector<uint64_t> all;
  };
  const std::vector<Case> cases = {
      {0xffffffffu, {kWall, kZombie, kFar}},
      {1u << 10, {kZombie}},
      {(1u << 10) | (1u << 31), {kZombie, kFar}},
      {1u << 0 | 1u << 11 | 1u << 13 | 1u << 20, {kWall}},
      {0, {}},
  };
  for (const Case& c : cases) {
    QueryFilter f;
    f.layerMask = c.mask;
    EXPECT_THAT(usersOf(world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100, f)), ElementsAreArray(c.all))
        << std::hex << c.mask;
    auto nearest = world.rayCast({0, 1, 0}, {0, 0, 1}, 100, f);
    EXPECT_EQ(nearest ? nearest->userValue : 0, c.all.empty() ? 0 : c.all.front()) << std::hex << c.mask;
  }
}

TEST_F(PhysicsWorldTest, HitCarriesLayerTagAndHandle) {
  BodyDesc d;
  d.kind = BodyKind::Kinematic;
  d.shape = PhysicsShape::sphere(0.5f, {0, 0.5f, 0});  // offset: centre half a metre up
  d.position = {0, 0.5f, 6};
  d.layer = 13;
  d.tag = 77;
  d.userValue = kZombie;
  BodyHandle h = world.createBody(d);
  world.step(1 / 60.0f);
  auto hit = world.rayCast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, h);
  EXPECT_EQ(hit->layer, 13);
  EXPECT_EQ(hit->tag, 77);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, TriggersAreSkippedUnlessTheQueryAsksForThem) {
  box(kTrigger, {0, 1, 3}, {2, 2, 1}, BodyKind::Trigger);
  box(kWall, {0, 1, 8}, {2, 2, 0.1f});
  world.step(1 / 60.0f);
  QueryFilter with;
  with.includeTriggers = true;
  EXPECT_EQ(world.rayCast({0, 1, 0}, {0, 0, 1}, 100)->userValue, kWall);
  EXPECT_EQ(world.rayCast({0, 1, 0}, {0, 0, 1}, 100, with)->userValue, kTrigger);
  EXPECT_THAT(usersOf(world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100, with)), ElementsAre(kTrigger, kWall));
  EXPECT_EQ(world.sphereCast({0, 1, 0}, 0.2f, {0, 0, 1}, 100)->userValue, kWall);
  EXPECT_EQ(world.sphereCast({0, 1, 0}, 0.2f, {0, 0, 1}, 100, with)->userValue, kTrigger);
}

TEST_F(PhysicsWorldTest, QueryCanSkipOneBodyAndDisabledBodiesAreInvisible) {
  BodyHandle wall = box(kWall, {0, 1, 5}, {2, 2, 0.1f});
  BodyHandle zombie = capsule(kZombie, {0, 1, 10});
  world.step(1 / 60.0f);
  QueryFilter skipWall;
  skipWall.ignoreBody = wall;
  EXPECT_THAT(usersOf(world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100, skipWall)), ElementsAre(kZombie));

  world.setEnabled(zombie, false);
  EXPECT_FALSE(world.rayCast({0, 1, 0}, {0, 0, 1}, 100, skipWall));
  world.setEnabled(zombie, true);
  EXPECT_EQ(world.rayCast({0, 1, 0}, {0, 0, 1}, 100, skipWall)->userValue, kZombie);
}

TEST_F(PhysicsWorldTest, LineCastStopsAtItsEndPoint) {
  box(kWall, {0, 1, 5}, {2, 2, 0.1f});
  world.step(1 / 60.0f);
  EXPECT_FALSE(world.lineCast({0, 1, 0}, {0, 1, 4.8f}));
  auto hit = world.lineCast({0, 1, 0}, {0, 1, 5.0f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
  // From the far side the other face is met first.
  EXPECT_NEAR(world.lineCast({0, 1, 9}, {0, 1, 0})->point.z, 5.1f, 1e-3f);
}

TEST_F(PhysicsWorldTest, SphereCastDistanceIsTheCentreTravel) {
  box(kWall, {0, 1, 5}, {2, 2, 0.5f});  // near face at z = 4.5
  capsule(kPlayer, {0, 1, -0.2f});      // the caster stands in its own start
  world.step(1 / 60.0f);
  auto hit = world.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->userValue, kWall);
  EXPECT_NEAR(hit->distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit->point.z, 4.5f, 0.01f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
  // Too short by a little: no hit.
  EXPECT_FALSE(world.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, 3.9f));
  EXPECT_THAT(usersOf(world.sphereCastAll({0, 1, 0}, 0.5f, {0, 0, 1}, 100)), ElementsAre(kWall));
  // Likewise a ray from inside the caster's capsule (an eye in its own head).
  EXPECT_THAT(usersOf(world.rayCastAll({0, 1, 0}, {0, 0, 1}, 100)), ElementsAre(kWall));
}

TEST_F(PhysicsWorldTest, SphereCastMeetsWhatTheThinRayPassesBy) {
  box(kFar, {0, 1, 20}, {3, 2, 0.1f});
  BodyDesc pole;
  pole.shape = PhysicsShape::box({0.05f, 2, 0.05f});
  pole.position = {0.4f, 1, 6};
  pole.userValue = kWall;
  world.createBody(pole);
  capsule(kZombie, {-0.7f, 1, 12});
  world.step(1 / 60.0f);
  EXPECT_EQ(world.rayCast({0, 1, 0}, {0, 0, 1}, 100)->userValue, kFar);
  EXPECT_THAT(usersOf(world.sphereCastAll({0, 1, 0}, 0.5f, {0, 0, 1}, 100)),
              ElementsAre(kWall, kZombie, kFar));
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsItsTransformFromTheNextStep) {
  BodyHandle zombie = capsule(kZombie, {10, 1, 0});
  world.step(1 / 60.0f);
  EXPECT_FALSE(world.rayCast({0, 1, -5}, {0, 0, 1}, 100));

  world.setTransform(zombie, {0, 1, 5}, Quat::identity());
  EXPECT_EQ(world.position(zombie), Vec3(0, 1, 5));
  // Queries see one consistent world per step, not half-pushed transforms.
  EXPECT_FALSE(world.rayCast({0, 1, -5}, {0, 0, 1}, 100));
  world.step(1 / 60.0f);
  auto hit = world.rayCast({0, 1, -5}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.6f, 1e-3f);

  // A ragdoll part lying on its side: the rotation moves the capsule's long axis.
  world.setTransform(zombie, {0, 1, 5}, Quat::angleAxis(90, Vec3::right()));
  world.syncTransforms();
  EXPECT_NEAR(world.rayCast({0, 1, -5}, {0, 0, 1}, 100)->distance, 9.1f, 1e-3f);
}

TEST_F(PhysicsWorldTest, BroadphaseNeverPairsStaticWithKinematicOrKinematicWithKinematic) {
  floorMesh(kWall);
  box(kFar, {0, 1, 0}, {5, 1, 0.2f});  // a wall standing on the floor
  // Two capsules standing on the floor, touching each other and the wall.
  capsule(kZombie, {0, 0.9f, 0.5f});
  capsule(kZombie, {0.5f, 0.9f, 0.5f});
  world.step(1 / 60.0f);
  EXPECT_EQ(world.lastStepStats().broadphasePairs, 0);
  EXPECT_EQ(world.lastStepStats().narrowphasePairs, 0);

  // What the filter saves: Bullet's own rules would pair every capsule with the floor and wall.
  PhysicsWorld unfiltered(PhysicsSettings{.filterPairs = false});
  for (auto [user, kind, shape, pos] : std::vector<std::tuple<uint64_t, BodyKind, PhysicsShape, Vec3>>{
           {kFar, BodyKind::Static, PhysicsShape::box({5, 1, 0.2f}), {0, 1, 0}},
           {kZombie, BodyKind::Kinematic, PhysicsShape::capsule(0.4f, 1.8f), {0, 0.9f, 0.5f}},
       }) {
    BodyDesc d;
    d.kind = kind;
    d.shape = shape;
    d.position = pos;
    d.userValue = user;
    unfiltered.createBody(d);
  }
  unfiltered.step(1 / 60.0f);
  EXPECT_EQ(unfiltered.lastStepStats().broadphasePairs, 1);
}

class TriggerTest : public PhysicsWorldTest {
 protected:
  // Phases of the events of one step, for one trigger/body pair.
  std::vector<TriggerPhase> phasesFor(BodyHandle trigger, BodyHandle other) {
    std::vector<TriggerPhase> phases;
    for (const TriggerEvent& e : world.triggerEvents())
      if (e.trigger == trigger && e.other == other) phases.push_back(e.phase);
    return phases;
  }
};

TEST_F(TriggerTest, BodyWalkingThroughAZoneEntersStaysAndExitsOnce) {
  // A zone 2 m deep from z = 4 to 6; the zombie's capsule has radius 0.4.
  BodyHandle zone = box(kTrigger, {0, 1, 5}, {2, 2, 1}, BodyKind::Trigger);
  BodyHandle zombie = capsule(kZombie, {0, 1, 0});
  floorMesh(kWall);  // static geometry never makes trigger events

  struct Frame {
    float z;
    std::vector<TriggerPhase> expected;
  };
  const std::vector<Frame> frames = {
      {0.0f, {}},
      {3.5f, {}},                     // surface at 3.9: not yet
      {3.7f, {TriggerPhase::Enter}},  // surface at 4.1: inside
      {5.0f, {TriggerPhase::Stay}},
      {6.3f, {TriggerPhase::Stay}},  // back surface at 5.9: still inside
      {6.5f, {TriggerPhase::Exit}},
      {9.0f, {}},
      {5.0f, {TriggerPhase::Enter}},  // and back in again
  };
  for (const Frame& f : frames) {
    world.setTransform(zombie, {0, 1, f.z}, Quat::identity());
    world.step(1 / 60.0f);
    EXPECT_THAT(phasesFor(zone, zombie), ElementsAreArray(f.expected)) << "z = " << f.z;
  }
  ASSERT_FALSE(world.triggerEvents().empty());
  EXPECT_EQ(world.triggerEvents()[0].triggerUser, kTrigger);
  EXPECT_EQ(world.triggerEvents()[0].otherUser, kZombie);
}

TEST_F(TriggerTest, EventsComeInBodyOrderWithExitsForDisabledAndDestroyedBodies) {
  BodyHandle zoneA = box(kTrigger, {0, 1, 0}, {3, 2, 3}, BodyKind::Trigger);
  BodyHandle zoneB = box(kTrigger + 10, {0, 1, 0}, {3, 2, 3}, BodyKind::Trigger);
  BodyHandle z1 = capsule(kZombie, {0, 1, 0});
  BodyHandle z2 = capsule(kPlayer, {1, 1, 0});
  world.step(1 / 60.0f);
  std::vector<std::pair<BodyHandle, BodyHandle>> order;
  for (const TriggerEvent& e : world.triggerEvents()) order.emplace_back(e.trigger, e.other);
  using P = std::pair<BodyHandle, BodyHandle>;
  EXPECT_THAT(order, ElementsAre(P{zoneA, z1}, P{zoneA, z2}, P{zoneB, z1}, P{zoneB, z2}));

  world.setEnabled(z1, false);
  world.destroyBody(z2);
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zoneA, z1), ElementsAre(TriggerPhase::Exit));
  EXPECT_THAT(phasesFor(zoneB, z2), ElementsAre(TriggerPhase::Exit));
  EXPECT_EQ(world.triggerEvents().size(), 4u);
  world.step(1 / 60.0f);
  EXPECT_TRUE(world.triggerEvents().empty());

  // A disabled trigger is out as well.
  world.setEnabled(z1, true);
  world.setEnabled(zoneB, false);
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zoneA, z1), ElementsAre(TriggerPhase::Enter));
  EXPECT_THAT(phasesFor(zoneB, z1), ElementsAre());
}

TEST_F(TriggerTest, IgnoredPairMakesNoEventsUntilTheIgnoreIsLifted) {
  BodyHandle zone = box(kTrigger, {0, 1, 0}, {3, 2, 3}, BodyKind::Trigger);
  BodyHandle zombie = capsule(kZombie, {0, 1, 0});
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zone, zombie), ElementsAre(TriggerPhase::Enter));

  world.ignoreCollision(zone, zombie);
  EXPECT_TRUE(world.isIgnoringCollision(zombie, zone));
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zone, zombie), ElementsAre(TriggerPhase::Exit));
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zone, zombie), ElementsAre());

  // Lifted while both stand still and overlap: the pair is found again.
  world.ignoreCollision(zone, zombie, false);
  world.step(1 / 60.0f);
  EXPECT_THAT(phasesFor(zone, zombie), ElementsAre(TriggerPhase::Enter));
}

// A body that rests long enough to settle, in a crowd of others, still meets the triggers it moves
// into, one made after it settled among them, and none that is gone.
TEST_F(TriggerTest, SettledBodyInACrowdMeetsTriggersItMovesInto) {
  BodyHandle zoneA = box(kTrigger, {10, 1, 0}, {1, 2, 1}, BodyKind::Trigger);
  BodyHandle zoneB = box(kTrigger + 10, {20, 1, 0}, {1, 2, 1}, BodyKind::Trigger);
  std::vector<BodyHandle> crowd;
  for (int i = 0; i < 40; ++i)
    crowd.push_back(capsule(100 + i, {0.3f * float(i % 8), 1, 0.3f * float(i / 8)}));
  BodyHandle zombie = capsule(kZombie, {0, 1, -3});
  for (int i = 0; i < 5; ++i) world.step(1 / 60.0f);  // everyone settles
  BodyHandle zoneC = box(kFar, {30, 1, 0}, {1, 2, 1}, BodyKind::Trigger);
  world.destroyBody(zoneB);

  struct Frame {
    float x;
    std::vector<TriggerPhase> a, c;
  };
  const std::vector<Frame> frames = {
      {0.0f, {}, {}},
      {10.0f, {TriggerPhase::Enter}, {}},
      {10.1f, {TriggerPhase::Stay}, {}},  // within its padded bounds: no refit, still inside
      {20.0f, {TriggerPhase::Exit}, {}},  // where zoneB was
      {30.0f, {}, {TriggerPhase::Enter}},
      {31.3f, {}, {TriggerPhase::Stay}},
      {31.5f, {}, {TriggerPhase::Exit}},
  };
  for (const Frame& f : frames) {
    world.setTransform(zombie, {f.x, 1, -0.5f}, Quat::identity());
    for (size_t i = 0; i < crowd.size(); i += 3)  // part of the crowd jostles every frame
      world.setTransform(crowd[i], world.position(crowd[i]) + Vec3{0.4f, 0, 0}, Quat::identity());
    world.step(1 / 60.0f);
    EXPECT_THAT(phasesFor(zoneA, zombie), ElementsAreArray(f.a)) << "x = " << f.x;
    EXPECT_THAT(phasesFor(zoneC, zombie), ElementsAreArray(f.c)) << "x = " << f.x;
    for (const TriggerEvent& e : world.triggerEvents()) EXPECT_NE(e.other.index, crowd[0].index);
  }
}

class CapsuleMoveTest : public PhysicsWorldTest {
 protected:
  CapsuleMoveTest() {
    floorMesh(kWall);
    // Player capsule: radius 0.4, height 1.8, centre 0.9 above its feet.
    player = capsule(kPlayer, {0, 0.91f, 0}, BodyKind::Kinematic, 20);
  }
  CapsuleMoveResult move(Vec3 from, Vec3 delta, CapsuleMoveSettings s = {}) {
    return world.moveCapsule(from, 0.4f, 1.8f, delta, ~(1u << 20), player, s);
  }
  BodyHandle player;
};

TEST_F(CapsuleMoveTest, StandsOnTheFloorGroundedAndFallsWhenThereIsNone) {
  world.step(1 / 60.0f);
  auto still = move({0, 0.91f, 0}, {0, -0.1f, 0});
  EXPECT_TRUE(still.grounded);
  EXPECT_TRUE(still.flags & CollidedBelow);
  EXPECT_NEAR(still.position.y, 0.91f, 0.005f);

  // Asking for no fall at all still finds the floor a skin below.
  EXPECT_TRUE(move(still.position, {}).grounded);

  auto walking = move(still.position, {0.5f, -0.1f, 0.2f});
  EXPECT_TRUE(walking.grounded);
  EXPECT_NEAR(walking.position.x, 0.5f, 1e-3f);
  EXPECT_NEAR(walking.position.z, 0.2f, 1e-3f);
  EXPECT_NEAR(walking.position.y, 0.91f, 0.005f);

  auto falling = move({60, 5, 0}, {0, -0.5f, 0});
  EXPECT_FALSE(falling.grounded);
  EXPECT_EQ(falling.flags, CollisionNone);
  EXPECT_NEAR(falling.position.y, 4.5f, 1e-4f);
}

TEST_F(CapsuleMoveTest, SlidesAlongAWallInsteadOfStopping) {
  box(kFar, {2, 1.5f, 0}, {0.1f, 1.5f, 10});  // wall face at x = 1.9
  world.step(1 / 60.0f);
  Vec3 p{1.0f, 0.91f, 0};
  auto r = move(p, {1.0f, -0.05f, 1.0f});  // diagonally into the wall
  EXPECT_TRUE(r.flags & CollidedSides);
  EXPECT_TRUE(r.grounded);
  EXPECT_LE(r.position.x, 1.9f - 0.4f + 1e-4f);
  EXPECT_GT(r.position.x, 1.45f);
  EXPECT_GT(r.position.z, 0.9f);  // kept nearly all of the motion along the wall
  EXPECT_LE(r.position.z, 1.0f + 1e-4f);

  // Straight into the wall: no progress, and no sliding backwards either.
  auto blocked = move(r.position, {1.0f, -0.05f, 0});
  EXPECT_NEAR(blocked.position.x, r.position.x, 0.02f);
  EXPECT_NEAR(blocked.position.z, r.position.z, 1e-3f);
}

TEST_F(CapsuleMoveTest, StepsOntoLowLedgesButNotHighOnes) {
  // Ledges from x = 2 on, one per lane along z; the default step offset is 0.3 m.
  struct Lane {
    float ledge;
    float perFrame;  // walking speed / 60; slow walkers reach the edge in small moves
    bool climbs;
  };
  const std::vector<Lane> lanes = {
      {0.2f, 0.2f, true},    {0.2f, 0.05f, true}, {0.29f, 0.08f, true},
      {0.35f, 0.08f, false}, {0.5f, 0.2f, false}, {0.5f, 0.03f, false},
  };
  for (size_t i = 0; i < lanes.size(); ++i) {
    float z = 3.0f * float(i);
    box(100 + i, {3, lanes[i].ledge / 2, z}, {1, lanes[i].ledge / 2, 1});
  }
  world.step(1 / 60.0f);
  for (size_t i = 0; i < lanes.size(); ++i) {
    const Lane& lane = lanes[i];
    Vec3 p{1.2f, 0.91f, 3.0f * float(i)};
    CapsuleMoveResult r;
    for (int frame = 0; frame * lane.perFrame < 1.6f; ++frame) {
      r = move(p, {lane.perFrame, -0.05f, 0});
      p = r.position;
    }
    EXPECT_TRUE(r.grounded) << "ledge " << lane.ledge << " at " << lane.perFrame;
    if (lane.climbs) {
      EXPECT_GT(p.x, 2.5f) << "ledge " << lane.ledge << " at " << lane.perFrame;
      EXPECT_NEAR(p.y, 0.91f + lane.ledge, 0.02f) << "ledge " << lane.ledge;
    } else {
      EXPECT_LT(p.x, 1.61f) << "ledge " << lane.ledge << " at " << lane.perFrame;
      EXPECT_NEAR(p.y, 0.91f, 0.02f) << "ledge " << lane.ledge << " at " << lane.perFrame;
    }
  }
}

TEST_F(CapsuleMoveTest, CeilingStopsAJumpAndFlagsAbove) {
  box(kFar, {0, 3.0f, 0}, {3, 0.1f, 3});  // underside at 2.9
  world.step(1 / 60.0f);
  auto r = move({0, 0.91f, 0}, {0, 2.0f, 0});
  EXPECT_TRUE(r.flags & CollidedAbove);
  EXPECT_FALSE(r.grounded);
  EXPECT_NEAR(r.position.y, 2.9f - 0.9f, 0.02f);
}

TEST_F(CapsuleMoveTest, PassesThroughBodiesIgnoredWithItsOwnCollider) {
  BodyHandle door = box(kFar, {2, 1.5f, 0}, {0.1f, 1.5f, 3});
  world.step(1 / 60.0f);
  EXPECT_LT(move({1, 0.91f, 0}, {3, -0.05f, 0}).position.x, 1.6f);
  world.ignoreCollision(player, door);
  EXPECT_NEAR(move({1, 0.91f, 0}, {3, -0.05f, 0}).position.x, 4.0f, 1e-3f);
  // Only for that collider: another capsule is still stopped by the door.
  EXPECT_LT(world.moveCapsule({1, 0.91f, 0}, 0.4f, 1.8f, {3, -0.05f, 0}, ~0u, {}).position.x, 1.6f);
}

TEST_F(CapsuleMoveTest, PushesOutOfAKinematicBodyItStartsInside) {
  capsule(kZombie, {0.5f, 0.91f, 0});  // overlaps the player by 0.3
  world.step(1 / 60.0f);
  auto r = move({0, 0.91f, 0}, {0, -0.05f, 0});
  EXPECT_LE(r.position.x, -0.29f);
  EXPECT_TRUE(r.grounded);
}

// A zombie's limb turned across the player: a tall thin box, 0.1 x 0.6 m across, turned 45
// degrees about the vertical. Its world bounds reach well past its faces, so these cases sit where
// the bounds overlap the capsule but the box itself may not.
struct TurnedLimb {
  Vec3 centre;
  Quat turn = Quat::angleAxis(45, Vec3::up());
  Vec3 half{0.05f, 1.0f, 0.3f};
  // Horizontal distance from a capsule's axis at `p` to the box (the box is taller than the capsule).
  float gapTo(Vec3 p) const {
    const Vec3 local = turn.inverse() * Vec3{p.x - centre.x, 0, p.z - centre.z};
    const float dx = std::max(std::fabs(local.x) - half.x, 0.0f),
                dz = std::max(std::fabs(local.z) - half.z, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
  }
};

TEST_F(CapsuleMoveTest, TurnedLimbPushesOnlyWhenItReallyOverlaps) {
  struct Case {
    float x;      // limb centre; the player stands at x = 0
    bool pushed;  // the capsule (radius 0.4) overlaps it
  };
  // Gaps from the player's axis: 0.412 m (1.2 cm clear) and 0.376 m (2.4 cm inside); the
  // limb's bounds reach 0.247 m along x, so both overlap the capsule's bounds.
  const Case cases[] = {{0.62f, false}, {0.58f, true}};
  for (const Case& c : cases) {
    TurnedLimb limb{{c.x, 1.0f, 0}};
    BodyDesc d;
    d.kind = BodyKind::Kinematic;
    d.shape = PhysicsShape::box(limb.half);
    d.position = limb.centre;
    d.rotation = limb.turn;
    d.userValue = kZombie;
    const BodyHandle h = world.createBody(d);
    world.step(1 / 60.0f);
    EXPECT_NEAR(limb.gapTo({0, 0.91f, 0}), c.pushed ? 0.376f : 0.412f, 0.001f);
    const CapsuleMoveResult r = move({0, 0.91f, 0}, {0, -0.05f, 0});
    if (c.pushed) {
      EXPECT_LT(r.position.x, -0.01f) << "limb at " << c.x;
      EXPECT_GE(limb.gapTo(r.position), 0.4f - 3e-3f) << "limb at " << c.x;
    } else {
      EXPECT_FLOAT_EQ(r.position.x, 0.0f) << "limb at " << c.x;
      EXPECT_FLOAT_EQ(r.position.z, 0.0f) << "limb at " << c.x;
    }
    world.destroyBody(h);
  }
}

TEST_F(CapsuleMoveTest, WalkingStopsAtATurnedLimbAndPassesOneJustClear) {
  // Across the way: a long limb turned 45 degrees, 1.2 m ahead.
  {
    TurnedLimb wall{{1.2f, 1.0f, 0}};
    wall.half = {0.05f, 1.0f, 3.0f};
    BodyDesc d;
    d.kind = BodyKind::Kinematic;
    d.shape = PhysicsShape::box(wall.half);
    d.position = wall.centre;
    d.rotation = wall.turn;
    const BodyHandle h = world.createBody(d);
    world.step(1 / 60.0f);
    Vec3 p{0, 0.91f, 0};
    CapsuleMoveResult r;
    for (int frame = 0; frame < 10; ++frame) p = (r = move(p, {0.2f, -0.05f, 0})).position;
    EXPECT_TRUE(r.flags & CollidedSides);
    EXPECT_GE(wall.gapTo(p), 0.4f - 1e-3f);
    EXPECT_LT(wall.gapTo(p), 0.45f);
    world.destroyBody(h);
  }
  // Beside the way: the short limb's nearest corner (0.247 m from its centre along x) 1.3 cm
  // clear of the capsule's path; 2 cm nearer, the capsule meets it and slides round it.
  TurnedLimb near{{0.64f, 1.0f, 0}};
  BodyDesc n;
  n.kind = BodyKind::Kinematic;
  n.shape = PhysicsShape::box(near.half);
  n.position = near.centre;
  n.rotation = near.turn;
  const BodyHandle h = world.createBody(n);
  world.step(1 / 60.0f);
  const CapsuleMoveResult met = move({0, 0.91f, -1}, {0, -0.05f, 2});
  EXPECT_TRUE(met.flags & CollidedSides);
  EXPECT_LT(met.position.x, -0.005f);
  world.destroyBody(h);
  TurnedLimb limb{{0.66f, 1.0f, 0}};
  BodyDesc d;
  d.kind = BodyKind::Kinematic;
  d.shape = PhysicsShape::box(limb.half);
  d.position = limb.centre;
  d.rotation = limb.turn;
  world.createBody(d);
  world.step(1 / 60.0f);
  const CapsuleMoveResult r = move({0, 0.91f, -1}, {0, -0.05f, 2});
  EXPECT_FLOAT_EQ(r.position.x, 0.0f);
  EXPECT_NEAR(r.position.z, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, BadDescriptionsAreRefusedWithOneMessage) {
  struct Case {
    const char* name;
    BodyDesc desc;
    const char* says;
  };
  auto desc = [](BodyKind kind, PhysicsShape shape) {
    BodyDesc d;
    d.kind = kind;
    d.shape = std::move(shape);
    return d;
  };
  const std::vector<Case> cases = {
      {"mesh on a kinematic body",
       desc(BodyKind::Kinematic, PhysicsShape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2})),
       "only static"},
      {"index past the vertices",
       desc(BodyKind::Static, PhysicsShape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3})), "index 3"},
      {"ragged index list", desc(BodyKind::Static, PhysicsShape::mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1})),
       "multiple of 3"},
      {"flat box", desc(BodyKind::Static, PhysicsShape::box({1, 0, 1})), "half extents"},
      {"negative sphere", desc(BodyKind::Kinematic, PhysicsShape::sphere(-1)), "radius"},
      {"capsule without height", desc(BodyKind::Kinematic, PhysicsShape::capsule(0.3f, 0)), "height"},
  };
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_TRUE(world.createBody(c.desc).isNull()) << c.name;
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_THAT(messages[0], HasSubstr(c.says)) << c.name;
  }
  EXPECT_EQ(world.bodyCount(), 0);

  messages.clear();
  BodyDesc d;
  d.layer = 40;
  BodyHandle h = world.createBody(d);
  EXPECT_EQ(world.layer(h), 0);
  EXPECT_THAT(messages, ElementsAre(HasSubstr("outside 0..31")));
}

TEST_F(PhysicsWorldTest, StaleHandleStaysInvalidWhenItsSlotIsReused) {
  BodyHandle first = box(kWall, {0, 1, 5}, {1, 1, 1});
  world.destroyBody(first);
  BodyHandle second = box(kFar, {0, 1, 5}, {1, 1, 1});
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_TRUE(world.isValid(second));
  EXPECT_FALSE(world.setTransform(first, {0, 0, 0}, Quat::identity()));
  world.destroyBody(first);  // harmless
  EXPECT_EQ(world.userValue(second), kFar);
  EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsWorldTest, DegenerateQueriesHitNothing) {
  box(kWall, {0, 0, 0}, {10, 10, 10});
  world.step(1 / 60.0f);
  EXPECT_FALSE(world.rayCast({0, 0, -20}, {0, 0, 0}, 100));
  EXPECT_FALSE(world.rayCast({0, 0, -20}, {0, 0, 1}, 0));
  EXPECT_FALSE(world.rayCast({0, 0, -20}, {0, 0, 1}, -5));
  EXPECT_FALSE(world.sphereCast({0, 0, -20}, 0, {0, 0, 1}, 100));
  EXPECT_TRUE(messages.size() == 1 && messages[0].find("radius") != std::string::npos);
  // An endless ray is clamped, not turned into NaN.
  auto far = world.rayCast({0, 0, -20}, {0, 0, 1}, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->distance, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace ql

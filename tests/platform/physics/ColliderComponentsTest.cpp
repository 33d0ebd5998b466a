// Collider components over the engine's physics world, driven through the engine as the game uses
// them: objects with colliders, frames stepped, queries through the Physics facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"

namespace ql {

// Records the trigger events its object hears.
class TriggerProbe : public Component, public TriggerListener {
 public:
  // Entries sit in the order the calls came, each made of the phase and the other object's name,
  // so comparing the whole vector checks order, count and partner at once.
  std::vector<std::string> heard;
  void OnTriggerEnter(Collider& o) override { heard.push_back("enter " + o.gameObject().name); }
  void OnTriggerStay(Collider& o) override { heard.push_back("stay " + o.gameObject().name); }
  void OnTriggerExit(Collider& o) override { heard.push_back("exit " + o.gameObject().name); }
};
QL_REFLECT(TriggerProbe) {}

namespace {

// Every test gets a fresh fixture and so its own engine, which lets tests count bodies and cast
// along the same axis without meeting another test's objects.
class ColliderTest : public ::testing::Test {
 protected:
  // The collider's body is made when its object goes live, so settings come first.
  template <class C = BoxCollider, class F>
  C* add(const std::string& name, Vec3 pos, int layer, F configure) {
    GameObject& g = e.createObject(name);
    // With the object inactive, adding the component makes no body yet. Layer, position and the
    // configure settings are all in place when setActive(true) below builds it.
    g.setActive(false);
    g.layer = layer;
    g.transform().setPosition(pos);
    C* c = g.addComponent<C>();
    configure(*c);
    g.setActive(true);
    return c;
  }
  template <class C = BoxCollider>
  C* add(const std::string& name, Vec3 pos, int layer = 0) {
    return add<C>(name, pos, layer, [](C&) {});
  }
  Engine e;
};

TEST_F(ColliderTest, RayMeetsTheWallBeforeTheZombieBehindIt) {
  add("Wall", {0, 1, 5}, 0, [](BoxCollider& c) { c.size = {4, 2, 0.2f}; });
  auto* z = add<CapsuleCollider>("Zombie", {0, 1, 8}, 13, [](CapsuleCollider& c) { c.kinematic = true; });
  z->gameObject().tag = "Flesh";
  auto hit = Physics::Raycast(e, {0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name, "Wall");
  // The wall is 0.2 m thick around z = 5, so its near face is at 5 - 0.1 = 4.9.
  EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);
  EXPECT_EQ(hit->transform(), &hit->gameObject()->transform());

  auto all = Physics::RaycastAll(e, {0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].gameObject()->name, "Wall");  // nearest first, whatever order Bullet found them
  EXPECT_EQ(all[1].gameObject()->name, "Zombie");
  EXPECT_EQ(all[1].gameObject()->tag, "Flesh");
}

TEST_F(ColliderTest, AllHitsComeNearestFirstAlongARowOfBoxes) {
  // Created far to near, so creation order and distance order disagree.
  for (int i = 9; i >= 0; --i)
    add("Box" + std::to_string(i), {0, 0, 2.0f + 3.0f * i}, 0, [](BoxCollider& c) { c.size = {1, 1, 0.5f}; });
  // The boxes are centred at z = 2, 5, ... 29 and are 0.5 m deep, so their near faces lie from
  // 1.75 to 28.75, all within the ray's 100 m.
  auto all = Physics::RaycastAll(e, {0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(all.size(), 10u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].gameObject()->name, "Box" + std::to_string(i));
    // The first hit has no neighbour before it, and i - 1 on an unsigned zero would wrap round.
    if (i) {
      EXPECT_LT(all[i - 1].distance, all[i].distance);
    }
  }
}

TEST_F(ColliderTest, LayerMasksChooseWhatTheRaySees) {
  add("Geometry", {0, 0, 3}, 0);
  add("Player", {0, 0, 6}, 11);
  add("Npc", {0, 0, 9}, 13);
  struct Case {
    uint32_t mask;
    // The nearest object the mask lets through, or nullptr when the ray must hit nothing.
    const char* first;
  } cases[] = {
      {Physics::AllLayers, "Geometry"},
      {Physics::layerBit(11) | Physics::layerBit(13), "Player"},
      {Physics::layerBit(13), "Npc"},
      {Physics::layerBit(20), nullptr},
  };
  // The three objects stay in line throughout, so a farther one can come first only because the
  // mask removed those before it. No object is on layer 20.
  for (const Case& c : cases) {
    auto hit = Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50, c.mask);
    if (!c.first) {
      EXPECT_FALSE(hit) << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << c.mask;
    EXPECT_EQ(hit->gameObject()->name, c.first);
  }
}

TEST_F(ColliderTest, MovingObjectsCarryTheirKinematicBodiesNextFrame) {
  auto* c = add<SphereCollider>("Ball", {0, 0, 5}, 0, [](SphereCollider& s) { s.kinematic = true; });
  c->gameObject().transform().setPosition({10, 0, 5});
  EXPECT_TRUE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));  // not pushed yet
  e.step();
  // The step has moved the body from the x = 0 lane to x = 10. Checking both lanes shows that it
  // left the old place as well as reaching the new one.
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  EXPECT_TRUE(Physics::Raycast(e, {10, 0, 0}, {0, 0, 1}, 50));
}

// A zombie's limb is a kinematic part under the body that walks: the body moves, never the
// limb's own fields, and the limb's body must follow every frame, and stay put when it stops.
TEST_F(ColliderTest, APartFollowsItsMovingParentFrameAfterFrame) {
  GameObject& walker = e.createObject("Walker");
  GameObject& limb = e.createObject("Limb", &walker);
  limb.setActive(false);
  // Local to the walker, which still stands at the origin, so the limb starts at z = 5 in the
  // world too. From here on only the walker's x changes.
  limb.transform().localPosition = {0, 0, 5};
  limb.addComponent<SphereCollider>()->kinematic = true;
  limb.setActive(true);
  e.step();
  ASSERT_TRUE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  const float lanes[] = {3, 6, 9, 9};  // x of the walker each frame; the last frame it stands
  for (float x : lanes) {
    walker.transform().localPosition.x = x;
    e.step();
    EXPECT_TRUE(Physics::Raycast(e, {x, 0, 0}, {0, 0, 1}, 50)) << "walker at x=" << x;
    // In the first three frames x - 3 is the lane the limb has just left (0, 3, 6), so a body
    // lagging one frame behind would be caught. In the last frame it is lane 6 again, which must
    // still be empty.
    EXPECT_FALSE(Physics::Raycast(e, {x - 3, 0, 0}, {0, 0, 1}, 50)) << "walker at x=" << x;
  }
}

TEST_F(ColliderTest, DisabledOrDestroyedCollidersLeaveTheWorld) {
  auto* c = add("Door", {0, 0, 4});
  // Enabling and activating are checked with no step between, so both must reach the physics world
  // at once.
  c->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  c->setEnabled(true);
  EXPECT_TRUE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  c->gameObject().setActive(false);
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  c->gameObject().setActive(true);
  // The object was made active again first, so this destroys a collider whose body is in the
  // world. The check comes after a full frame.
  e.destroy(c->gameObject());
  e.step();
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, 0}, {0, 0, 1}, 50));
  // A missed ray could also mean a body that is merely hidden; the count shows that it is really
  // gone.
  EXPECT_EQ(PhysicsScene::of(e).world().bodyCount(), 0);
}

TEST_F(ColliderTest, ScaleAndCentreShapeTheBody) {
  auto* c = add("Slab", {0, 0, 0});
  c->gameObject().transform().localScale = {1, 1, 4};
  c->center = {0, 0, 1};  // local: scaled to 4 m forward
  // The collider was already live when add returned, so its body was built with the old scale and
  // centre and has to be made again.
  c->rebuild();
  auto hit = Physics::Raycast(e, {0, 0, -10}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f + 4.0f - 2.0f, 1e-3f);  // near face at z = 4 - 2
}

TEST_F(ColliderTest, LineAndSphereCasts) {
  add("Pillar", {1.2f, 0, 5}, 0, [](BoxCollider& c) {
    c.size = {1, 4, 1};
  });  // its near edge 0.7 m right of the line
  EXPECT_FALSE(Physics::Linecast(e, {0, 0, 0}, {0, 0, 10}));
  // A 0.5 m sphere clears the pillar's edge at x = 0.7 by 0.2 m, while the 0.8 m sphere below
  // overlaps it by 0.1 m.
  EXPECT_FALSE(Physics::SphereCast(e, {0, 0, 0}, 0.5f, {0, 0, 1}, 10));
  auto wide = Physics::SphereCast(e, {0, 0, 0}, 0.8f, {0, 0, 1}, 10);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->gameObject()->name, "Pillar");
  EXPECT_FALSE(Physics::Linecast(e, {0, 0, 0}, {0, 0, 4}));  // ends short of the pillar's depth
  add("Crate", {0, 0, 3});
  auto line = Physics::Linecast(e, {0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->gameObject()->name, "Crate");
}

TEST_F(ColliderTest, IgnoredCollidersLetTheCapsuleThroughAndStopTriggering) {
  auto* wall = add("Wall", {0, 1, 2}, 0, [](BoxCollider& c) {
    c.size = {4, 2, 0.2f};
    c.kinematic = true;
  });
  auto* capsule = add<CapsuleCollider>("Capsule", {0, 1, 0}, 0, [](CapsuleCollider& c) {
    c.kinematic = true;
    c.radius = 0.4f;
  });
  const PhysicsWorld& w = PhysicsScene::of(e).world();
  // This only computes where the capsule would end up: the world is const here and the component
  // stays put, so both moves start from the same place. Passing the capsule's own body is what
  // lets its ignored pairs count.
  auto moved = w.moveCapsule({0, 1, 0}, 0.4f, 2, {0, 0, 4}, Physics::AllLayers, capsule->body());
  // The wall's near face is at 2 - 0.1 = 1.9, so a capsule of radius 0.4 has to stop with its
  // centre near 1.5.
  EXPECT_LT(moved.position.z, 1.6f);
  Physics::IgnoreCollision(*wall, *capsule);
  // Asked with the two colliders swapped, since the ignore belongs to the pair and not to one
  // side.
  EXPECT_TRUE(Physics::IsIgnoringCollision(*capsule, *wall));
  moved = w.moveCapsule({0, 1, 0}, 0.4f, 2, {0, 0, 4}, Physics::AllLayers, capsule->body());
  EXPECT_NEAR(moved.position.z, 4.0f, 1e-3f);
  Physics::IgnoreCollision(*wall, *capsule, false);
  EXPECT_FALSE(Physics::IsIgnoringCollision(*capsule, *wall));
}

TEST_F(ColliderTest, TriggersTellBothSidesEnterStayAndExit) {
  auto* zone = add("Zone", {0, 0, 0}, 0, [](BoxCollider& c) {
    c.isTrigger = true;
    c.size = {2, 2, 2};
  });
  auto* zp = zone->gameObject().addComponent<TriggerProbe>();
  auto* walker = add<SphereCollider>("Walker", {5, 0, 0}, 0, [](SphereCollider& c) {
    c.kinematic = true;
    c.radius = 0.3f;
  });
  auto* wp = walker->gameObject().addComponent<TriggerProbe>();

  e.step();
  EXPECT_TRUE(zp->heard.empty());
  walker->gameObject().transform().setPosition({0, 0, 0});
  // The first step after the move gives the enter and the second the stay. After moving away, the
  // next step gives the exit and the last one nothing, which makes exactly three entries.
  e.step();
  e.step();
  walker->gameObject().transform().setPosition({5, 0, 0});
  e.step();
  e.step();
  EXPECT_EQ(zp->heard, (std::vector<std::string>{"enter Walker", "stay Walker", "exit Walker"}));
  EXPECT_EQ(wp->heard, (std::vector<std::string>{"enter Zone", "stay Zone", "exit Zone"}));
  // Triggers are invisible to rays unless asked for.
  EXPECT_FALSE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, 10));
  // The walker is back at x = 5 by now, so the zone is the only thing this ray can meet.
  EXPECT_TRUE(Physics::Raycast(e, {0, 0, -5}, {0, 0, 1}, 10, Physics::AllLayers, true));
}

TEST_F(ColliderTest, ABadMeshIsReportedAndGivesNoBody) {
  GameObject& g = e.createObject("Mesh");
  g.setActive(false);
  auto* m = g.addComponent<MeshCollider>();
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 7 points past the three vertices, so no body can be built from this mesh.
  m->triangles = {0, 1, 7};
  g.setActive(true);
  EXPECT_TRUE(m->body().isNull());
  EXPECT_TRUE(e.log().contains("Mesh"));

  GameObject& ok = e.createObject("Floor");
  ok.setActive(false);
  auto* f = ok.addComponent<MeshCollider>();
  f->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up, towards the ray. It comes down at the
  // origin, right on the diagonal the two share, so the seam must not let it through.
  f->triangles = {0, 2, 1, 0, 3, 2};
  ok.setActive(true);
  auto hit = Physics::Raycast(e, {0, 3, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name, "Floor");
}

TEST(ColliderScene, CollidersLoadFromSceneFiles) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText("Room", R"({"objects": [
    {"name": "Wall", "layer": 0, "position": [0, 1, 5],
     "components": [{"type": "BoxCollider", "size": [4, 2, 0.2]}]},
    {"name": "Zone", "position": [0, 0, 0],
     "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2}]}]})"));
  // The ray starts inside the zone's 2 m sphere, 1 m from its centre. The wall is still the hit
  // because the zone was loaded as a trigger.
  auto hit = Physics::Raycast(e, {0, 1, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name, "Wall");
  // A new scene takes the old scene's bodies with it.
  ASSERT_TRUE(e.loadSceneFromText("Empty", R"({"objects": []})"));
  // Both the wall's body and the zone's trigger body must be gone, with no frame stepped since the
  // load.
  EXPECT_EQ(PhysicsScene::of(e).world().bodyCount(), 0);
}

}  // namespace
}  // namespace ql

/*
 * Measures the zombie's body in two ways. The builder tests make a mesh from a hand-written rig
 * and inspect its vertices, triangle winding and bone weights without an engine. The fixture tests
 * spawn a live rig, step the engine and read the bounds or looks of the SkinnedBody as its
 * transforms, animator or seed change. Both rigs place their parts at the same positions, so the
 * same standing height of 1.77 is expected in each.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/BodyMeshBuilder.h"
#include "platform/anim/SkinnedBody.h"
#include "platform/anim/ZombieRig.h"
#include "platform/core/Engine.h"

namespace ql {
namespace {

EngineConfig assets() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

// The plain zombie's rig, as its template has it.
BodyRig zombieRig() {
  BodyRig r;
  // Indexed by bone, with the torso at 0, which the weight checks below rely on. Centre and size
  // together give the expected outline: the legs reach down to 0.45 - 0.9 / 2 = 0.
  const Vec3 c[kBodyBones] = {{0, 1.15f, 0},     {0, 1.62f, 0},      {-0.34f, 1.15f, 0},
                              {0.34f, 1.15f, 0}, {-0.12f, 0.45f, 0}, {0.12f, 0.45f, 0}};
  const Vec3 s[kBodyBones] = {{0.5f, 0.6f, 0.28f},   {0.28f, 0.3f, 0.28f}, {0.14f, 0.65f, 0.14f},
                              {0.14f, 0.65f, 0.14f}, {0.18f, 0.9f, 0.2f},  {0.18f, 0.9f, 0.2f}};
  for (int i = 0; i < kBodyBones; ++i) {
    r.centre[i] = c[i];
    r.size[i] = s[i];
  }
  return r;
}

TEST(BodyMeshBuilderTest, TheFullBodyIsDetailedTheLowOneCheapAndBothFitTheRig) {
  struct Case {
    int detail;
    std::size_t minTriangles, maxTriangles;
  } cases[] = {{1, 1000, 6000}, {0, 150, 900}};
  for (const Case& c : cases) {
    SkinnedMeshData m = BodyMeshBuilder::build(zombieRig(), c.detail);
    ASSERT_TRUE(m.valid()) << c.detail;
    EXPECT_GE(m.triangleCount(), c.minTriangles) << c.detail;
    EXPECT_LE(m.triangleCount(), c.maxTriangles) << c.detail;
    // Starts inside out, so the first vertex sets both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    bool eyes = false;
    for (const SkinnedVertex& v : m.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
      eyes |= static_cast<int>(v.region) == static_cast<int>(BodyRegion::Eyes);
      EXPECT_NEAR(v.normal.length(), 1.0f, 1e-3f);
    }
    // Feet on the ground, the crown of the head at the head box's top, arms' reach at the sides.
    EXPECT_NEAR(lo.y, 0.0f, 0.03f) << c.detail;
    // The head's centre at 1.62 plus half its height of 0.3.
    EXPECT_NEAR(hi.y, 1.77f, 0.03f) << c.detail;
    // The arm's centre at 0.34 plus half its width of 0.14.
    EXPECT_NEAR(hi.x, 0.41f, 0.03f) << c.detail;
    EXPECT_NEAR(lo.x, -0.41f, 0.03f) << c.detail;
    EXPECT_TRUE(eyes) << c.detail;
  }
}

TEST(BodyMeshBuilderTest, SurfacesFaceOutwards) {
  // Every triangle of the torso's middle turns its face away from the body's axis.
  SkinnedMeshData m = BodyMeshBuilder::build(zombieRig(), 1);
  int checked = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const SkinnedVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                        &c = m.vertices[m.indices[i + 2]];
    const Vec3 centre = (a.position + b.position + c.position) * (1.0f / 3);
    // Keeps torso triangles centred between heights 1.05 and 1.25, away from the shoulders and the
    // closed ends, where a face may point mostly up or down.
    if (a.bone0 != 0 || std::fabs(centre.y - 1.15f) > 0.1f || std::fabs(centre.x) > 0.3f) continue;
    const Vec3 n = cross(b.position - a.position, c.position - a.position);
    // The height is left out, so the centre's offset from the vertical axis is the outward
    // direction. At the front, around (0, 1.15, 0.14), the normal must have a positive z.
    EXPECT_GT(dot(n, Vec3{centre.x, 0, centre.z}), 0) << "triangle " << i / 3;
    ++checked;
  }
  // Without this the test would pass if the filter let no triangle through.
  EXPECT_GT(checked, 20);
}

TEST(BodyMeshBuilderTest, JointsBlendIntoTheBoneTheyHangFrom) {
  SkinnedMeshData m = BodyMeshBuilder::build(zombieRig(), 1);
  // One blended vertex is enough for the shoulder, while a single loose one spoils the hand, hence
  // the opposite starting values.
  bool shoulderBlends = false, handRigid = true;
  for (const SkinnedVertex& v : m.vertices) {
    if (static_cast<int>(v.bone0) != static_cast<int>(BodyBone::ArmL)) continue;
    // The arm's box spans heights 0.825 to 1.475, so this is its top few centimetres and the next
    // check its bottom ones.
    if (v.position.y > 1.44f && v.bone1 == 0 && v.weight0 < 0.9f) shoulderBlends = true;
    if (v.position.y < 0.85f && v.weight0 < 0.999f) handRigid = false;
  }
  EXPECT_TRUE(shoulderBlends);
  EXPECT_TRUE(handRigid);
}

class SkinnedBodyTest : public ::testing::Test {
 protected:
  SkinnedBody& spawn(Vec3 at) {
    SkinnedBody& b = test::spawnZombieRig(e, at);
    // One frame, so the new body has been updated before a test reads it. Bodies spawned earlier
    // in the same test advance by that frame too.
    e.step();
    return b;
  }
  Engine e{assets()};
};

TEST_F(SkinnedBodyTest, TheBoundsFollowTheRig) {
  SkinnedBody& b = spawn({5, 0, 3});
  Vec3 lo, hi;
  b.bounds(lo, hi);
  // Standing where it was put.
  EXPECT_NEAR(lo.y, 0.0f, 0.05f);
  EXPECT_NEAR(hi.y, 1.77f, 0.08f);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 5.0f, 0.05f);
  EXPECT_NEAR((lo.z + hi.z) * 0.5f, 3.0f, 0.05f);

  // An arm raised straight ahead reaches out in front, turning about the shoulder.
  GameObject* arm = b.armR.get();
  ASSERT_NE(arm, nullptr);
  // No step follows, so the bounds must come from the transforms as they are now, before the
  // animation can pose the arm again.
  arm->transform().localRotation = Quat::euler(-90, 0, 0);
  Vec3 lo2, hi2;
  b.bounds(lo2, hi2);
  // The arm is 0.65 long. Turned about its own centre it would reach only 0.325 forward, so
  // passing 0.55 shows that it pivots at the shoulder.
  EXPECT_GT(hi2.z, 3.0f + 0.55f);
  EXPECT_NEAR(hi2.y, hi.y, 0.05f);  // the head is still the top
}

TEST_F(SkinnedBodyTest, ADeadBodyFallsLiesThenSinksAway) {
  SkinnedBody& b = spawn({0, 0, 0});
  Animator* a = b.gameObject().getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  a->SetBool("IsDead", true);
  e.stepFrames(60);  // a second: fallen
  Vec3 lo, hi;
  b.bounds(lo, hi);
  EXPECT_TRUE(b.dead());
  EXPECT_LT(hi.y, 0.8f);
  // Low but still above ground: the body has fallen and has not begun to sink.
  EXPECT_GT(hi.y, 0.1f);
  const float lying = hi.y;
  // Still lying just before it starts to sink (5 s after death), well under ground after.
  e.stepFrames(60 * 4 - 6);
  b.bounds(lo, hi);
  EXPECT_NEAR(hi.y, lying, 0.02f);
  e.stepFrames(60 * 3);
  b.bounds(lo, hi);
  EXPECT_LT(hi.y, lying - 1.0f);
}

TEST_F(SkinnedBodyTest, EachBodyHasItsOwnLooksAndOneSeedAlwaysTheSame) {
  SkinnedBody& a = spawn({0, 0, 0});
  SkinnedBody& b = spawn({0, 0, 0});  // the same spawn point, a frame later
  EXPECT_NE(a.looks().seed, b.looks().seed);
  SkinnedBody& c = spawn({2, 0, 0});
  SkinnedBody& d = spawn({9, 0, 0});
  // Set after spawning, so looks() has to follow the current seed. The two bodies stand in
  // different places, which leaves the seed as what they share.
  c.seed = d.seed = 1234;
  EXPECT_EQ(c.looks().seed, d.looks().seed);
  EXPECT_FLOAT_EQ(c.looks().shirt.r, d.looks().shirt.r);
  EXPECT_FLOAT_EQ(c.looks().skin.g, d.looks().skin.g);
}

}  // namespace
}  // namespace ql

/*
 * Drives NullRenderer through whole frames and checks what it decided to draw, with no picture
 * involved. Tests fill the fixture's FrameDesc with items, particles, lights or lines, call
 * render(), then read the counts from stats() and the ordered result from lastPlan(). Quality is
 * changed between renders of one unchanged frame to show which limits depend on it. Tests that
 * expect complaints hold a LogCapture, which swaps the global log sink for its own lifetime.
 */
#include <gtest/gtest.h>

#include "platform/render/NullRenderer.h"
#include "platform/render/RenderLog.h"

namespace ql {
namespace {

// Collects render log lines for the life of a test.
struct LogCapture {
  std::vector<std::string> lines;
  RenderLogSink previous;
  LogCapture() {
    // The sink holds this object's address, so a LogCapture must stay where it was built until its
    // destructor puts the previous sink back.
    previous = setRenderLogSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { setRenderLogSink(previous); }
};

// Camera at the origin looking down +z; items are placed ahead of it unless a test says not.
class NullRendererTest : public ::testing::Test {
 protected:
  // Must stay declared before box and red: members are initialised in order of declaration, and
  // both of those call r.
  NullRenderer r{1280, 720};
  FrameDesc frame;
  MeshId box = r.primitiveMesh(PrimitiveShape::Box);
  MaterialId red = r.createMaterial({{1, 0, 0, 1}});

  void SetUp() override { frame.camera.position = {0, 0, 0}; }
  void add(Vec3 at, MeshId mesh, MaterialId mat) {
    frame.items.push_back({mesh, mat, Mat4::trs(at, Quat::identity(), {1, 1, 1}), {1, 1, 1, 1}});
  }
};

TEST_F(NullRendererTest, PrimitiveMeshesAreBuiltOncePerShape) {
  EXPECT_EQ(r.primitiveMesh(PrimitiveShape::Box), box);
  MeshId sphere = r.primitiveMesh(PrimitiveShape::Sphere);
  EXPECT_NE(sphere, box);
  EXPECT_EQ(r.primitiveMesh(PrimitiveShape::Sphere), sphere);
}

TEST_F(NullRendererTest, BatchesGroupByMeshAndMaterialWhateverTheOrder) {
  MaterialId green = r.createMaterial({{0, 1, 0, 1}});
  MeshId ball = r.primitiveMesh(PrimitiveShape::Sphere);
  // Interleaved on purpose: grouping must not depend on submission order.
  for (int i = 0; i < 12; ++i) add({float(i % 4) - 2, 0, 10}, i % 2 ? ball : box, i % 3 ? red : green);
  r.render(frame);
  // i % 2 picks the mesh and i % 3 the material, which gives four pairs: box with green at 0 and
  // 6, ball with green at 3 and 9, and four items each for ball with red and box with red.
  EXPECT_EQ(r.stats().batches, 4u);
  EXPECT_EQ(r.stats().instances, 12u);
  EXPECT_EQ(r.stats().drawCalls, 1u + 4u);  // sky + batches
  std::uint32_t sum = 0;
  for (const DrawBatch& b : r.lastPlan().batches) sum += b.instanceCount;
  EXPECT_EQ(sum, 12u);
}

TEST_F(NullRendererTest, BlendedMaterialsDrawAfterOpaqueOnes) {
  // An alpha of 0.4 makes this material blended. Its item is added first, so submission order
  // alone would fail the checks below.
  MaterialId glass = r.createMaterial({{1, 1, 1, 0.4f}});
  add({0, 0, 5}, box, glass);
  add({1, 0, 5}, box, red);
  r.render(frame);
  ASSERT_EQ(r.lastPlan().batches.size(), 2u);
  EXPECT_FALSE(r.lastPlan().batches[0].blended);
  EXPECT_TRUE(r.lastPlan().batches[1].blended);
}

struct CullCase {
  const char* name;
  Vec3 position;
  Quality quality;
  bool drawn;
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class NullRendererCulling : public NullRendererTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(NullRendererCulling, DrawsOnlyWhatTheCameraCanSee) {
  r.setQuality(GetParam().quality);
  add(GetParam().position, box, red);
  r.render(frame);
  EXPECT_EQ(r.stats().instances, GetParam().drawn ? 1u : 0u);
  EXPECT_EQ(r.stats().culled, GetParam().drawn ? 0u : 1u);
}

// Low quality draws to 70 m; high to 300 m. A unit box reaches 0.87 m past its centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, NullRendererCulling,
    ::testing::Values(CullCase{"Ahead", {0, 0, 10}, Quality::High, true},
                      CullCase{"Behind", {0, 0, -10}, Quality::High, false},
                      CullCase{"FarLeftOutsideView", {-40, 0, 10}, Quality::High, false},
                      CullCase{"StraddlingTheNearPlane", {0, 0, 0.3f}, Quality::High, true},
                      CullCase{"JustInsideLowDrawDistance", {0, 0, 70.5f}, Quality::Low, true},
                      CullCase{"JustBeyondLowDrawDistance", {0, 0, 71.5f}, Quality::Low, false},
                      CullCase{"BeyondLowButWithinHigh", {0, 0, 120}, Quality::High, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NullRendererTest, UnknownIdsAreSkippedAndReportedOnce) {
  LogCapture log;
  // Mesh 99 was never created and material 0 is not a usable id, so two of the three items are
  // bad.
  add({0, 0, 5}, 99, red);
  add({0, 0, 5}, box, 0);
  add({0, 0, 5}, box, red);
  r.render(frame);
  r.render(frame);
  // Counts belong to the latest frame: two renders still give 2, not 4. The log is the opposite,
  // with one line covering both bad items and both frames.
  EXPECT_EQ(r.stats().invalid, 2u);
  EXPECT_EQ(r.stats().instances, 1u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NullRendererTest, QualityCapsParticlesKeepingTheNearest) {
  // Depths run from 1 to 300 and the two blend kinds alternate, so the nearest 128 are exactly
  // those at depths 1 to 128.
  for (int i = 0; i < 300; ++i)
    frame.particles.push_back({{0, 0, 1.0f + float(i)}, 0.1f, {1, 1, 1, 1}, i % 2 == 0});
  r.setQuality(Quality::Low);
  r.render(frame);
  EXPECT_EQ(r.stats().particles, 128u);
  float farthest = 0;
  // The cap applies to both lists together, so the farthest survivor has to be looked for in both.
  for (const auto* l : {&r.lastPlan().alphaParticles, &r.lastPlan().additiveParticles})
    for (const ParticleInstance& p : *l) farthest = std::max(farthest, p.positionSize[2]);
  EXPECT_LE(farthest, 128.0f);
  // Rendering the same frame again brings back all 300, so the cap must trim the plan and leave
  // the caller's frame alone.
  r.setQuality(Quality::High);
  r.render(frame);
  EXPECT_EQ(r.stats().particles, 300u);
  EXPECT_EQ(r.stats().drawCalls, 1u + 2u);  // sky, alpha and additive particles
}

TEST_F(NullRendererTest, KeepsTheNearestPointLightsUpToTheQualityLimit) {
  // Lights are added farthest first, from z = 120 down to 10, so keeping the first eight would be
  // wrong; the nearest eight lie at z = 10 to 80.
  for (int i = 0; i < 12; ++i)
    frame.pointLights.push_back({{0, 3, 10.0f * float(12 - i)}, {1, 1, 1, 1}, 1, 5});
  frame.pointLights.push_back({{0, 3, 1}, {1, 1, 1, 1}, 0, 5});  // switched off
  r.render(frame);
  ASSERT_EQ(r.stats().pointLights, 8u);
  for (const PointLight& l : r.lastPlan().lights) EXPECT_LE(l.position.z, 80.0f);
  r.setQuality(Quality::Medium);
  r.render(frame);
  EXPECT_EQ(r.stats().pointLights, 4u);
}

TEST_F(NullRendererTest, DebugLinesOnTopTakeTheirOwnDraw) {
  frame.lines.push_back({{0, 0, 1}, {1, 0, 1}, {1, 0, 0, 1}, false});
  frame.lines.push_back({{0, 0, 1}, {0, 1, 1}, {1, 0, 0, 1}, false});
  r.render(frame);
  EXPECT_EQ(r.stats().lines, 2u);
  // The sky takes one draw and both depth-tested lines share another. The on-top line added next
  // cannot join them, which makes three.
  EXPECT_EQ(r.stats().drawCalls, 2u);
  frame.lines.push_back({{0, 0, 1}, {0, 0, 2}, {0, 1, 0, 1}, true});
  r.render(frame);
  EXPECT_EQ(r.stats().drawCalls, 3u);
}

TEST_F(NullRendererTest, BadContentGetsOneMessageAndAnInvalidId) {
  LogCapture log;
  EXPECT_EQ(r.loadTexture("/nonexistent/picture.png"), kInvalidId);
  EXPECT_EQ(r.createTexture(Bitmap()), kInvalidId);
  MeshData broken;
  // Three vertices allow indices 0 to 2, so the 7 makes the mesh invalid although its index count
  // is right.
  broken.vertices.resize(3);
  broken.indices = {0, 1, 7};
  EXPECT_EQ(r.createMesh(broken), kInvalidId);
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_FALSE(r.updateMaterial(42, {}));
  EXPECT_EQ(r.material(42), nullptr);
}

TEST_F(NullRendererTest, HasNoPixelsToRead) {
  LogCapture log;
  Bitmap img;
  EXPECT_FALSE(r.readPixels(img));
  EXPECT_FALSE(r.saveScreenshot("/tmp/never-written.png"));
  EXPECT_TRUE(img.empty());
  // Two refused calls, one message in total.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(NullRendererTest, MeasuresTextLikeTheWindowedRenderer) {
  EXPECT_FALSE(r.hasFont()) << "nobody sees a null renderer's text; it loads no font by itself";
  EXPECT_EQ(r.measureText("PLAY", 40).x, 0.0f);
  // Text measures zero wide until a font is loaded, so this has to come before the second
  // measurement.
  ASSERT_TRUE(r.loadFont(std::string(QL_SOURCE_DIR) + "/assets/" + kGameFontFile));
  Vec2 size = r.measureText("PLAY", 40);
  EXPECT_GT(size.x, 40);
  EXPECT_NEAR(size.y, r.lineHeight(40), 0.01f);
}

}  // namespace
}  // namespace ql

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "GlTestWindow.h"
#include "platform/render/NullRenderer.h"

namespace ql {
namespace {

constexpr int kW = 320, kH = 240;

// A camera at the origin looking down +z, a blue sky and a red unlit-ish lit box ahead.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl_ = new test::GlTestWindow(GraphicsApi::Gl33Core, kW, kH); }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override {
    if (!gl_->renderer) GTEST_SKIP() << "no OpenGL context: " << gl_->why;
    r().setQuality(Quality::High);
    frame = FrameDesc{};
    frame.camera.position = {0, 0, 0};
    frame.camera.rotation = Quat::identity();
    frame.sky.top = frame.sky.horizon = {0.1f, 0.2f, 0.9f, 1};
    frame.sun.direction = {0, 0, 1};  // lights the box face the camera sees
    frame.sun.color = {1, 1, 1, 1};
    frame.ambient = {0.2f, 0.2f, 0.2f, 1};
  }
  static GlRenderer& r() { return *gl_->renderer; }
  Bitmap draw() {
    r().render(frame);
    Bitmap img;
    EXPECT_TRUE(r().readPixels(img));
    return img;
  }
  DrawItem box(Vec3 at, MaterialId m, Vec3 size = {1, 1, 1}) {
    return {r().primitiveMesh(PrimitiveShape::Box), m, Mat4::trs(at, Quat::identity(), size), {1, 1, 1, 1}};
  }
  MaterialId red() { return r().createMaterial({{0.9f, 0.1f, 0.1f, 1}}); }

  static test::GlTestWindow* gl_;
  FrameDesc frame;
};
test::GlTestWindow* GlRendererTest::gl_ = nullptr;

TEST_F(GlRendererTest, RedBoxInFrontOfTheCameraAgainstTheSky) {
  frame.items.push_back(box({0, 0, 5}, red()));
  Bitmap img = draw();
  ASSERT_EQ(img.width(), kW);
  ASSERT_EQ(img.height(), kH);
  Bitmap::Mean centre = img.mean(kW / 2 - 10, kH / 2 - 10, 20, 20);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 60);
  EXPECT_LT(centre.b, 60);
  Bitmap::Mean corner = img.mean(0, 0, 10, 10);
  EXPECT_NEAR(corner.r, 0.1f * 255, 12);
  EXPECT_NEAR(corner.b, 0.9f * 255, 12);
  EXPECT_EQ(r().stats().batches, 1u);
  EXPECT_EQ(r().stats().triangles, 12u);
}

TEST_F(GlRendererTest, TheSameSceneRendersUnderOpenGlEs) {
  test::GlTestWindow es(GraphicsApi::Gles30, kW, kH);
  if (!es.renderer) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << es.why;
  ASSERT_TRUE(es.renderer->es());
  MaterialId m = es.renderer->createMaterial({{0.9f, 0.1f, 0.1f, 1}});
  frame.items.push_back({es.renderer->primitiveMesh(PrimitiveShape::Box),
                         m,
                         Mat4::trs({0, 0, 5}, Quat::identity(), {1, 1, 1}),
                         {1, 1, 1, 1}});
  frame.overlay.push_back(OverlayItem::label({0, 0, 0, 0}, "ES", 20, {1, 1, 1, 1}));
  es.renderer->render(frame);
  Bitmap img;
  ASSERT_TRUE(es.renderer->readPixels(img));
  EXPECT_GT(img.mean(kW / 2 - 10, kH / 2 - 10, 20, 20).r, 150);
  EXPECT_GT(img.mean(0, 0, 10, 10).b, 200);
  gl_->window->makeCurrent();
}

TEST_F(GlRendererTest, FogDarkensDistantObjects) {
  frame.fog = {true, {0, 0, 0, 1}, 5, 40};
  MaterialId m = r().createMaterial({{0.9f, 0.9f, 0.9f, 1}});
  // Near box on the left, far box on the right, both large enough to fill their sample squares.
  frame.items.push_back(box({1.2f, 0, 4}, m));
  frame.items.push_back(box({-8, 0, 30}, m, {6, 6, 6}));
  Bitmap img = draw();
  Vec3 nearScreen{}, farScreen{};
  auto project = [&](Vec3 p) {
    CameraBasis cb = DrawBatcher::cameraBasis(frame.camera, float(kW) / kH);
    Vec3 v = cb.viewProjection.transformPoint(p);
    float w = -(cb.view.transformPoint(p).z);
    return Vec3{(v.x / w * 0.5f + 0.5f) * kW, (0.5f - v.y / w * 0.5f) * kH, 0};
  };
  nearScreen = project({1.2f, 0, 4 - 0.5f});
  farScreen = project({-8, 0, 27});
  float nearLum = img.mean(int(nearScreen.x) - 3, int(nearScreen.y) - 3, 6, 6).r;
  float farLum = img.mean(int(farScreen.x) - 3, int(farScreen.y) - 3, 6, 6).r;
  EXPECT_GT(nearLum, 150);
  EXPECT_LT(farLum, nearLum * 0.5f);
}

// Looking straight down on a box that hovers over the ground, with the sun slanting along +x:
// the box's shadow falls on the ground beside it at the qualities that keep a shadow map, and
// nowhere at low.
TEST_F(GlRendererTest, SunShadowDarkensTheGroundBesideAHoveringBox) {
  struct Case {
    Quality quality;
    bool shadowed;
  };
  for (Case c : {Case{Quality::High, true}, Case{Quality::Medium, true}, Case{Quality::Low, false}}) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    r().setQuality(c.quality);
    frame.items.clear();
    frame.camera.position = {0, 10, 0};
    frame.camera.rotation = Quat::euler(90, 0, 0);
    frame.sun.direction = {1, -1, 0};
    MaterialId grey = r().createMaterial({{0.8f, 0.8f, 0.8f, 1}});
    frame.items.push_back(box({0, -0.1f, 0}, grey, {30, 0.2f, 30}));
    // Spans x 1..3 and y 0.5..2.5: its shadow covers the ground from x = 1.5 to 5.5.
    frame.items.push_back(box({2, 1.5f, 0}, grey, {2, 2, 2}));
    Bitmap img = draw();
    CameraBasis cb = DrawBatcher::cameraBasis(frame.camera, float(kW) / kH);
    auto lum = [&](Vec3 p) {
      Vec3 v = cb.viewProjection.transformPoint(p);
      float w = -(cb.view.transformPoint(p).z);
      int x = int((v.x / w * 0.5f + 0.5f) * kW), y = int((0.5f - v.y / w * 0.5f) * kH);
      return img.mean(x - 3, y - 3, 6, 6).r;
    };
    const float shade = lum({4.3f, 0, 0}), open = lum({-4.3f, 0, 0});
    EXPECT_GT(open, 100);
    if (c.shadowed) {
      EXPECT_LT(shade, open * 0.7f);
      // Just past the shadow's far edge the ground is lit again.
      EXPECT_GT(lum({6.3f, 0, 0}), open * 0.9f);
    } else {
      EXPECT_NEAR(shade, open, open * 0.05f);
    }
  }
}

// A tall box just outside the view, the sun slanting along +x: its shadow still reaches the
// ground the camera sees, because the shadow map takes what stands in the sun's box, not
// what the camera sees.
TEST_F(GlRendererTest, ShadowsFallFromCastersOutsideTheView) {
  r().setQuality(Quality::Medium);
  frame.camera.position = {0, 10, 0};
  frame.camera.rotation = Quat::euler(90, 0, 0);
  frame.sun.direction = {2, -1, 0};
  MaterialId grey = r().createMaterial({{0.8f, 0.8f, 0.8f, 1}});
  frame.items.push_back(box({0, -0.1f, 0}, grey, {40, 0.2f, 40}));
  // x = -16.5..-15.5, 7 m tall: its shadow covers the ground from x = -15.5 to -1.5.
  frame.items.push_back(box({-16, 3.5f, 0}, grey, {1, 7, 0.5f}));
  Bitmap img = draw();
  EXPECT_EQ(r().stats().culled, 1u);  // the box itself is not in view
  CameraBasis cb = DrawBatcher::cameraBasis(frame.camera, float(kW) / kH);
  auto lum = [&](Vec3 p) {
    Vec3 v = cb.viewProjection.transformPoint(p);
    float w = -(cb.view.transformPoint(p).z);
    int x = int((v.x / w * 0.5f + 0.5f) * kW), y = int((0.5f - v.y / w * 0.5f) * kH);
    return img.mean(x - 3, y - 3, 6, 6).r;
  };
  const float open = lum({3, 0, 0});
  EXPECT_GT(open, 100);
  EXPECT_LT(lum({-4, 0, 0}), open * 0.7f);
}

// The hovering box again, once casting and once marked as only taking shadows (as a floor is).
TEST_F(GlRendererTest, APieceThatOnlyTakesShadowsCastsNone) {
  r().setQuality(Quality::Medium);
  frame.camera.position = {0, 10, 0};
  frame.camera.rotation = Quat::euler(90, 0, 0);
  frame.sun.direction = {1, -1, 0};
  MaterialId grey = r().createMaterial({{0.8f, 0.8f, 0.8f, 1}});
  CameraBasis cb = DrawBatcher::cameraBasis(frame.camera, float(kW) / kH);
  for (bool casts : {true, false}) {
    frame.items.clear();
    frame.items.push_back(box({0, -0.1f, 0}, grey, {30, 0.2f, 30}));
    frame.items.push_back(box({2, 1.5f, 0}, grey, {2, 2, 2}));
    frame.items.back().castsShadow = casts;
    Bitmap img = draw();
    auto lum = [&](Vec3 p) {
      Vec3 v = cb.viewProjection.transformPoint(p);
      float w = -(cb.view.transformPoint(p).z);
      int x = int((v.x / w * 0.5f + 0.5f) * kW), y = int((0.5f - v.y / w * 0.5f) * kH);
      return img.mean(x - 3, y - 3, 6, 6).r;
    };
    const float shade = lum({4.3f, 0, 0}), open = lum({-4.3f, 0, 0});
    if (casts)
      EXPECT_LT(shade, open * 0.7f);
    else
      EXPECT_NEAR(shade, open, open * 0.05f);
  }
}

TEST_F(GlRendererTest, OverlayRectangleAndTextChangeTheirRegionsOnly) {
  Bitmap before = draw();
  frame.overlay.push_back(OverlayItem::filled({20, 20, 60, 40}, {1, 1, 0, 1}));
  frame.overlay.push_back(
      OverlayItem::label({150, 180, 160, 40}, "Привет Ωμέγα", 24, {1, 1, 1, 1}, OverlayAlign::Centre));
  Bitmap after = draw();
  Bitmap::Mean rect = after.mean(25, 25, 50, 30);
  EXPECT_GT(rect.r, 240);
  EXPECT_GT(rect.g, 240);
  EXPECT_LT(rect.b, 20);
  // Text lightens its box on average but leaves untouched sky elsewhere.
  EXPECT_GT(after.mean(150, 180, 160, 40).r, before.mean(150, 180, 160, 40).r + 10);
  Bitmap::Mean elsewhere = after.mean(200, 40, 40, 40), was = before.mean(200, 40, 40, 40);
  EXPECT_NEAR(elsewhere.r, was.r, 1);
  EXPECT_NEAR(elsewhere.b, was.b, 1);
  // Clipped away entirely: no change.
  frame.overlay.clear();
  OverlayItem clipped = OverlayItem::filled({20, 20, 60, 40}, {1, 1, 0, 1});
  clipped.clip = {200, 200, 10, 10};
  frame.overlay.push_back(clipped);
  EXPECT_NEAR(draw().mean(25, 25, 50, 30).g, before.mean(25, 25, 50, 30).g, 1);
}

TEST_F(GlRendererTest, LowQualityRendersAtReducedScaleYetFillsTheWindow) {
  r().setQuality(Quality::Low);
  frame.items.push_back(box({0, 0, 5}, red()));
  frame.overlay.push_back(OverlayItem::filled({0, 0, 8, 8}, {0, 1, 0, 1}));
  Bitmap img = draw();
  EXPECT_GT(img.mean(kW / 2 - 10, kH / 2 - 10, 20, 20).r, 150);
  EXPECT_GT(img.mean(kW - 10, 0, 10, 10).b, 200);  // the blit reached the far corner
  EXPECT_GT(img.mean(1, 1, 6, 6).g, 240);
}

TEST_F(GlRendererTest, PointLightBrightensWhatItReaches) {
  frame.sun.intensity = 0;
  frame.ambient = {0.05f, 0.05f, 0.05f, 1};
  MaterialId grey = r().createMaterial({{0.8f, 0.8f, 0.8f, 1}});
  frame.items.push_back(box({0, 0, 6}, grey, {8, 8, 1}));
  float dark = draw().mean(kW / 2 - 8, kH / 2 - 8, 16, 16).r;
  frame.pointLights.push_back({{0, 0, 4}, {1, 1, 1, 1}, 2, 6});
  float lit = draw().mean(kW / 2 - 8, kH / 2 - 8, 16, 16).r;
  EXPECT_GT(lit, dark + 60);
}

// Each thing adds up only the lamps that reach it, judged by its bounding sphere: a wall far
// wider than the lamp's reach, its middle well out of reach, is still lit where the lamp is;
// a box out of reach is not.
TEST_F(GlRendererTest, LampsLightWhatTheyReachOnWideThingsToo) {
  frame.sun.intensity = 0;
  frame.ambient = {0.05f, 0.05f, 0.05f, 1};
  MaterialId grey = r().createMaterial({{0.8f, 0.8f, 0.8f, 1}});
  struct Case {
    const char* what;
    Vec3 at, size;
    Vec3 lamp;
    bool lit;
  };
  const Case cases[] = {
      {"wall centred 25 m off", {25, 0, 6}, {60, 8, 1}, {0, 0, 4}, true},
      {"box in reach", {0, 0, 6}, {8, 8, 1}, {0, 0, 4}, true},
      {"box out of reach", {0, 0, 6}, {8, 8, 1}, {0, 0, -2.5f}, false},
  };
  for (const Case& c : cases) {
    frame.items.clear();
    frame.pointLights.clear();
    frame.items.push_back(box(c.at, grey, c.size));
    const float dark = draw().mean(kW / 2 - 8, kH / 2 - 8, 16, 16).r;
    frame.pointLights.push_back({c.lamp, {1, 1, 1, 1}, 2, 6});
    const float lit = draw().mean(kW / 2 - 8, kH / 2 - 8, 16, 16).r;
    if (c.lit)
      EXPECT_GT(lit, dark + 60) << c.what;
    else
      EXPECT_NEAR(lit, dark, 2) << c.what;
  }
}

TEST_F(GlRendererTest, AdditiveParticleGlowsAndEmissiveIgnoresDarkness) {
  frame.sky.top = frame.sky.horizon = {0, 0, 0, 1};
  frame.particles.push_back({{0, 0, 3}, 1.0f, {1, 0.8f, 0.2f, 1}, true});
  Bitmap img = draw();
  EXPECT_GT(img.mean(kW / 2 - 4, kH / 2 - 4, 8, 8).r, 200);
  EXPECT_EQ(r().stats().particles, 1u);

  frame.particles.clear();
  frame.sun.intensity = 0;
  frame.ambient = {0, 0, 0, 1};
  MaterialId glow = r().createMaterial({{0, 0, 0, 1}, kInvalidId, {1, 1}, false, {0, 1, 0, 1}});
  frame.items.push_back(box({0, 0, 5}, glow));
  EXPECT_GT(draw().mean(kW / 2 - 4, kH / 2 - 4, 8, 8).g, 240);
}

// A small glowing box at night: at high it wears a halo that lights the dark around it, at
// medium the dark stays dark; a big glowing panel gets none.
TEST_F(GlRendererTest, SmallGlowingThingsWearAHaloAtHighOnly) {
  frame.sky.top = frame.sky.horizon = {0, 0, 0, 1};
  frame.sun.intensity = 0;
  frame.ambient = {0, 0, 0, 1};
  MaterialId glow = r().createMaterial({{0, 0, 0, 1}, kInvalidId, {1, 1}, true, {1, 0.8f, 0.4f, 1}});
  struct Case {
    Quality quality;
    float size;
    bool halo;
  };
  for (Case c : {Case{Quality::High, 0.1f, true}, Case{Quality::Medium, 0.1f, false},
                 Case{Quality::High, 2.5f, false}}) {
    SCOPED_TRACE(static_cast<int>(c.quality) * 10 + static_cast<int>(c.size));
    r().setQuality(c.quality);
    frame.items.clear();
    frame.items.push_back(box({0, 0, 5}, glow, {c.size, c.size, c.size}));
    Bitmap img = draw();
    // Beside the box, about 0.15 m right of a small one's middle (the halo reaches 0.25 m), or
    // past the big one's edge (its front face, 3.75 m away, ends 69 pixels out).
    const int beside = c.size < 1 ? kW / 2 + 6 : kW / 2 + 90;
    const float lum = img.mean(beside, kH / 2 - 2, 4, 4).r;
    if (c.halo)
      EXPECT_GT(lum, 20);
    else
      EXPECT_LT(lum, 4);
  }
}

TEST_F(GlRendererTest, TexturedMaterialShowsItsPicture) {
  Bitmap checker(2, 2, 0x00FF00FF);
  checker.set(0, 0, {255, 0, 255, 255});
  checker.set(1, 1, {255, 0, 255, 255});
  TextureId t = r().createTexture(checker);
  ASSERT_NE(t, kInvalidId);
  MaterialDesc desc{{1, 1, 1, 1}, t};
  desc.unlit = true;
  frame.items.push_back(box({0, 0, 2}, r().createMaterial(desc), {3, 3, 1}));
  Bitmap::Mean m = draw().mean(kW / 2 - 40, kH / 2 - 40, 80, 80);
  // A mix of magenta and green quarters: every channel well above zero.
  EXPECT_GT(m.r, 60);
  EXPECT_GT(m.g, 60);
  EXPECT_GT(m.b, 60);
}

TEST_F(GlRendererTest, DrawCallsFollowMeshMaterialPairsNotInstances) {
  MaterialId m1 = red();
  auto drawCalls = [&](int count, int materials) {
    frame.items.clear();
    std::vector<MaterialId> mats{m1};
    for (int i = 1; i < materials; ++i) mats.push_back(r().createMaterial({{0.1f * i, 0.5f, 0.5f, 1}}));
    for (int i = 0; i < count; ++i)
      frame.items.push_back(
          box({float(i % 10) - 5, float(i / 10) - 5, 20}, mats[i % materials], {0.3f, 0.3f, 0.3f}));
    r().render(frame);
    return r().stats().drawCalls;
  };
  std::uint32_t one = drawCalls(1, 1);
  EXPECT_EQ(drawCalls(100, 1), one);
  EXPECT_EQ(r().stats().instances, 100u);
  EXPECT_EQ(r().stats().triangles, 1200u);
  EXPECT_EQ(drawCalls(100, 3), one + 2);
}

TEST_F(GlRendererTest, NullRendererCountsTheSameFrame) {
  NullRenderer null(kW, kH);
  ASSERT_TRUE(null.loadFont(std::string(QL_SOURCE_DIR) + "/assets/" + kGameFontFile));  // the text counts too
  frame.fog.enabled = true;
  auto populate = [&](Renderer& rr) {
    MaterialId a = rr.createMaterial({{1, 0, 0, 1}}), b = rr.createMaterial({{0, 1, 0, 0.5f}});
    MeshId boxMesh = rr.primitiveMesh(PrimitiveShape::Box), ball = rr.primitiveMesh(PrimitiveShape::Sphere);
    FrameDesc f = frame;
    for (int i = 0; i < 30; ++i)
      f.items.push_back(
          {i % 2 ? boxMesh : ball,
           i % 3 ? a : b,
           Mat4::trs({float(i % 6 - 3) * 1.5f, float(i / 6 - 2) * 1.2f, 10}, Quat::identity(), {1, 1, 1}),
           {1, 1, 1, 1}});
    f.items.push_back({boxMesh, a, Mat4::trs({0, 0, -10}, Quat::identity(), {1, 1, 1}), {1, 1, 1, 1}});
    f.particles.push_back({{0, 0, 4}, 0.3f, {1, 1, 1, 1}, true});
    f.particles.push_back({{0, 0, 4}, 0.3f, {1, 0, 0, 0.5f}, false});
    f.lines.push_back({{0, 0, 2}, {1, 0, 2}, {0, 1, 0, 1}, true});
    f.overlay.push_back(OverlayItem::filled({0, 0, 10, 10}, {1, 1, 1, 1}));
    f.overlay.push_back(OverlayItem::label({0, 20, 0, 0}, "Kills 3/10", 18, {1, 1, 1, 1}));
    return f;
  };
  // Fresh ids for both: the GL renderer already holds other materials, so build per renderer.
  FrameDesc fg = populate(r()), fn = populate(null);
  r().render(fg);
  null.render(fn);
  const RenderStats &g = r().stats(), &n = null.stats();
  EXPECT_EQ(g.drawCalls, n.drawCalls);
  EXPECT_EQ(g.triangles, n.triangles);
  EXPECT_EQ(g.instances, n.instances);
  EXPECT_EQ(g.culled, n.culled);
  EXPECT_EQ(g.culled, 1u);  // the box behind the camera
  EXPECT_EQ(g.particles, n.particles);
  EXPECT_EQ(g.lines, n.lines);
  EXPECT_EQ(g.overlayQuads, n.overlayQuads);
}

TEST_F(GlRendererTest, ScreenshotRoundTripsThroughPng) {
  frame.items.push_back(box({0, 0, 5}, red()));
  r().render(frame);
  std::filesystem::path file = std::filesystem::path(QL_BINARY_DIR) / "render_screenshot_test.png";
  ASSERT_TRUE(r().saveScreenshot(file.string()));
  std::string error;
  std::optional<Bitmap> back = Bitmap::load(file.string(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), kW);
  EXPECT_EQ(back->height(), kH);
  EXPECT_GT(back->mean(kW / 2 - 5, kH / 2 - 5, 10, 10).r, 150);
  EXPECT_GT(back->mean(0, 0, 5, 5).b, 200);  // top row stays on top
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace ql

/*
 * Checks how a live scene becomes a FrameDesc and then a picture. Tests set up an Engine, often
 * through BoxScene, and hand it to a SceneRenderer, whose build() fills a frame to inspect and
 * whose draw() also renders it. Most run on a NullRenderer and look at items, batches, effects and
 * logged messages. The last test draws on a real OpenGL window and reads pixels back, and is
 * skipped when no context can be had.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestWindow.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Effects.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneLook.h"
#include "platform/render/SceneRenderer.h"

namespace ql {
namespace {

// A camera at the origin looking down +z at a red box 4 m ahead, lit by a sun behind the camera.
struct BoxScene {
  Engine engine;
  // Points at a component living in engine, so it is good only as long as the object it was added
  // to.
  MeshRenderer* box = nullptr;
  BoxScene() {
    auto& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    auto& look = engine.createObject("Look");
    auto* l = look.addComponent<SceneLook>();
    // Top and horizon share one colour, so the sky can be checked in a corner without depending on
    // how the two blend.
    l->skyTop = l->skyHorizon = {0.1f, 0.2f, 0.9f, 1};
    l->ambient = {0.3f, 0.3f, 0.3f, 1};
    auto& sun = engine.createObject("Sun");
    auto* light = sun.addComponent<Light>();
    light->kind = "directional";
    light->color = {1, 1, 1, 1};
    sun.transform().setRotation(Quat::identity());  // shining along +z, onto the face we see
    auto& b = engine.createObject("Box");
    b.transform().setPosition({0, 0, 4});
    box = b.addComponent<MeshRenderer>();
    box->color = {0.9f, 0.1f, 0.1f, 1};
  }
};

TEST(SceneRendererTest, BuildsTheFrameFromTheLiveScene) {
  BoxScene s;
  NullRenderer null(640, 360);
  SceneRenderer scene(null, s.engine.assetsDir());
  FrameDesc f;
  scene.build(s.engine, f);
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_FLOAT_EQ(f.items[0].world.transformPoint({0, 0, 0}).z, 4.0f);
  EXPECT_TRUE(f.drawSky);
  EXPECT_FLOAT_EQ(f.sun.direction.z, 1.0f);  // from the directional light, not the look's default
  // Nothing here sets the aspect by hand: build() takes it from the renderer's 640 by 360 size,
  // about 1.78.
  EXPECT_FLOAT_EQ(Camera::main(s.engine)->aspect, 640.0f / 360.0f);

  // Inactive objects and disabled renderers are not drawn.
  s.box->gameObject().setActive(false);
  scene.build(s.engine, f);
  EXPECT_TRUE(f.items.empty());
}

TEST(SceneRendererTest, EachFrameStartsFreshButKeepsItsListsRoom) {
  BoxScene s;
  NullRenderer null(640, 360);
  SceneRenderer scene(null, s.engine.assetsDir());
  FrameDesc f;
  scene.build(s.engine, f);
  const std::size_t room = f.items.capacity();
  ASSERT_GE(room, 1u);

  // Last frame's look does not leak into the next: without the look object the frame falls back
  // to a fresh frame's ambient, and the list of items is refilled in the room it already had.
  const Color freshAmbient = FrameDesc{}.ambient;
  // Guards the test itself: if the look's ambient matched the default, the later comparison would
  // pass even with a leak.
  ASSERT_NE(f.ambient.r, freshAmbient.r);  // the look's own grey
  s.engine.find("Look")->setActive(false);
  // A planted leftover, which the next build must clear.
  f.lines.push_back({});
  scene.build(s.engine, f);
  EXPECT_FLOAT_EQ(f.ambient.r, freshAmbient.r);
  EXPECT_TRUE(f.lines.empty());
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.items.capacity(), room);
}

TEST(SceneRendererTest, DrawCallsFollowDistinctLooksNotObjectCount) {
  // Shared by both rounds, while the engine and scene renderer are made anew, so the batch counts
  // differ only through the number of objects.
  NullRenderer null(1280, 720);
  std::uint32_t calls[2] = {};
  for (int round = 0; round < 2; ++round) {
    Engine engine;
    auto& cam = engine.createObject("Cam");
    cam.addComponent<Camera>();
    SceneRenderer scene(null, engine.assetsDir());
    const int n = round == 0 ? 10 : 100;
    for (int i = 0; i < n; ++i) {
      auto& o = engine.createObject("Zombie");
      // Rows of ten, one metre apart; i / 10 is integer division on purpose. For i = 37, x is 7 -
      // 5 = 2 and z is 5 + 3 = 8.
      o.transform().setPosition({static_cast<float>(i % 10) - 5, 0, 5.0f + i / 10});
      auto* body = o.addComponent<MeshRenderer>();
      body->color = {0.4f, 0.5f, 0.3f, 1};
      // A second renderer on the same object gives a second item, hence 2 * n instances: 20 in the
      // first round and 200 in the second.
      auto* head = o.addComponent<MeshRenderer>();
      head->mesh = "sphere";
      head->center = {0, 1, 0};
      head->color = {0.5f, 0.6f, 0.4f, 1};
    }
    scene.draw(engine);
    calls[round] = null.stats().batches;
    EXPECT_EQ(null.stats().instances, static_cast<std::uint32_t>(2 * n));
  }
  EXPECT_EQ(calls[0], calls[1]);
}

TEST(SceneRendererTest, UnknownMeshDrawsABoxAndSaysSoOnce) {
  BoxScene s;
  s.box->mesh = "no_such_mesh";
  NullRenderer null;
  SceneRenderer scene(null, s.engine.assetsDir());
  FrameDesc f;
  scene.build(s.engine, f);
  // Built twice so that a message repeated on each frame would show up in the count.
  scene.build(s.engine, f);
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_EQ(f.items[0].mesh, null.primitiveMesh(PrimitiveShape::Box));
  EXPECT_EQ(s.engine.log().count("MeshRenderer: no mesh named \"no_such_mesh\"; drawing a box"), 1);
}

TEST(SceneRendererTest, EffectsLiveOnGameTimeAndLeaveWithTheScene) {
  BoxScene s;
  NullRenderer null;
  SceneRenderer scene(null, s.engine.assetsDir());
  FrameDesc f;
  Effects& fx = Effects::of(s.engine);
  fx.spawn(EffectKind::HitSpark, {0, 0, 3}, {0, 0, -1});
  fx.line({0, 0, 0}, {1, 0, 0}, {0, 1, 0, 1});
  scene.build(s.engine, f);
  EXPECT_GT(f.particles.size(), 0u);
  EXPECT_EQ(f.lines.size(), 1u);
  const std::size_t sparks = f.particles.size();

  s.engine.setTimeScale(0);  // paused: sparks hang in the air
  // With a time scale of 0 these two seconds add no game time, so no spark may age.
  s.engine.stepSeconds(2);
  scene.build(s.engine, f);
  EXPECT_EQ(f.particles.size(), sparks);
  EXPECT_TRUE(f.lines.empty());  // a zero-second line shows for one drawn frame

  s.engine.setTimeScale(1);
  // The same two seconds now count as game time and outlast the sparks.
  s.engine.stepSeconds(2);
  scene.build(s.engine, f);
  EXPECT_TRUE(f.particles.empty());

  // No build follows this spawn, so it is still waiting when the new scene loads and must be
  // thrown away there. The fx reference is used again after the load, so the Effects object has to
  // survive a scene change.
  fx.spawn(EffectKind::GrenadeBlast, {0, 0, 3});
  ASSERT_TRUE(s.engine.loadSceneFromText("Empty", R"({"objects": []})"));
  EXPECT_EQ(fx.pendingSpawns(), 0u);
}

TEST(SceneRendererTest, BadEffectInputIsDropped) {
  Engine e;
  Effects& fx = Effects::of(e);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A position that is not finite leaves nowhere to put the effect, so the whole spawn is dropped.
  // The bad scale in the next call only falls back, which is why particles are still expected.
  fx.spawn(EffectKind::BloodPuff, {nan, 0, 0});
  fx.spawn(EffectKind::BloodPuff, {0, 0, 0}, {0, 0, 0}, nan);  // bad scale: the usual size
  // There is no SceneRenderer here, so the test advances and emits by itself.
  fx.advance(0.0);
  fx.advance(1.0 / 60);
  FrameDesc f;
  fx.emit(f);
  EXPECT_GT(f.particles.size(), 0u);
  for (const Particle& p : f.particles) EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.size));
}

class SceneRendererGlTest : public ::testing::Test {
 protected:
  // One window serves the whole suite, as a context is costly to make. It is created even when
  // OpenGL is missing; renderer is then null and why holds the reason.
  static void SetUpTestSuite() { gl_ = new test::GlTestWindow(GraphicsApi::Gl33Core, 320, 240); }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
  }
  void SetUp() override {
    if (!gl_->renderer) GTEST_SKIP() << "no OpenGL context: " << gl_->why;
  }
  static test::GlTestWindow* gl_;
};
test::GlTestWindow* SceneRendererGlTest::gl_ = nullptr;

TEST_F(SceneRendererGlTest, DrawsTheBoxInFrontOfTheSky) {
  BoxScene s;
  // Safe to dereference because SetUp skips the test when renderer is null.
  GlRenderer& r = *gl_->renderer;
  r.setQuality(Quality::High);
  SceneRenderer scene(r, s.engine.assetsDir());
  scene.draw(s.engine);
  Bitmap img;
  ASSERT_TRUE(r.readPixels(img));
  // The folder must exist before the save. The picture is for people to look at: neither the
  // save's result nor err is checked, and only the pixels read back decide the test.
  std::filesystem::create_directories(QL_BINARY_DIR "/screenshots");
  std::string err;
  img.savePng(QL_BINARY_DIR "/screenshots/scene_box.png", err);
  // Centre: the red box. Corner: the blue sky.
  Bitmap::Mean centre = img.mean(150, 110, 20, 20), corner = img.mean(5, 5, 20, 20);
  // The centre block covers x 150 to 169 and y 110 to 129, around the middle of the 320 by 240
  // window. The limits are loose because lighting shifts the exact colours.
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.b, 80);
  EXPECT_GT(corner.b, 150);
  EXPECT_LT(corner.r, 60);
}

}  // namespace
}  // namespace ql

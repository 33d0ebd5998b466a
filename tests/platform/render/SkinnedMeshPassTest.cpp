#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GlTestWindow.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkinnedBody.h"
#include "platform/anim/ZombieRig.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SceneLook.h"
#include "platform/render/SceneRenderer.h"

namespace ql {
namespace {

constexpr int kW = 320, kH = 240;

EngineConfig assets() {
  EngineConfig c;
  c.assetsDir = QL_SOURCE_DIR "/assets";
  return c;
}

// A zombie 4 m in front of a camera at chest height, against a plain blue sky.
struct ZombieScene {
  Engine engine{assets()};
  SkinnedBody* body = nullptr;
  ZombieScene() {
    auto& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 1.0f, -4});
    auto* look = engine.createObject("Look").addComponent<SceneLook>();
    look->skyTop = look->skyHorizon = {0.1f, 0.2f, 0.9f, 1};
    look->ambient = {0.5f, 0.5f, 0.5f, 1};
    body = spawn({0, 0, 0});
    engine.step();
  }
  SkinnedBody* spawn(Vec3 at) {
    return &test::spawnZombieRig(engine, at, Quat::euler(0, 180, 0));  // facing the camera
  }
};

// Rows of the picture that hold anything but sky.
struct Rows {
  int top = -1, bottom = -1;
};
Rows bodyRows(const Bitmap& img) {
  Rows r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const Bitmap::Rgba sky = img.at(0, y);  // the sky darkens below the horizon
      const Bitmap::Rgba p = img.at(x, y);
      if (std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) < 40) continue;
      if (r.top < 0) r.top = y;
      r.bottom = y;
      break;
    }
  return r;
}

// Where a world height straight above the body lands on the picture, in rows from the top.
float rowOf(const Renderer& r, Vec3 p) {
  const Mat4& vp = r.lastPlan().camera.viewProjection;
  const float y = vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3);
  const float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
  return (1 - y / w) * 0.5f * kH;
}

void expectDrawnWithinItsBounds(GraphicsApi api) {
  test::GlTestWindow gl(api, kW, kH);
  if (!gl.renderer) GTEST_SKIP() << "no OpenGL context: " << gl.why;
  ZombieScene s;
  SceneRenderer scene(*gl.renderer, s.engine.assetsDir());
  for (bool dead : {false, true}) {
    if (dead) {
      s.body->gameObject().getComponent<Animator>()->SetBool("IsDead", true);
      s.engine.stepFrames(60);
    }
    scene.draw(s.engine);
    Bitmap img;
    ASSERT_TRUE(gl.renderer->readPixels(img));
    EXPECT_EQ(gl.renderer->stats().skinned, 1u);
    Vec3 lo, hi;
    s.body->bounds(lo, hi);
    const Rows rows = bodyRows(img);
    ASSERT_GE(rows.top, 0) << "nothing drawn, dead=" << dead;
    // The silhouette stays within the bounds' box on the picture and reaches near its top and
    // bottom (the crown of the head and the feet, or the fallen body).
    float boxTop = 1e9f, boxBottom = -1e9f;
    for (int c = 0; c < 8; ++c) {
      const float row =
          rowOf(*gl.renderer, {(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z});
      boxTop = std::min(boxTop, row);
      boxBottom = std::max(boxBottom, row);
    }
    EXPECT_GE(rows.top, boxTop - 2) << "dead=" << dead;
    EXPECT_LE(rows.top, boxTop + 10) << "dead=" << dead;
    EXPECT_LE(rows.bottom, boxBottom + 2) << "dead=" << dead;
    EXPECT_GE(rows.bottom, boxBottom - 10) << "dead=" << dead;
  }
}

TEST(SkinnedMeshPassTest, TheBodyIsDrawnWhereItsRigIsStandingAndFallen) {
  expectDrawnWithinItsBounds(GraphicsApi::Gl33Core);
}

TEST(SkinnedMeshPassTest, TheShadersRunUnderOpenGlEs) { expectDrawnWithinItsBounds(GraphicsApi::Gles30); }

// Looking straight down on a zombie standing on grey ground, the sun slanting along +x: its
// shadow darkens the ground just beside it on that side at the qualities with a shadow map,
// and not at low.
TEST(SkinnedMeshPassTest, AZombieShadowsTheGroundBesideIt) {
  test::GlTestWindow gl(GraphicsApi::Gl33Core, kW, kH);
  if (!gl.renderer) GTEST_SKIP() << "no OpenGL context: " << gl.why;
  ZombieScene s;
  Camera* cam = Camera::main(s.engine);
  ASSERT_NE(cam, nullptr);
  cam->transform().setPosition({0, 6, 0});
  cam->transform().setRotation(Quat::euler(90, 0, 0));
  SceneLook* look = s.engine.findObjectOfType<SceneLook>();
  look->sunDirection = {1, -1, 0};
  look->sunIntensity = 1;
  auto* ground = s.engine.createObject("Ground").addComponent<MeshRenderer>();
  ground->color = {0.7f, 0.7f, 0.7f, 1};
  ground->center = {0, -0.1f, 0};
  ground->size = {20, 0.2f, 20};
  s.engine.step();
  SceneRenderer scene(*gl.renderer, s.engine.assetsDir());
  struct Case {
    Quality quality;
    bool shadowed;
  };
  for (Case c : {Case{Quality::High, true}, Case{Quality::Medium, true}, Case{Quality::Low, false}}) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    scene.setQuality(c.quality);
    scene.draw(s.engine);
    Bitmap img;
    ASSERT_TRUE(gl.renderer->readPixels(img));
    const Mat4& vp = gl.renderer->lastPlan().camera.viewProjection;
    auto lum = [&](Vec3 p) {
      const Vec3 ndc = vp.transformPoint(p);
      const float w = vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3);
      const int x = static_cast<int>((ndc.x / w * 0.5f + 0.5f) * kW);
      const int y = static_cast<int>((0.5f - ndc.y / w * 0.5f) * kH);
      const Bitmap::Mean m = img.mean(x - 2, y - 2, 4, 4);
      return (m.r + m.g + m.b) / 3.0f;
    };
    // The body stands about 1.8 m tall over x = 0: with the sun at 45 degrees its shadow lies
    // on x = 0.3..1.6, the same stretch on the other side is open ground.
    const float shade = lum({1.0f, 0, 0}), open = lum({-1.0f, 0, 0});
    EXPECT_GT(open, 60);
    if (c.shadowed)
      EXPECT_LT(shade, open * 0.8f);
    else
      EXPECT_NEAR(shade, open, open * 0.05f);
  }
}

TEST(SkinnedMeshPassTest, DrawCallsStayTheSameForOneZombieOrTwenty) {
  ZombieScene s;
  NullRenderer null(kW, kH);
  SceneRenderer scene(null, s.engine.assetsDir());
  scene.draw(s.engine);
  const std::uint32_t one = null.stats().drawCalls;
  const std::uint64_t triangles = null.stats().triangles;
  for (int i = 1; i < 20; ++i)
    s.spawn({static_cast<float>(i % 5) - 2.0f, 0, 1.0f + static_cast<float>(i / 5)});
  s.engine.step();
  scene.draw(s.engine);
  EXPECT_EQ(null.stats().skinned, 20u);
  EXPECT_EQ(null.stats().drawCalls, one);
  EXPECT_GE(null.stats().triangles, triangles + 19 * 1000);
  // Low quality draws the cheaper body, still in one draw.
  null.setQuality(Quality::Low);
  scene.draw(s.engine);
  EXPECT_EQ(null.stats().drawCalls, one);
  EXPECT_LT(null.stats().triangles, triangles + 19 * 1000);
}

}  // namespace
}  // namespace ql

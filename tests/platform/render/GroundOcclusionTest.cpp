#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "GlTestWindow.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLook.h"
#include "platform/render/SceneRenderer.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 320, kH = 240;

// A grey floor 20 m across with its top at y = 0 and a 1 m crate in the middle of it (x = 0,
// z = 6), seen straight down from 8 m up under a sun straight overhead. The crate's occlusion is
// drawn by hand as the map generator would bake it: the floor within a metre of the crate sees
// a quarter of the sky, the rest all of it; 0.25 m cells from (-10, -4).
struct CrateScene {
  Engine engine;
  SceneLook* look = nullptr;
  CrateScene() {
    auto& cam = engine.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 8, 6});
    cam.transform().setRotation(Quat::angleAxis(90, Vec3::right()));  // looking down
    auto& l = engine.createObject("Look");
    look = l.addComponent<SceneLook>();
    look->ambient = {0.45f, 0.45f, 0.45f, 1};
    auto& sun = engine.createObject("Sun");
    auto* light = sun.addComponent<Light>();
    light->kind = "directional";
    light->intensity = 0.6f;
    sun.transform().setRotation(Quat::angleAxis(90, Vec3::right()));
    piece("Floor", {0, -0.1f, 6}, {20, 0.2f, 20});
    piece("Crate", {0, 0.5f, 6}, {1, 1, 1});
  }
  void piece(const char* name, Vec3 at, Vec3 size) {
    auto& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.transform().localScale = size;
    o.addComponent<MeshRenderer>()->color = {0.7f, 0.7f, 0.7f, 1};
  }
  void useOcclusion(const std::string& name) {
    look->occlusion = name;
    look->occlusionOrigin = {-10, 0, -4};
    look->occlusionCell = 0.25f;
  }
};

Bitmap crateGrid() {
  Bitmap b(80, 80);
  for (int j = 0; j < 80; ++j)
    for (int i = 0; i < 80; ++i) {
      float x = -10 + (i + 0.5f) * 0.25f, z = -4 + (j + 0.5f) * 0.25f;
      bool near = std::abs(x) < 1.5f && std::abs(z - 6) < 1.5f;
      b.set(i, j, {static_cast<std::uint8_t>(near ? 64 : 255), 0, 0, 255});
    }
  return b;
}

// An assets folder of its own with the crate's grid and a file that is no picture.
class GroundOcclusionTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    gl_ = new test::GlTestWindow(GraphicsApi::Gl33Core, kW, kH);
    dir_ = (fs::temp_directory_path() / ("ql_ground_occlusion_" + std::to_string(getpid()))).string();
    fs::create_directories(dir_ + "/textures/ao");
    std::string err;
    ASSERT_TRUE(crateGrid().savePng(dir_ + "/textures/ao/crate.png", err)) << err;
    std::ofstream(dir_ + "/textures/ao/garbled.png") << "\x89PNG but not really a picture";
  }
  static void TearDownTestSuite() {
    delete gl_;
    gl_ = nullptr;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!gl_->renderer) GTEST_SKIP() << "no OpenGL context: " << gl_->why;
  }

  struct Floor {
    float beside = 0, open = 0;  // mean red of the floor 0.3 m off the crate's side, and 4 m off
    GroundOcclusion occlusion;
  };
  static Floor draw(GlRenderer& r, CrateScene& s) {
    SceneRenderer scene(r, dir_);
    scene.draw(s.engine);
    Floor f;
    f.occlusion = scene.frame().occlusion;
    Bitmap img;
    EXPECT_TRUE(r.readPixels(img));
    // About 26 pixels to the metre at the floor: the crate spans x 145..175 on screen.
    f.beside = (img.mean(135, 116, 6, 8).r + img.mean(179, 116, 6, 8).r) / 2;
    f.open = (img.mean(50, 116, 8, 8).r + img.mean(262, 116, 8, 8).r) / 2;
    return f;
  }
  static int messages(CrateScene& s) {
    int n = 0;
    for (const std::string& line : s.engine.log().captured())
      n += line.find("SceneLook: no ground occlusion") != std::string::npos;
    return n;
  }

  static test::GlTestWindow* gl_;
  static std::string dir_;
};
test::GlTestWindow* GroundOcclusionTest::gl_ = nullptr;
std::string GroundOcclusionTest::dir_;

// `darkens`: whether the quality draws the occlusion (high only: it costs a lookup per pixel).
void expectDarkBesideTheCrate(GlRenderer& r, Quality q, bool darkens, const char* api) {
  SCOPED_TRACE(std::string(api) + " at quality " + std::to_string(static_cast<int>(q)));
  r.setQuality(q);
  CrateScene plain;
  auto without = GroundOcclusionTest::draw(r, plain);
  CrateScene baked;
  baked.useOcclusion("ao/crate");
  auto with = GroundOcclusionTest::draw(r, baked);
  EXPECT_NE(with.occlusion.texture, kInvalidId);
  // Without the grid the floor is one colour up to the crate; with it the floor beside the
  // crate is clearly darker and the open floor as it was.
  EXPECT_NEAR(without.beside, without.open, 2.0f);
  EXPECT_GT(without.open, 60.0f);
  EXPECT_NEAR(with.open, without.open, 2.0f);
  if (darkens)
    EXPECT_LT(with.beside, with.open * 0.85f);
  else
    EXPECT_NEAR(with.beside, without.beside, 0.5f);
}

TEST_F(GroundOcclusionTest, TheFloorBesideACrateDarkensWithTheBakedGrid) {
  const std::pair<Quality, bool> cases[] = {
      {Quality::Low, false}, {Quality::Medium, false}, {Quality::High, true}};
  for (auto [q, darkens] : cases) expectDarkBesideTheCrate(*gl_->renderer, q, darkens, "OpenGL");
}

TEST_F(GroundOcclusionTest, TheFloorBesideACrateDarkensUnderOpenGlEs) {
  test::GlTestWindow es(GraphicsApi::Gles30, kW, kH);
  if (!es.renderer) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << es.why;
  expectDarkBesideTheCrate(*es.renderer, Quality::High, true, "OpenGL ES");
}

TEST_F(GroundOcclusionTest, AMissingOrGarbledGridIsSaidOnceAndTheMapDrawsWithout) {
  GlRenderer& r = *gl_->renderer;
  r.setQuality(Quality::High);
  CrateScene plain;
  const Floor without = draw(r, plain);
  for (const char* name : {"ao/missing", "ao/garbled", "../outside"}) {
    SCOPED_TRACE(name);
    CrateScene s;
    s.useOcclusion(name);
    SceneRenderer scene(r, dir_);
    scene.draw(s.engine);
    scene.draw(s.engine);
    EXPECT_EQ(scene.frame().occlusion.texture, kInvalidId);
    EXPECT_EQ(messages(s), 1);
    const Floor f = draw(r, s);
    EXPECT_EQ(f.occlusion.texture, kInvalidId);
    EXPECT_NEAR(f.beside, without.beside, 0.5f);
    EXPECT_NEAR(f.open, without.open, 0.5f);
  }
}

TEST_F(GroundOcclusionTest, AGridWithoutACellSizeDarkensNothing) {
  GlRenderer& r = *gl_->renderer;
  r.setQuality(Quality::High);
  CrateScene s;
  s.useOcclusion("ao/crate");
  s.look->occlusionCell = 0;
  const Floor f = draw(r, s);
  EXPECT_EQ(f.occlusion.texture, kInvalidId);
  EXPECT_EQ(messages(s), 1);
  EXPECT_NEAR(f.beside, f.open, 2.0f);
}

}  // namespace
}  // namespace ql

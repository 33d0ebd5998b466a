#pragma once
// The game in an offscreen window, driven frame by frame as the window loop drives it: events go
// through the loop's routing (widgets first, then the input layer), the engine steps, the scene
// and its widgets are drawn. Without a window or an OpenGL context the tests skip with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/WindowLoop.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql::test {

class OffscreenGame : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.width = kWidth;
    d.height = kHeight;
    d.hidden = true;
    d.vsync = false;
    std::string why;
    auto window = Window::create(d, why);
    if (!window) GTEST_SKIP() << "no window: " << why;
    auto gl = GlRenderer::create(*window, why);
    if (!gl) GTEST_SKIP() << "no OpenGL context: " << why;
    EngineConfig c;
    c.assetsDir = QL_SOURCE_DIR "/assets";
    engine = std::make_unique<Engine>(std::move(c));
    AdsSdkConfig ads;
    ads.autoCloseMs = 50;
    engine->setService(std::make_shared<AdsSdk>(ads));
    engine->prefs().setInt(keys::FirstTime, 1);  // the first start's language question answered
    loop = std::make_unique<WindowLoop>(*engine, std::move(window), std::move(gl));
  }
  void TearDown() override {
    loop.reset();
    engine.reset();
  }

  bool load(const std::string& scene) {
    std::string err;
    bool ok = engine->loadSceneNow(scene, &err);
    EXPECT_TRUE(ok) << err;
    return ok;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->step();
      loop->drawFrame();
    }
  }
  // Game time passes without drawing each step (quicker under the sanitizers); one draw at the end
  // lays the widgets out for the next events.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine->step();
    loop->drawFrame();
  }
  const UiNode* node(std::string_view path) const {
    for (const UiNode& n : loop->scene().ui().nodes())
      if (n.object->path() == path) return &n;
    return nullptr;
  }
  static Vec2 centre(const UiNode& n) {
    return {n.windowRect.x + n.windowRect.w / 2, n.windowRect.y + n.windowRect.h / 2};
  }
  // A left click on the widget at `path` as the mouse gives it; false when it is not on screen.
  bool click(std::string_view path) {
    const UiNode* n = node(path);
    if (!n) return false;
    const Vec2 at = centre(*n);
    loop->queue(InputEvent::mouseMotion({0, 0}, at));
    loop->queue(InputEvent::mouseDown(MouseButton::Left, at));
    loop->queue(InputEvent::mouseUp(MouseButton::Left, at));
    frames(2);
    return true;
  }
  // The frame just drawn, also saved under the build tree for a look by eye.
  Bitmap shot(const std::string& name) {
    Bitmap img;
    EXPECT_TRUE(loop->scene().renderer().readPixels(img));
    std::filesystem::create_directories(QL_BINARY_DIR "/screenshots");
    std::string err;
    img.savePng(std::string(QL_BINARY_DIR "/screenshots/") + name, err);
    return img;
  }
  static float difference(const Bitmap::Mean& a, const Bitmap::Mean& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowLoop> loop;
};

}  // namespace ql::test

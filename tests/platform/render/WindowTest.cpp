/*
 * Drives a real window and renderer through resizing, SDL events and fullscreen, then checks the
 * shader sources as plain text. The window tests push events onto SDL's queue and call pumpEvents
 * before looking at the window's state or the hooks' counters. The shader test needs no window and
 * stands outside the fixture.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "platform/render/ShaderLibrary.h"

namespace ql {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so the bodies can use gl.window
    // without a null check.
    if (!gl.window) GTEST_SKIP() << "no window: " << gl.why;
  }
  test::GlTestWindow gl{GraphicsApi::Gl33Core, 200, 100};
};

TEST_F(WindowTest, ReportsItsSizeAndFollowsResizes) {
  EXPECT_EQ(gl.window->width(), 200);
  EXPECT_EQ(gl.window->height(), 100);
  // On a high-density display the drawable has more pixels than the window has units, hence a
  // lower bound here and, after the resize, a renderer compared with the drawable width.
  EXPECT_GE(gl.window->drawableWidth(), 200);
  EXPECT_FALSE(gl.window->setSize(0, 50));
  ASSERT_TRUE(gl.window->setSize(320, 180));
  gl.window->pumpEvents();
  EXPECT_EQ(gl.window->width(), 320);
  EXPECT_EQ(gl.renderer->width(), gl.window->drawableWidth());
}

TEST_F(WindowTest, EventsReachEveryHookUntilItIsRemoved) {
  int first = 0, second = 0;
  int a = gl.window->addEventHook([&](const void* e) {
    if (static_cast<const SDL_Event*>(e)->type == SDL_USEREVENT) ++first;
  });
  gl.window->addEventHook([&](const void* e) {
    if (static_cast<const SDL_Event*>(e)->type == SDL_USEREVENT) ++second;
  });
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  gl.window->pumpEvents();
  // Only the first hook goes, between two identical events, so it counts one and the other counts
  // two.
  gl.window->removeEventHook(a);
  SDL_PushEvent(&e);
  gl.window->pumpEvents();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(WindowTest, QuitAndFocusAreTracked) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the same variable can be cleared and filled again for the
  // next one.
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  gl.window->pumpEvents();
  EXPECT_TRUE(gl.window->quitRequested());
  EXPECT_FALSE(gl.window->hasFocus());
  gl.window->clearQuitRequest();
  EXPECT_FALSE(gl.window->quitRequested());
}

TEST_F(WindowTest, FullscreenToggleLeavesAUsableWindow) {
  // The offscreen driver may refuse; either way the window keeps drawing.
  bool on = gl.window->setFullscreen(true);
  if (on) {
    EXPECT_TRUE(gl.window->fullscreen());
  }
  gl.window->setFullscreen(false);
  FrameDesc frame;
  gl.renderer->render(frame);
  Bitmap img;
  EXPECT_TRUE(gl.renderer->readPixels(img));
  EXPECT_FALSE(img.empty());
  gl.window->swap();
}

TEST(ShaderLibrary, EsSourcesCarryTheirVersionAndPrecision) {
  for (int p = 0; p < kShaderProgramCount; ++p)
    for (ShaderStage s : {ShaderStage::Vertex, ShaderStage::Fragment}) {
      std::string es = ShaderLibrary::source(static_cast<ShaderProgram>(p), s, true);
      std::string gl = ShaderLibrary::source(static_cast<ShaderProgram>(p), s, false);
      // rfind with position 0 can match only at the start, so this is a prefix test. The bodies
      // are then compared from the end of the ES line that names sampler2D and from the end of the
      // desktop version line.
      EXPECT_EQ(es.rfind("#version 300 es\nprecision highp float;", 0), 0u);
      EXPECT_EQ(gl.rfind("#version 330 core\n", 0), 0u);
      // Only the first lines differ.
      EXPECT_EQ(es.substr(es.find("\n", es.find("sampler2D"))), gl.substr(gl.find('\n')));
    }
}

}  // namespace
}  // namespace ql

#pragma once
// One offscreen window and GL renderer shared by a test suite. Without a GL context the tests
// skip with the reason instead of failing: that is a property of the machine, not the code.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

namespace ql::test {

struct GlTestWindow {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string why;

  explicit GlTestWindow(GraphicsApi api = GraphicsApi::Gl33Core, int w = 320, int h = 240) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc d;
    d.width = w;
    d.height = h;
    d.vsync = false;
    d.hidden = true;
    d.api = api;
    window = Window::create(d, why);
    if (!window) return;
    renderer = GlRenderer::create(*window, why);
    if (!renderer) {
      window.reset();
      return;
    }
    // The game's own font, as the scene renderer loads it for a window.
    renderer->loadFont(std::string(QL_SOURCE_DIR) + "/assets/" + kGameFontFile);
  }
  ~GlTestWindow() {
    renderer.reset();  // before the context goes
    window.reset();
  }
};

}  // namespace ql::test

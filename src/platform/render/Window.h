#pragma once
// The game window with its OpenGL context. Works without a display under SDL's offscreen video
// driver (SDL_VIDEODRIVER=offscreen) on Mesa. SDL and GL stay behind this header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ql {

enum class GraphicsApi { Gl33Core, Gles30 };

struct WindowDesc {
  std::string title = "Quarantine Line";
  int width = 1280;  // pixels, clamped to 1..16384
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;
  GraphicsApi api = GraphicsApi::Gl33Core;
};

class Window {
 public:
  // Receives every SDL event as `const SDL_Event*` (the input layer casts it back).
  using EventHook = std::function<void(const void* sdlEvent)>;

  // Null with the reason in `error` when there is no video device or no GL context.
  static std::unique_ptr<Window> create(const WindowDesc& desc, std::string& error);
  // Hands a web address to the system's opener as one argument (no shell); false when it fails.
  static bool openUrl(const std::string& url);
  // A system message box with one OK button, over `parent` when given; waits for the player.
  // False where none can be shown (no display).
  static bool showMessage(const std::string& title, const std::string& text, const Window* parent = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const;  // window size in screen units
  int height() const;
  int drawableWidth() const;  // framebuffer size in pixels (differs on high-density screens)
  int drawableHeight() const;
  GraphicsApi api() const;

  void swap();
  bool setVsync(bool on);
  bool setFullscreen(bool on);
  bool fullscreen() const;
  bool setSize(int width, int height);
  void makeCurrent();

  // Drains SDL's queue: tracks close, focus and size itself, then hands each event to the hooks
  // in the order they were added.
  void pumpEvents();
  int addEventHook(EventHook hook);
  void removeEventHook(int id);
  bool quitRequested() const;
  void clearQuitRequest();
  bool hasFocus() const;

  // Relative mouse mode: the pointer is hidden and held, and motion arrives as deltas (look).
  bool setMouseCaptured(bool on);
  bool mouseCaptured() const;
  // Starts SDL's game-controller subsystem so the input layer sees pads (stopped with the window).
  bool startControllers(std::string& error);

  void* nativeWindow() const;  // SDL_Window*, for the input layer (relative mouse mode, text input)

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql

/*
 * Wraps one SDL window and its OpenGL context, both owned by Impl. create() starts video, sets the
 * context attributes, opens the window, makes the context and applies vsync, in that order since
 * each step needs the one before. Afterwards pumpEvents() turns SDL events into the quit and focus
 * flags and passes each event on to the hooks.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GCC announces the sanitizer with a macro, Clang through __has_feature. That test is nested
// because a preprocessor without __has_feature could not parse it in the same condition.
#define QL_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QL_HAS_LSAN 1
#endif
#endif

namespace ql {

namespace {
// Mesa's driver makes one-time allocations when the first context is created and keeps them for
// the life of the process; they are not ours to free, so the leak checker is told to look away.
struct DriverAllocations {
#ifdef QL_HAS_LSAN
  // Leak tracking is off for as long as the object lives, for everything this thread allocates;
  // without the sanitizer the struct is empty.
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GraphicsApi api = GraphicsApi::Gl33Core;
  bool quit = false;
  // Assumed until an event says otherwise.
  bool focus = true;
  bool captured = false;
  bool controllers = false;
  // Hook ids start at 1, so 0 is never handed out.
  int nextHook = 1;
  std::vector<std::pair<int, EventHook>> hooks;

  // The context goes before its window, and the subsystems last. Null members are skipped, which
  // lets create() bail out at any step after Impl exists.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const WindowDesc& desc, std::string& error) {
  // Named so that it lasts until create() returns; an unnamed temporary would end at once and
  // cover nothing.
  [[maybe_unused]] DriverAllocations quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return nullptr;
  }
  // The first window's video device, and with it the GL driver, stays up for the life of the
  // process: reopening a window skips the driver load, and the driver's bookkeeping is never
  // orphaned by an unload. Nothing shuts it down: the process's exit releases it.
  static bool videoPinned = false, driverPinned = false;
  // SDL counts subsystem starts, so this second one outlives the matching quit in each window's
  // destructor. If it fails, the next create() tries again.
  if (!videoPinned) videoPinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  auto impl = std::make_unique<Impl>();  // from here on its destructor releases the subsystem
  impl->api = desc.api;
  // These attributes are global to SDL and are read when the window and context are made, so
  // leftovers from an earlier window are cleared first.
  SDL_GL_ResetAttributes();
  if (desc.api == GraphicsApi::Gles30) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // Library loads are counted too: this extra one keeps the driver in memory after the last window
  // closes. It waits for the video pin, since a full video shutdown would unload the driver
  // anyway.
  if (videoPinned && !driverPinned) driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Zero, negative or huge sizes are pulled into range rather than refused: 0 opens as 1.
  int w = std::clamp(desc.width, 1, 16384), h = std::clamp(desc.height, 1, 16384);
  impl->window =
      SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string(desc.api == GraphicsApi::Gles30 ? "no OpenGL ES 3.0 context: "
                                                        : "no OpenGL 3.3 core context: ") +
            SDL_GetError();
    return nullptr;
  }
  // The swap interval belongs to the current context, so this must come before setVsync(). Its
  // result is ignored there: a driver that refuses vsync still yields a usable window.
  SDL_GL_MakeCurrent(impl->window, impl->context);
  std::unique_ptr<Window> win(new Window(std::move(impl)));
  win->setVsync(desc.vsync);
  return win;
}

// Window size is in screen coordinates, which high-DPI displays keep apart from pixels: a window
// 1280 wide can have 2560 drawable pixels across. Viewports need the drawable size.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

GraphicsApi Window::api() const { return impl_->api; }

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive sync where the driver has it, else plain.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool Window::setFullscreen(bool on) {
  return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::setSize(int width, int height) {
  // Unlike create(), a size below 1 is refused here, while one above 16384 is still capped.
  if (width <= 0 || height <= 0) return false;
  SDL_SetWindowSize(impl_->window, std::min(width, 16384), std::min(height, 16384));
  return true;
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void Window::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Stays set until clearQuitRequest(), so a request is not lost between polls.
    if (e.type == SDL_QUIT) impl_->quit = true;
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) impl_->focus = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) impl_->focus = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) impl_->quit = true;
    }
    // On mobile, leaving and returning to the app count as losing and gaining focus.
    if (e.type == SDL_APP_WILLENTERBACKGROUND) impl_->focus = false;
    if (e.type == SDL_APP_DIDENTERFOREGROUND) impl_->focus = true;
    // A hook may add or remove hooks: index the list afresh each step and call a copy.
    for (std::size_t i = 0; i < impl_->hooks.size(); ++i) {
      EventHook hook = impl_->hooks[i].second;
      // The event is a local reused by the next poll, so a hook must copy whatever it wants to
      // keep.
      if (hook) hook(&e);
    }
  }
}

int Window::addEventHook(EventHook hook) {
  // Ids only count up, so a stale id cannot remove a newer hook.
  int id = impl_->nextHook++;
  impl_->hooks.emplace_back(id, std::move(hook));
  return id;
}

void Window::removeEventHook(int id) {
  std::erase_if(impl_->hooks, [id](const auto& h) { return h.first == id; });
}

bool Window::quitRequested() const { return impl_->quit; }
void Window::clearQuitRequest() { impl_->quit = false; }
bool Window::hasFocus() const { return impl_->focus; }
void* Window::nativeWindow() const { return impl_->window; }

bool Window::setMouseCaptured(bool on) {
  // captured changes only after SDL agrees, so a failed switch can simply be tried again.
  if (on == impl_->captured) return true;
  if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) return false;
  impl_->captured = on;
  return true;
}

bool Window::mouseCaptured() const { return impl_->captured; }

bool Window::startControllers(std::string& error) {
  // Starting twice is harmless: the flag keeps it to one start, matched by one quit in the
  // destructor.
  if (impl_->controllers) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no game controllers: ") + SDL_GetError();
    return false;
  }
  impl_->controllers = true;
  return true;
}

bool Window::openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

bool Window::showMessage(const std::string& title, const std::string& text, const Window* parent) {
  // Without a parent the box belongs to no window, so it can report that create() failed.
  SDL_Window* w = parent ? parent->impl_->window : nullptr;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), w) == 0;
}

}  // namespace ql

// The SDL functions the game calls, each forwarding to SDL's library, which is loaded by the
// first of them that runs. A headless run never opens a window, so it never maps SDL and the
// fifty-odd libraries SDL needs (X11, Wayland, PulseAudio, ALSA and theirs), which would cost it
// more start-up time than all its own work.
//
// Without the library every function returns what SDL returns on failure, and SDL_GetError says
// why, so "cannot open a window" reaches the player with the reason and the game plays on as it
// does without a display. The browser build links SDL itself and leaves this file out.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Library {
  void* handle = nullptr;
  std::string error;
};

const Library& library() {
  static const Library lib = [] {
    Library l;
    l.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
      const char* why = dlerror();
      l.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : "");
    }
    return l;
  }();
  return lib;
}

void* symbol(const char* name) {
  const Library& lib = library();
  return lib.handle ? dlsym(lib.handle, name) : nullptr;
}

}  // namespace

// Each forwarder looks its function up once; `fallback` is SDL's own failure value.
#define QL_SDL_FORWARD(Ret, fallback, name, params, args)                      \
  extern "C" Ret SDLCALL name params {                                         \
    static const auto real = reinterpret_cast<decltype(&name)>(symbol(#name)); \
    if (!real) return fallback;                                                \
    return real args;                                                          \
  }

extern "C" const char* SDLCALL SDL_GetError(void) {
  static const auto real = reinterpret_cast<decltype(&SDL_GetError)>(symbol("SDL_GetError"));
  if (!real) return library().handle ? "SDL_GetError missing" : library().error.c_str();
  return real();
}

QL_SDL_FORWARD(int, -1, SDL_InitSubSystem, (Uint32 flags), (flags))
QL_SDL_FORWARD(void, void(), SDL_QuitSubSystem, (Uint32 flags), (flags))
QL_SDL_FORWARD(Uint32, 0, SDL_WasInit, (Uint32 flags), (flags))
QL_SDL_FORWARD(int, 0, SDL_PollEvent, (SDL_Event * event), (event))
QL_SDL_FORWARD(int, -1, SDL_PushEvent, (SDL_Event * event), (event))
QL_SDL_FORWARD(SDL_Window*, nullptr, SDL_CreateWindow,
               (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags))
QL_SDL_FORWARD(void, void(), SDL_DestroyWindow, (SDL_Window * window), (window))
QL_SDL_FORWARD(void, void(), SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QL_SDL_FORWARD(void, void(), SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
QL_SDL_FORWARD(Uint32, 0, SDL_GetWindowFlags, (SDL_Window * window), (window))
QL_SDL_FORWARD(int, -1, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
QL_SDL_FORWARD(int, -1, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled))
QL_SDL_FORWARD(int, -1, SDL_OpenURL, (const char* url), (url))
QL_SDL_FORWARD(int, -1, SDL_ShowSimpleMessageBox,
               (Uint32 flags, const char* title, const char* message, SDL_Window* window),
               (flags, title, message, window))
QL_SDL_FORWARD(void, void(), SDL_GL_ResetAttributes, (void), ())
QL_SDL_FORWARD(int, -1, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
QL_SDL_FORWARD(int, -1, SDL_GL_LoadLibrary, (const char* path), (path))
QL_SDL_FORWARD(SDL_GLContext, nullptr, SDL_GL_CreateContext, (SDL_Window * window), (window))
QL_SDL_FORWARD(void, void(), SDL_GL_DeleteContext, (SDL_GLContext context), (context))
QL_SDL_FORWARD(int, -1, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
QL_SDL_FORWARD(void, void(), SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QL_SDL_FORWARD(int, -1, SDL_GL_SetSwapInterval, (int interval), (interval))
QL_SDL_FORWARD(void, void(), SDL_GL_SwapWindow, (SDL_Window * window), (window))
QL_SDL_FORWARD(SDL_GameController*, nullptr, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
QL_SDL_FORWARD(void, void(), SDL_GameControllerClose, (SDL_GameController * controller), (controller))
QL_SDL_FORWARD(SDL_Joystick*, nullptr, SDL_GameControllerGetJoystick, (SDL_GameController * controller),
               (controller))
QL_SDL_FORWARD(SDL_JoystickID, -1, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))

#pragma once
// OpenGL for the renderer's backend files only: libepoxy's loader on the desktop, the browser's
// WebGL2 (OpenGL ES 3.0) where the game is built for the web.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
inline bool qlDesktopGl() { return false; }
#else
#include <epoxy/gl.h>
inline bool qlDesktopGl() { return epoxy_is_desktop_gl(); }
#endif

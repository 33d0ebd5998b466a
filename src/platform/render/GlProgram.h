#pragma once
// Compiling and linking a shader program, for the renderer's passes. OpenGL backend only: include
// after GlApi.h.
#include <string>

#include "platform/render/GlApi.h"

namespace ql {

// The program made of these two stages; 0 with `error` set ("<name> vertex shader does not
// compile: ...", "<name> shaders do not link: ...") when the driver refuses them.
GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name,
                   std::string& error);

}  // namespace ql

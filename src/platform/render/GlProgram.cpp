/*
 * Turns a vertex and a fragment source into one linked GL program, deleting what was already made
 * when a step fails and handing the driver's log back as text. Callers test the result for 0.
 */
#include "platform/render/GlProgram.h"

namespace ql {

namespace {

GLuint compile(GLenum stage, const std::string& src, const char* name, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The buffer starts zeroed and takes at most 2047 bytes with the terminator, so a longer log
    // arrives cut short.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name,
                   std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // Deleting an attached shader only marks it; GL frees it with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
    error = std::string(name) + " shaders do not link: " + log;
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

}  // namespace ql

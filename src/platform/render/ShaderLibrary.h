#pragma once
// The renderer's GLSL, written once in the subset shared by GLSL 330 core (desktop) and GLSL ES
// 3.00 (phones); only the first lines differ.
#include <string>

namespace ql {

// MeshPlain: the mesh shader without bumps, highlights, shadows or triplanar blending (low).
enum class ShaderProgram { Mesh, MeshPlain, Shadow, Sky, Particle, Line, Overlay };
inline constexpr int kShaderProgramCount = 7;
enum class ShaderStage { Vertex, Fragment };

class ShaderLibrary {
 public:
  // Complete source with the #version line (and precision qualifiers for ES).
  static std::string source(ShaderProgram program, ShaderStage stage, bool es);
  static const char* name(ShaderProgram program);
  // The lighting functions every lit pass shares (litColor, sunShadow, fogAmount, toDisplay and
  // their uniforms); a pass's fragment shader puts it after the #version lines and before its
  // own code, and sets the uniforms with GlLighting.
  static const char* lighting();
};

}  // namespace ql

#pragma once
// The renderer's GLSL, written once in the subset shared by GLSL 330 core (desktop) and GLSL ES
// 3.00 (phones); only the first lines differ.
#include <string>

namespace ql {

enum class ShaderProgram { Mesh, Sky, Particle, Line, Overlay };
inline constexpr int kShaderProgramCount = 5;
enum class ShaderStage { Vertex, Fragment };

class ShaderLibrary {
 public:
  // Complete source with the #version line (and precision qualifiers for ES).
  static std::string source(ShaderProgram program, ShaderStage stage, bool es);
  static const char* name(ShaderProgram program);
};

}  // namespace ql

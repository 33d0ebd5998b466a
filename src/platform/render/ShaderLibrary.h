#pragma once
// The renderer's GLSL, written once in the subset shared by GLSL 330 core (desktop) and GLSL ES
// 3.00 (phones); only the first lines differ.
#include <string>

#include "platform/render/Renderer.h"

namespace ql {

enum class ShaderProgram { Mesh, Shadow, Sky, Particle, Line, Overlay };
inline constexpr int kShaderProgramCount = 6;
enum class ShaderStage { Vertex, Fragment };

// What a mesh program is built with: at most one way of laying a texture on (none: a flat
// colour), then bumps from a normal map, the sun's shadow (one filtered lookup, or four for a
// softer edge with kMeshSoftShadows), the plain surfaces of low quality (no bumps, highlights
// or shadows, a square for the sRGB curve) or no light at all; then the map's baked ground
// occlusion, for a lit surface on a map that has one.
inline constexpr unsigned kMeshUv = 1, kMeshBox = 2, kMeshTriplanar = 4, kMeshBumps = 8, kMeshShadows = 16,
                          kMeshSoftShadows = 32, kMeshPlain = 64, kMeshUnlit = 128, kMeshOcclusion = 256;
inline constexpr unsigned kMeshFeatureCount = 512;  // feature sets are below this

class ShaderLibrary {
 public:
  // Complete source with the #version line (and precision qualifiers for ES); `features` are
  // the mesh program's.
  static std::string source(ShaderProgram program, ShaderStage stage, bool es, unsigned features = 0);
  // The mesh features a material draws with, reduced to those that change its picture: a plain
  // surface has no bumps or shadows, an unlit one no light, bumps need a world projection.
  // `shadows`: kMeshShadows, with kMeshSoftShadows, or 0.
  static unsigned meshFeatures(TextureMapping mapping, bool textured, bool bumps, bool unlit, bool plain,
                               unsigned shadows);
  // "#define QL_..." lines for the features (the lighting's QL_SHADOWS, QL_SOFT_SHADOWS,
  // QL_PLAIN and QL_OCCLUSION among them).
  static std::string defines(unsigned features);
  static const char* name(ShaderProgram program);
  // The lighting functions every lit pass shares (litColor, sunShadow, fogAmount, toDisplay and
  // their uniforms); a pass's fragment shader puts it after the #version lines and before its
  // own code, and sets the uniforms with GlLighting.
  static const char* lighting();
  // For the vertex shader of a lit pass: lightList(mask), which turns an instance's mask of the
  // frame's lamps that reach it into the list litColor takes (as a flat int).
  static const char* lightList();
};

}  // namespace ql

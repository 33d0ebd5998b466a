#pragma once
// Draws its object as one mesh with one material: a primitive shape ("box", "sphere", "capsule",
// "cylinder", "plane") or a mesh registered by name with the scene renderer. The mesh is placed by
// the object's world transform (scale included), after the local `center` and `size`, so the
// parts of a box rig can be sized without extra child objects.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color{1, 1, 1, 1};  // alpha < 1 draws blended
  // PNG under assets/textures/ (".png" optional), or one of the textures the game draws itself
  // (MaterialTextures: "brick", "concrete", ...), which bring their own normal map; empty: none.
  std::string texture;
  std::string normalMap;  // PNG under assets/textures/ for a PNG texture's bumps; empty: none
  // "uv": the mesh's own texture coordinates; "box" and "triplanar": laid along the world's
  // axes, uvScale then being repeats per metre (see TextureMapping). Anything else reads "uv".
  std::string mapping = "uv";
  Vec2 uvScale{1, 1};  // texture repeats across the mesh
  bool unlit = false;  // colour as given, untouched by lights and shade
  Color emissive{0, 0, 0, 1};
  Vec3 center{0, 0, 0};    // local offset of the mesh, in the object's space
  Vec3 size{1, 1, 1};      // local scale of the mesh, before the object's scale
  Color tint{1, 1, 1, 1};  // run-time multiplier (hit flashes) that needs no new material
  // False for what only takes shadows: a floor or ground with nothing under it, which would
  // otherwise fill the whole shadow map.
  bool castShadows = true;

  // The transform the mesh is drawn with.
  Mat4 worldMatrix() const;
};

}  // namespace ql

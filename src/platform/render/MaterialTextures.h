#pragma once
// The maps' surface textures, drawn by code instead of shipped as pictures: concrete, floor
// tiles, brick, asphalt and road, painted and rusted metal, corrugated container sides, wood,
// linoleum, seat fabric, train windows and stained plaster. Each comes as a colour map (alpha:
// roughness) and a tangent-space normal map, seamless so they repeat, and light enough that a
// piece's own colour tints them (the road and the window carry their own colours). The guns'
// finishes ("gunskin/...", GunSkinTextures) are made here too.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/Bitmap.h"

namespace ql {

struct MaterialTexture {
  Bitmap color;   // RGB albedo, A roughness (0 polished .. 255 matt)
  Bitmap normal;  // RGB = normal * 0.5 + 0.5, z towards the viewer
};

class MaterialTextures {
 public:
  // The names a MeshRenderer's texture can give instead of a file (the guns' finishes aside).
  static const std::vector<std::string_view>& names();
  static bool known(std::string_view name);
  // The texture `name` at size x size (a power of two, 16..1024), the same for the same
  // arguments; nullopt for an unknown name or size.
  static std::optional<MaterialTexture> make(std::string_view name, int size = 256);
};

}  // namespace ql

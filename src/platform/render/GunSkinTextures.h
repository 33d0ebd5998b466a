#pragma once
// The guns' finishes, drawn by code: a skin's pattern (camouflage, stripes, digital, hexagons,
// marble), grip stippling, bare steel and polished chrome. A texture is named
//
//   "gunskin/<pattern>/<finish>/<main rrggbb>/<second rrggbb>"
//
// pattern: plain, camo, stripes, digital, hex, marble, grip or steel; finish: paint or chrome.
// The renderer multiplies the texture by the part's colour, which is the main colour, so the
// texture holds the second colour as a share of the main one; where the second colour is not
// darker than the main one the pattern is drawn in a darker shade of the main colour instead.
// Chrome lays a mirrored sky and horizon over the pattern and is polished (alpha: roughness).
// Seeded and fixed: the same name always gives the same picture, and it repeats seamlessly.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/MaterialTextures.h"

namespace ql {

class GunSkinTextures {
 public:
  static bool known(std::string_view name);
  // nullopt for a name that does not parse or a size that is not a power of two in 16..1024.
  static std::optional<MaterialTexture> make(std::string_view name, int size = 256);
  // The name for a pattern and finish in two colours.
  static std::string name(std::string_view pattern, std::string_view finish, Color main, Color second);
};

}  // namespace ql

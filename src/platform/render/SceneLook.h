#pragma once
// The look of a map, one per scene: ambient light, fog, the sky gradient and the sun. Scenes
// without one draw with a clear daylight look. A look may name its map's baked ground occlusion
// (assets/textures/<occlusion>.png, from the map generator): the picture's red is how much sky a
// point just above the floor sees, its green the floor's height above occlusionOrigin.y in
// fiftieths of a metre; pixel (0, 0) has its corner at occlusionOrigin's x and z, columns run
// along +x and rows along +z, occlusionCell metres apart.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class SceneLook : public Component {
 public:
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.55f, 0.6f, 1};
  float fogStart = 20;  // metres from the camera
  float fogEnd = 120;   // metres; fully fogged past it
  Color skyTop{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizon{0.70f, 0.78f, 0.86f, 1};
  Vec3 sunDirection{-0.4f, -1.0f, -0.3f};  // the way the light travels
  Color sunColor{1.0f, 0.96f, 0.88f, 1};
  float sunIntensity = 1;
  std::string occlusion;  // empty: none
  Vec3 occlusionOrigin;
  float occlusionCell = 0.25f;
};

}  // namespace ql

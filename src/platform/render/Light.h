#pragma once
// A light on an object. "directional": the map's sun, shining along the object's forward (the
// first active one replaces the SceneLook's sun). "point": a lamp at the object's position that
// lights nothing beyond `range`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class Light : public Component {
 public:
  std::string kind = "point";  // "point" or "directional"
  Color color{1, 0.85f, 0.6f, 1};
  float intensity = 1;  // [Limit: >= 0]
  float range = 8;      // metres [Limit: > 0]

  bool directional() const { return kind == "directional"; }
};

}  // namespace ql

#pragma once
// The first-person guns' shapes, built by code (GunMeshBuilder) when a renderer first asks for
// them. A gun model is a few meshes, one per part that takes its own colour or moves on its own:
// "receiver" (the body colour: receiver, slide, stock, handguard), "grip" (the accent colour:
// grip, furniture), "barrel" (bare metal: barrel, sights, rails, trigger), and where the gun has
// them "magazine", "pump", "cylinder", "drum", "tank" or "barrel1" (a minigun's turning barrels).
// A MeshRenderer names one as "gun/<model>/<part>", e.g. "gun/pump_shotgun/pump"; the models are
// named after the arsenal's pictures ("service_pistol", "assault_rifle", ...). Model metres as
// the balance table's boxes: x right, y up, z forward; the barrel ends where the table's does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace ql {

struct GunModelPart {
  std::string name;
  MeshData mesh;
};

class GunModels {
 public:
  static const std::vector<std::string_view>& models();
  // True for "gun/<model>/<part>" of a known model and one of its parts.
  static bool known(std::string_view meshName);
  // The mesh a MeshRenderer names; nullopt for an unknown name. lowDetail: the cheaper model.
  static std::optional<MeshData> mesh(std::string_view meshName, bool lowDetail);
  // Every part of a model (empty for an unknown model).
  static std::vector<GunModelPart> build(std::string_view model, bool lowDetail);
};

}  // namespace ql

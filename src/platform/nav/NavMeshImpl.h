#pragma once
// Inside the nav backend only: the Detour objects behind a NavMesh. Forward declarations keep
// Detour's headers in the backend sources.
#include <cstdint>
#include <optional>

#include "platform/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace ql {

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;        // owns its tile data
  dtNavMeshQuery* query = nullptr;  // for this mesh's own queries; crowds make their own
  dtQueryFilter* filter = nullptr;  // every walkable polygon, at unit cost
  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  // The mesh point nearest `point` that lies inside the box of half size `halfExtent`, and its
  // polygon. Detour searches polygons by their (coarse) bounds, so its answer can fall outside
  // the box; such answers are refused here so that "near the mesh" means the same everywhere.
  // `only` narrows the search to the polygons that filter lets through (default: all walkable).
  std::optional<Vec3> nearest(Vec3 point, Vec3 halfExtent, std::uint64_t* polygon = nullptr,
                              const dtQueryFilter* only = nullptr) const;
};

}  // namespace ql

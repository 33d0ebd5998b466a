#pragma once
// Bakes a navigation mesh from triangle soup, with an optional cache on disk so that a level
// whose static geometry has not changed loads its mesh instead of baking it again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

class NavMesh;

// Static level geometry in world space: vertices and triangles as index triples. Which triangles
// are walkable is decided by their slope, so winding matters: a walkable face is counter-clockwise
// when seen from above.
//
// Triangles are only surfaces: a hollow shape taller than an agent would get a floor inside it.
// Boxes added with addBox are also filled solid, so the ground they stand on is not walkable
// under them; their tops are.
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, each in [0, vertices.size())
  // Solid volumes: each the unit cube [-0.5, 0.5]^3 moved by the transform.
  std::vector<Mat4> solidBoxes;

  // Appends the unit cube [-0.5, 0.5]^3 moved by `transform` (outward faces, filled solid).
  void addBox(const Mat4& transform);
  // Appends an axis-aligned box between two corners.
  void addBox(Vec3 min, Vec3 max);
  // Appends other geometry moved by `transform`.
  void append(const NavGeometry& other, const Mat4& transform = Mat4::identity());
  std::size_t triangleCount() const { return indices.size() / 3; }
};

// What kind of agent the mesh is baked for, and how finely. Lengths in metres, angles in degrees.
struct NavBakeSettings {
  float agentRadius = 0.4f;           // the mesh keeps this far from walls [Limit: >= 0]
  float agentHeight = 1.8f;           // clearance needed under ceilings [Limit: >= 3 cell heights]
  float agentMaxClimb = 0.4f;         // highest step walked up [Limit: >= 0]
  float agentMaxSlope = 45.0f;        // steepest walkable slope [Limits: 0 <= value < 90]
  float cellSize = 0.2f;              // horizontal voxel size [Limits: 0.01 <= value <= 10]
  float cellHeight = 0.1f;            // vertical voxel size [Limits: 0.01 <= value <= 10]
  float regionMinSize = 1.6f;         // islands smaller than this side length (m) are dropped
  float regionMergeSize = 4.0f;       // regions smaller than this side length (m) are merged
  float edgeMaxLength = 12.0f;        // longest polygon edge along walls [Limit: >= 0; 0 = unlimited]
  float edgeMaxError = 1.3f;          // how far a simplified wall may stray, in cells [Limit: > 0]
  float detailSampleDistance = 6.0f;  // height sampling step, in cells [0 or >= 0.9]
  float detailSampleMaxError = 1.0f;  // allowed height error, in cell heights [Limit: >= 0]
  // Agents wider than agentRadius (the bosses) walk only where the mesh keeps this far from walls;
  // the strip between the two clearances is flagged for narrow agents only. 0 (or agentRadius or
  // less) bakes no such strip. The default fits the brute's 0.66 m half-width with room for the
  // mesh's simplified edges. [Limits: 0 <= value <= 100]
  float wideAgentRadius = 0.8f;
};

// Polygon flags of a baked mesh: every walkable polygon has kNavWalkable; those at least
// wideAgentRadius from walls also have kNavWide.
constexpr unsigned short kNavWalkable = 1;
constexpr unsigned short kNavWide = 2;

// Outcome of a bake or a cache load. On failure `mesh` is empty and `message` says why.
struct NavBakeResult {
  bool ok = false;
  bool fromCache = false;  // the mesh was read from the cache, no bake ran
  std::string message;
  std::shared_ptr<NavMesh> mesh;
};

class NavMeshBuilder {
 public:
  using LogFn = std::function<void(std::string_view)>;

  explicit NavMeshBuilder(NavBakeSettings settings = {});

  const NavBakeSettings& settings() const { return settings_; }
  // Empty (the default) disables the cache. The directory is created when a mesh is first saved.
  void setCacheDirectory(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
  // Receives one line for each cache problem (damaged file, failed write).
  void setLog(LogFn log) { log_ = std::move(log); }

  // Loads the cached mesh for this geometry and these settings, else bakes it (and caches it).
  NavBakeResult build(const NavGeometry& geometry) const;
  // Bakes without looking at the cache.
  NavBakeResult bake(const NavGeometry& geometry) const;

  // The error for these settings, or an empty string when they can be baked.
  static std::string validate(const NavBakeSettings& settings);

 private:
  NavBakeSettings settings_;
  std::filesystem::path cacheDir_;
  LogFn log_;
};

}  // namespace ql

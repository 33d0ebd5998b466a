#pragma once
// A baked navigation mesh and the queries the game asks of it. Queries are cheap but not
// thread-safe: like everything else, they run on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ql {

enum class NavPathStatus {
  None,      // no path: an end is off the mesh
  Partial,   // the goal cannot be reached; the path ends at the nearest reachable point
  Complete,  // the path reaches the goal
};

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  std::vector<Vec3> corners;  // start, each turn, end (empty when status is None)
  float length() const;
};

// A walk along the mesh surface from a start point towards an end point.
struct NavRayHit {
  bool hit = false;    // a mesh edge stopped the walk before the end
  float fraction = 1;  // how far along start -> end the walk got, 0 to 1
  Vec3 position;       // where it stopped (height interpolated between the ends)
  Vec3 normal;         // the edge's normal when hit, else zero
};

class NavMesh {
 public:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Wraps mesh data as produced by data(). Returns null and sets `error` when the data is not a
  // mesh of this build's format.
  static std::shared_ptr<NavMesh> fromData(std::span<const std::uint8_t> data, std::string* error);
  // The mesh in its saved form, for the cache.
  std::vector<std::uint8_t> data() const;

  int polygonCount() const;
  // The agent radius the mesh keeps from walls; wider agents keep to its kNavWide polygons.
  float bakedAgentRadius() const;
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;

  // The nearest point on the mesh within a box of half size `halfExtent` around `point`.
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtent = {1, 2, 1}) const;
  // Shortest path between the mesh points nearest `from` and `to` (each within `halfExtent`).
  NavPath findPath(Vec3 from, Vec3 to, Vec3 halfExtent = {1, 2, 1}) const;
  // Walks the surface from the mesh point nearest `from` towards `to`; empty when `from` has no
  // mesh point within `halfExtent`.
  std::optional<NavRayHit> raycast(Vec3 from, Vec3 to, Vec3 halfExtent = {1, 2, 1}) const;

  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ql

/*
 * Turns a byte buffer into a one-tile Detour mesh and answers nearest-point, path and ray queries
 * on it. Loading checks the layout by hand, copies the bytes into memory the mesh will own, then
 * sets up one query object and one filter next to the mesh. Path and ray queries first snap their
 * ends (a ray just its start) to the mesh through Impl::nearest, which also yields the polygon
 * reference Detour starts from. The query object keeps its search nodes as shared scratch memory,
 * so two queries must not overlap even though the methods are const. Unusable query input gives an
 * empty result, while a failed load gives null and a message.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstring>

#include "platform/nav/NavMeshImpl.h"

namespace ql {

namespace {

// Enough for a path across one of our maps; a search that runs out returns a partial path.
constexpr int kQueryNodes = 4096;
// A corridor longer than this is cut at its far end. Its last polygon is then not the goal's, so
// findPath reports it as Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// NaN compares false with everything and would slip through range tests, so the queries refuse it
// up front.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Zero is allowed on an axis: the point found must then match on that axis, apart from the slack
// in nearest().
bool usableExtent(Vec3 e) { return finite(e) && e.x >= 0 && e.y >= 0 && e.z >= 0; }

// Detour trusts the counts in a tile's header and the indices in its polygons. Check them against
// the buffer first, so that foreign data is refused instead of read out of bounds.
std::string checkLayout(const unsigned char* data, std::size_t size) {
  // Copied out rather than cast, because the caller's bytes need not be aligned for the struct.
  // The polygon, detail and tree records below are copied for the same reason.
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return "navigation mesh data is not in this build's format";
  // The counts are signed ints in the header, so a damaged one may be negative as well as huge.
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // The upper limit keeps the size sums below within range: 2^24 polygons of 32 bytes make 2^29
  // bytes, which still fits the int that dtAlign4 takes.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return "navigation mesh data has impossible counts";
  if (h.polyCount == 0 || h.vertCount == 0) return "navigation mesh data holds no polygons";
  // Requiring one detail mesh per polygon lets the loop below use the same index i for both
  // arrays. With no off-mesh connections, each polygon is a real one with at least three corners.
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount)
    return "navigation mesh data has an unexpected layout";
  // Detour pads each section to a multiple of four bytes, so the sizes must be rounded the same
  // way or the offsets drift.
  auto bytes = [](std::size_t each, int count) {
    return static_cast<std::size_t>(dtAlign4(static_cast<int>(each * static_cast<std::size_t>(count))));
  };
  const std::size_t header = bytes(sizeof(dtMeshHeader), 1);
  const std::size_t verts = bytes(sizeof(float) * 3, h.vertCount);
  const std::size_t polys = bytes(sizeof(dtPoly), h.polyCount);
  const std::size_t links = bytes(sizeof(dtLink), h.maxLinkCount);
  const std::size_t details = bytes(sizeof(dtPolyDetail), h.detailMeshCount);
  const std::size_t detailVerts = bytes(sizeof(float) * 3, h.detailVertCount);
  const std::size_t detailTris = bytes(4, h.detailTriCount);
  const std::size_t bv = bytes(sizeof(dtBVNode), h.bvNodeCount);
  const std::size_t total = header + verts + polys + links + details + detailVerts + detailTris + bv;
  // The length must match exactly. From here on, the section offsets computed from the counts are
  // known to lie inside the buffer.
  if (total != size) return "navigation mesh data has the wrong length for its counts";

  const unsigned char* polyBytes = data + header + verts;
  const unsigned char* detailBytes = polyBytes + polys + links;
  const unsigned char* triBytes = detailBytes + details + detailVerts;
  // Walks each polygon together with its detail mesh, so that indices in both can be checked
  // against that polygon's own vertex count.
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly p;
    std::memcpy(&p, polyBytes + static_cast<std::size_t>(i) * sizeof(dtPoly), sizeof p);
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return "bad polygon in mesh data";
    for (int k = 0; k < p.vertCount; ++k) {
      if (p.verts[k] >= h.vertCount) return "bad polygon vertex in mesh data";
      // A neighbour is 0 for a wall, carries DT_EXT_LINK for a tile border, and is otherwise the
      // polygon's index plus one. With 5 polygons, 5 is therefore valid (the last one) and 6 is
      // not.
      const unsigned short n = p.neis[k];
      if (!(n & DT_EXT_LINK) && n != 0 && n > h.polyCount) return "bad polygon link in mesh data";
    }
    dtPolyDetail d;
    std::memcpy(&d, detailBytes + static_cast<std::size_t>(i) * sizeof(dtPolyDetail), sizeof d);
    // The sums are widened to 64 bits so that a huge base cannot wrap round and appear to fit.
    if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
        static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
      return "bad detail mesh in mesh data";
    for (int t = 0; t < d.triCount; ++t) {
      // Four bytes per triangle: three corner indices, then edge flags. Corner indices below
      // p.vertCount name the polygon's own vertices and the following ones its detail vertices, so
      // 4 corners and 2 detail vertices allow 0 to 5.
      const unsigned char* tri = triBytes + (static_cast<std::size_t>(d.triBase) + t) * 4;
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= p.vertCount + d.vertCount) return "bad detail triangle in mesh data";
    }
  }
  const unsigned char* bvBytes = triBytes + detailTris;
  // An inner node's skip may land exactly on the node count, which ends the traversal. With 10
  // nodes, node 4 may hold -6 (4 + 6 = 10) but not -7.
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, bvBytes + static_cast<std::size_t>(i) * sizeof(dtBVNode), sizeof node);
    // Leaves name a polygon; inner nodes a negative skip that must stay inside the tree.
    if (node.i >= h.polyCount || (node.i < 0 && i - node.i > h.bvNodeCount))
      return "bad bounding tree in mesh data";
  }
  return {};
}

}  // namespace

// Also runs for a half-built Impl when fromData gives up early; Detour's free functions accept
// null. The query goes first because it points into the mesh.
NavMesh::Impl::~Impl() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  delete filter;
}

// Snaps a point to the mesh. `only` replaces the default filter for one search, and `polygon` is
// written on success alone, so a caller's initial value survives a miss.
std::optional<Vec3> NavMesh::Impl::nearest(Vec3 point, Vec3 halfExtent, std::uint64_t* polygon,
                                           const dtQueryFilter* only) const {
  // dtPolyRef is 32 or 64 bits depending on how Detour is built; callers carry it as 64 bits and
  // cast it back.
  static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));
  if (!finite(point) || !usableExtent(halfExtent)) return std::nullopt;
  dtPolyRef ref = 0;
  float found[3];
  // Finding nothing still counts as success in Detour and shows only as a zero reference, so both
  // are tested. Passing &point.x relies on x, y and z lying next to each other in Vec3.
  if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtent.x, only ? only : filter, &ref, found)) ||
      ref == 0)
    return std::nullopt;
  // A hair of slack for the rounding in Detour's own arithmetic.
  constexpr float kSlack = 1e-3f;
  // Detour picks polygons whose bounds touch the box, so the closest point on one may lie outside
  // it. With point x 5 and extent 1, a find at x 6.4 is 1.4 away and is refused.
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(found[axis] - point[axis]) > halfExtent[axis] + kSlack) return std::nullopt;
  if (polygon) *polygon = ref;
  return Vec3{found[0], found[1], found[2]};
}

// Sums the straight pieces between corners; a path with no corner or a single one has length 0.
float NavPath::length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

// The caller's buffer is only read and may be freed afterwards, since the mesh works on its own
// copy. `error` may be null and is left untouched on success.
std::shared_ptr<NavMesh> NavMesh::fromData(std::span<const std::uint8_t> data, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<NavMesh> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  // Detour reads its header straight from the buffer, so refuse anything too short for one.
  if (data.size() < sizeof(dtMeshHeader) || data.size() > 0x7fffffffu)
    return fail("navigation mesh data has a bad size (" + std::to_string(data.size()) + " bytes)");
  if (std::string why = checkLayout(data.data(), data.size()); !why.empty()) return fail(std::move(why));

  auto impl = std::make_unique<Impl>();
  impl->mesh = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  impl->filter = new dtQueryFilter();
  // Returning early is enough here: the Impl destructor releases whichever parts were allocated.
  if (!impl->mesh || !impl->query) return fail("out of memory for the navigation mesh");

  const int size = static_cast<int>(data.size());
  // This must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (!copy) return fail("out of memory for the navigation mesh");
  std::memcpy(copy, data.data(), data.size());
  if (dtStatusFailed(impl->mesh->init(copy, size, DT_TILE_FREE_DATA))) {
    // On failure the mesh did not take the buffer.
    dtFree(copy);
    return fail("navigation mesh data was refused by Detour");
  }
  // The mesh owns the copy by now, so a failure here must not free it again; destroying impl does
  // that.
  if (dtStatusFailed(impl->query->init(impl->mesh, kQueryNodes)))
    return fail("could not set up navigation queries");
  return std::make_shared<NavMesh>(std::move(impl));
}

// Copies out the bytes of tile 0, which is the whole mesh because init with a single buffer
// creates one tile. The result is empty if there is no tile.
std::vector<std::uint8_t> NavMesh::data() const {
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  if (!tile || !tile->data || tile->dataSize <= 0) return {};
  return {tile->data, tile->data + tile->dataSize};
}

int NavMesh::polygonCount() const {
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  return tile && tile->header ? tile->header->polyCount : 0;
}

// Without a tile both bounds are the zero vector, which can't be told from a real corner at the
// origin.
Vec3 NavMesh::boundsMin() const {
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  if (!tile || !tile->header) return {};
  const float* b = tile->header->bmin;
  return {b[0], b[1], b[2]};
}

Vec3 NavMesh::boundsMax() const {
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  if (!tile || !tile->header) return {};
  const float* b = tile->header->bmax;
  return {b[0], b[1], b[2]};
}

float NavMesh::bakedAgentRadius() const {
  const dtNavMesh& mesh = *impl_->mesh;
  const dtMeshTile* tile = mesh.getMaxTiles() > 0 ? mesh.getTile(0) : nullptr;
  return tile && tile->header ? tile->header->walkableRadius : 0.0f;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtent) const {
  return impl_->nearest(point, halfExtent);
}

// Snaps both ends, finds the corridor of polygons between them, then pulls a straight line through
// it to get the corners. The result keeps status None until the last step has succeeded, so an
// early return is always an empty path.
NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 halfExtent) const {
  NavPath result;
  if (!finite(from) || !finite(to) || !usableExtent(halfExtent)) return result;
  const dtNavMeshQuery& q = *impl_->query;
  std::uint64_t startPoly = 0, endPoly = 0;
  const auto startPoint = impl_->nearest(from, halfExtent, &startPoly);
  const auto endPoint = impl_->nearest(to, halfExtent, &endPoly);
  if (!startPoint || !endPoint) return result;
  const auto startRef = static_cast<dtPolyRef>(startPoly), endRef = static_cast<dtPolyRef>(endPoly);
  float start[3] = {startPoint->x, startPoint->y, startPoint->z};
  float end[3] = {endPoint->x, endPoint->y, endPoint->z};

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int polyCount = 0;
  dtStatus status =
      q.findPath(startRef, endRef, start, end, impl_->filter, polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount <= 0) return result;

  // A partial path ends on the polygon nearest the goal; aim for the closest point on it.
  float goal[3] = {end[0], end[1], end[2]};
  // Detour reports success for an unreachable goal too, so the last polygon decides. Running out
  // of search nodes or corridor space ends up here as well.
  const bool partial = polys[static_cast<std::size_t>(polyCount - 1)] != endRef;
  // The line must end inside the corridor. If the last polygon stops at x 4 and the goal is at x
  // 9, the path ends on the polygon's edge at x 4.
  if (partial && dtStatusFailed(q.closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], end,
                                                     goal, nullptr)))
    return result;

  std::vector<float> corners(static_cast<std::size_t>(kMaxCorners) * 3);
  int cornerCount = 0;
  if (dtStatusFailed(q.findStraightPath(start, goal, polys.data(), polyCount, corners.data(), nullptr,
                                        nullptr, &cornerCount, kMaxCorners)) ||
      cornerCount <= 0)
    return result;
  result.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const float* c = &corners[static_cast<std::size_t>(i) * 3];
    result.corners.push_back({c[0], c[1], c[2]});
  }
  result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return result;
}

// Only the start is snapped to the mesh; `to` may lie off it, since the walk simply stops at the
// edge on the way.
std::optional<NavRayHit> NavMesh::raycast(Vec3 from, Vec3 to, Vec3 halfExtent) const {
  if (!finite(from) || !finite(to) || !usableExtent(halfExtent)) return std::nullopt;
  const dtNavMeshQuery& q = *impl_->query;
  std::uint64_t startPoly = 0;
  const auto startPoint = impl_->nearest(from, halfExtent, &startPoly);
  if (!startPoint) return std::nullopt;
  const auto startRef = static_cast<dtPolyRef>(startPoly);
  float start[3] = {startPoint->x, startPoint->y, startPoint->z};

  float t = 0;
  float normal[3] = {0, 0, 0};
  std::array<dtPolyRef, 256> visited{};
  int visitedCount = 0;
  // Detour walks in the xz plane and ignores the height of `to`, so the end height has to be
  // worked out below.
  if (dtStatusFailed(q.raycast(startRef, start, &to.x, impl_->filter, &t, normal, visited.data(),
                               &visitedCount, static_cast<int>(visited.size()))))
    return std::nullopt;

  NavRayHit hit;
  const Vec3 s{start[0], start[1], start[2]};
  // Detour answers FLT_MAX when the ray reached its end unobstructed.
  if (t >= 1.0f) {
    hit.position = to;
    // The last polygon visited is the one under the end point, so its surface gives the height. If
    // that lookup fails, the height of `to` stays.
    if (visitedCount > 0) {
      float h = to.y;
      if (dtStatusSucceed(q.getPolyHeight(visited[static_cast<std::size_t>(visitedCount - 1)], &to.x, &h)))
        hit.position.y = h;
    }
    return hit;
  }
  hit.hit = true;
  hit.fraction = t;
  // Measured from the snapped start, not from `from`: a start at x 0, an end at x 8 and t 0.25
  // give x 2.
  hit.position = lerp(s, to, t);
  hit.normal = {normal[0], normal[1], normal[2]};
  return hit;
}

}  // namespace ql

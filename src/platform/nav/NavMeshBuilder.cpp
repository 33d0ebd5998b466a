/*
 * Bakes triangles and solid boxes into a navigation mesh with Recast, and keeps finished meshes in
 * an optional disk cache. NavGeometry collects the input; build() looks in the cache and falls
 * back to bake(), which voxelizes the geometry, filters and shrinks the walkable cells, traces
 * them into polygons and has pack() turn those into Detour data. The steps depend on their order,
 * since each one reads what the one before left in the grid. Settings are in metres and are turned
 * into cells once, in configFor. Failures come back as a result with a message, and a step that
 * fails inside Recast adds the first error Recast logged.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"

namespace ql {

namespace {

// A Recast context that keeps the first error so that a failed bake can say what went wrong.
class BakeContext : public rcContext {
 public:
  // Logging stays on because doLog needs it; the timers are of no use here.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  // Later errors are dropped, since they tend to follow from the first. The text is copied because
  // the message buffer belongs to Recast.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty() && msg && len > 0)
      firstError.assign(msg, static_cast<std::size_t>(len));
  }
};

// The free function is part of the type, so the pointers stay plain-sized, and any early return
// from a bake releases the grids built so far.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Beyond this many cells the bake would take seconds and hundreds of megabytes: the level is too
// large for the cell size.
constexpr long long kMaxCells = 4096LL * 4096LL;
// Area of the strip along walls where only agents up to the baked radius fit.
constexpr unsigned char kNarrowArea = 1;

NavBakeResult failure(std::string message) {
  NavBakeResult r;
  r.message = std::move(message);
  return r;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns the reason the geometry can't be baked, or an empty string. Recast indexes the vertex
// array without checking, so bad indices have to be caught here.
std::string checkGeometry(const NavGeometry& g) {
  if (g.vertices.empty() || g.indices.empty()) return "navigation bake: the geometry is empty";
  if (g.indices.size() % 3 != 0)
    return "navigation bake: " + std::to_string(g.indices.size()) + " indices do not make whole triangles";
  // The vertices are later flattened to three floats each and counted in int, hence a third of the
  // int range.
  if (g.vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3) ||
      g.indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return "navigation bake: the geometry is too large";
  for (std::size_t i = 0; i < g.vertices.size(); ++i)
    if (!finite(g.vertices[i]))
      return "navigation bake: vertex " + std::to_string(i) + " is not a finite point";
  for (std::size_t i = 0; i < g.solidBoxes.size(); ++i)
    for (float v : g.solidBoxes[i].m)
      if (!std::isfinite(v))
        return "navigation bake: solid box " + std::to_string(i) + " has a transform that is not finite";
  const int count = static_cast<int>(g.vertices.size());
  // Indices come in threes, so index 7 is reported as part of triangle 2.
  for (std::size_t i = 0; i < g.indices.size(); ++i)
    if (g.indices[i] < 0 || g.indices[i] >= count)
      return "navigation bake: triangle " + std::to_string(i / 3) + " refers to vertex " +
             std::to_string(g.indices[i]) + " of " + std::to_string(count);
  return {};
}

// Where the vertical line through (x, z) runs inside the unit cube moved by `box`.
bool columnThroughBox(const Mat4& toLocal, float x, float z, float* yMin, float* yMax) {
  // The line is taken into the box's space as origin + t * dir. It starts at height 0 and dir is
  // one world unit up, so t is the world height itself, even for a rotated or scaled box.
  const Vec3 origin = toLocal.transformPoint({x, 0, z});
  const Vec3 dir = toLocal.transformVector({0, 1, 0});
  float t0 = -std::numeric_limits<float>::max(), t1 = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = dir[axis];
    // The line runs parallel to this pair of faces: it is either between them for its whole length
    // or misses the box. This also avoids dividing by almost zero.
    if (std::abs(d) < 1e-9f) {
      if (o < -0.5f || o > 0.5f) return false;
      continue;
    }
    // Narrows the range to the part between both faces. For a box 2 high centred at y 3, o is -1.5
    // and d is 0.5, giving 2 to 4.
    float a = (-0.5f - o) / d, b = (0.5f - o) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    // An empty range means the line leaves one pair of faces before it enters another, so it
    // passes the box by.
    if (t0 > t1) return false;
  }
  *yMin = t0;
  *yMax = t1;
  return true;
}

// Fills each solid box's columns with unwalkable spans. Merged with the box's own faces, this
// leaves one solid column per cell whose top keeps the top face's walkable flag.
bool fillSolids(rcContext& ctx, const NavGeometry& g, rcHeightfield& hf, int mergeThreshold) {
  for (const Mat4& box : g.solidBoxes) {
    const Mat4 toLocal = box.inverseAffine();
    Vec3 lo{std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max()};
    Vec3 hi{-std::numeric_limits<float>::max(), 0, -std::numeric_limits<float>::max()};
    // The footprint in x and z comes from all eight corners, because a tilted box may reach
    // furthest with any of them.
    for (float cx : {-0.5f, 0.5f})
      for (float cy : {-0.5f, 0.5f})
        for (float cz : {-0.5f, 0.5f}) {
          const Vec3 p = box.transformPoint({cx, cy, cz});
          lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
        }
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    // Clamped to the grid. For a box wholly outside it the first cell ends up past the last one,
    // and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) * ics)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) * ics)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) * ics)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) * ics)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // Each cell is sampled at its centre. The footprint of a turned box includes cells the box
        // doesn't cover, and those are skipped.
        const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
        const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
        float y0 = 0, y1 = 0;
        if (!columnThroughBox(toLocal, wx, wz, &y0, &y1)) continue;
        // Rounded outwards so that the span covers the box: with cells 0.2 high and the grid
        // starting at 0, heights 0.5 to 1.1 become 2 to 6.
        const float bottom = std::floor((y0 - hf.bmin[1]) * ich);
        const float top = std::ceil((y1 - hf.bmin[1]) * ich);
        const float maxHeight = static_cast<float>(RC_SPAN_MAX_HEIGHT);
        // Clamped while still a float, because converting a value outside the range of unsigned
        // short is undefined.
        const auto smin = static_cast<unsigned short>(clampf(bottom, 0, maxHeight));
        const auto smax = static_cast<unsigned short>(clampf(top, 0, maxHeight));
        // Clamping can squash a span to nothing, and an empty span must not enter the grid.
        if (smax <= smin) continue;
        // When two merged spans have tops within mergeThreshold, Recast keeps the higher area id.
        // RC_NULL_AREA is the lowest, so a walkable top face wins over this filling.
        if (!rcAddSpan(&ctx, hf, x, z, smin, smax, RC_NULL_AREA, mergeThreshold)) return false;
      }
  }
  return true;
}

// Recast's settings for a bake, in cells, over the geometry's bounds.
rcConfig configFor(const NavBakeSettings& s, const float* verts, int nv) {
  // Lengths are rounded to the cautious side: height and radius up, climb down. Height 1.9 at 0.2
  // per cell gives 10 cells, climb 0.5 gives 2, and radius 0.5 at 0.3 per cell gives 2.
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  const float minCells = s.regionMinSize / cfg.cs, mergeCells = s.regionMergeSize / cfg.cs;
  // The settings are side lengths while Recast wants areas in cells: 2 m at 0.25 per cell is 8
  // cells, so 64. The cap keeps the conversion to int in range.
  cfg.minRegionArea = static_cast<int>(std::min(minCells * minCells, 1e8f));
  cfg.mergeRegionArea = static_cast<int>(std::min(mergeCells * mergeCells, 1e8f));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The distance is given in cells and turned into metres, so 6 at cell size 0.3 samples every 1.8
  // m. Zero turns the sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  // Let the voxel grid hold a whole agent above the highest floor.
  cfg.bmax[1] += s.agentHeight;

  return cfg;
}

// Why a voxel grid this size cannot be baked; empty when it can.
std::string checkGridSize(const rcConfig& cfg) {
  // Worked out in double, and before Recast computes its own int sizes, so that an enormous level
  // is refused instead of overflowing them. At cell size 0.2, 1000 m by 1000 m makes 25 million
  // cells, above the limit of about 16.8 million.
  const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
  const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
  if (cellsX < 1 || cellsZ < 1) return "navigation bake: the geometry is flat in x or z, nothing to walk on";
  if (cellsX * cellsZ > static_cast<double>(kMaxCells))
    return "navigation bake: the level is too large for cell size " + std::to_string(cfg.cs) + " (" +
           std::to_string(static_cast<long long>(cellsX)) + " x " +
           std::to_string(static_cast<long long>(cellsZ)) + " cells)";
  // A span stores its heights in a few bits, so a taller grid could not be represented.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= RC_SPAN_MAX_HEIGHT)
    return "navigation bake: the level is too tall for cell height " + std::to_string(cfg.ch);
  return {};
}

// The polygons handed to Detour and packed into a navigation mesh.
NavBakeResult pack(const rcPolyMesh& pm, const rcPolyMeshDetail& dm, const NavBakeSettings& s,
                   const rcConfig& cfg) {
  // Starts zeroed, which leaves the off-mesh connections empty, as NavMesh::fromData requires.
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  // These three are in metres, taken from the settings and not from the cell counts in cfg. The
  // radius is what bakedAgentRadius() later returns.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets Detour find polygons near a point without scanning the whole tile.
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size) || !data || size <= 0)
    return failure("navigation bake failed while packing the Detour mesh");
  // Goes through the same loader as cached data, so a fresh mesh passes the same checks. The
  // loader copies the bytes, which is why they are freed here whatever the outcome.
  std::string error;
  auto mesh = NavMesh::fromData(std::span<const std::uint8_t>(data, static_cast<std::size_t>(size)), &error);
  dtFree(data);
  if (!mesh) return failure("navigation bake: " + error);
  NavBakeResult r;
  r.ok = true;
  r.mesh = std::move(mesh);
  return r;
}

// After the erosion by the agent radius: the cells within wideAgentRadius of a wall become the
// narrow area, the rest keeps its area.
bool markNarrowStrip(rcContext& ctx, const NavBakeSettings& s, int walkableRadius,
                     rcCompactHeightfield& chf) {
  // The first erosion already took walkableRadius cells, so only the difference is eroded now.
  // Radius 0.5 and wide radius 1.0 at cell size 0.25 are 2 and 4 cells, leaving a strip 2 cells
  // wide.
  const int wideCells = static_cast<int>(std::ceil(s.wideAgentRadius / chf.cs));
  // When rounding makes both radii equal in cells there is no strip, and all remaining cells count
  // as wide.
  if (s.wideAgentRadius <= s.agentRadius || wideCells <= walkableRadius) return true;
  const auto count = static_cast<std::size_t>(chf.spanCount);
  // Erosion clears the area of the cells it removes. The copy tells cells lost just now, which
  // become the strip, from those that were unwalkable before, which must stay so.
  const std::vector<unsigned char> before(chf.areas, chf.areas + count);
  if (!rcErodeWalkableArea(&ctx, wideCells - walkableRadius, chf)) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (before[i] != RC_NULL_AREA && chf.areas[i] == RC_NULL_AREA)
      chf.areas[i] = kNarrowArea;
    else
      chf.areas[i] = before[i];
  return true;
}

}  // namespace

// Adds a unit cube moved by the transform as 8 vertices and 12 triangles. The transform is also
// kept in solidBoxes, because triangles alone describe a hollow shell and the bake has to fill the
// inside.
void NavGeometry::addBox(const Mat4& transform) {
  static constexpr float c[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, -.5f, .5f},
                                    {-.5f, -.5f, .5f},  {-.5f, .5f, -.5f}, {.5f, .5f, -.5f},
                                    {.5f, .5f, .5f},    {-.5f, .5f, .5f}};
  // Each face counter-clockwise seen from outside, so the top comes out walkable.
  static constexpr int faces[6][4] = {{4, 7, 6, 5}, {0, 1, 2, 3}, {0, 4, 5, 1},
                                      {2, 6, 7, 3}, {0, 3, 7, 4}, {1, 5, 6, 2}};
  // Read before the new vertices go in, so that it points at the first of them.
  const int base = static_cast<int>(vertices.size());
  solidBoxes.push_back(transform);
  for (const auto& v : c) vertices.push_back(transform.transformPoint({v[0], v[1], v[2]}));
  for (const auto& f : faces) {
    // Splits the quad along its first and third corner, keeping the winding. For the top face and
    // base 8 this gives 12, 15, 14 and 12, 14, 13.
    for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + k);
  }
}

// Expressed as a scaled and moved unit cube: corners (0, 0, 0) and (4, 2, 6) give the centre (2,
// 1, 3) and the size (4, 2, 6).
void NavGeometry::addBox(Vec3 min, Vec3 max) {
  const Vec3 size = max - min;
  addBox(Mat4::trs((min + max) * 0.5f, Quat::identity(), size));
}

// Adds a transformed copy of the other geometry. Its indices count from its own first vertex, so
// they are shifted by the number already here: with 8 vertices present, index 2 becomes 10.
void NavGeometry::append(const NavGeometry& other, const Mat4& transform) {
  const int base = static_cast<int>(vertices.size());
  for (Vec3 v : other.vertices) vertices.push_back(transform.transformPoint(v));
  const int count = static_cast<int>(other.vertices.size());
  // A bad index stays bad (-1), so the bake reports it instead of it pointing at our vertices.
  for (int i : other.indices) indices.push_back(i >= 0 && i < count ? base + i : -1);
  // The box's own transform applies first and the new one after it, matching what happened to its
  // vertices.
  for (const Mat4& box : other.solidBoxes) solidBoxes.push_back(transform * box);
}

NavMeshBuilder::NavMeshBuilder(NavBakeSettings settings) : settings_(settings) {}

// Returns the first setting that is out of range as a message, or an empty string.
std::string NavMeshBuilder::validate(const NavBakeSettings& s) {
  auto bad = [](const char* what, float v) {
    return std::string("navigation bake: ") + what + " " + std::to_string(v) + " is out of range";
  };
  const float values[] = {s.agentRadius,    s.agentHeight,  s.agentMaxClimb,        s.agentMaxSlope,
                          s.cellSize,       s.cellHeight,   s.regionMinSize,        s.regionMergeSize,
                          s.edgeMaxLength,  s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError,
                          s.wideAgentRadius};
  // This has to come first: NaN fails every comparison, so it would pass all the range tests
  // below.
  for (float v : values)
    if (!std::isfinite(v)) return "navigation bake: a setting is not a finite number";
  // Checked before the agent settings, which are divided by the cell height.
  if (s.cellSize < 0.01f || s.cellSize > 10.0f) return bad("cell size", s.cellSize);
  if (s.cellHeight < 0.01f || s.cellHeight > 10.0f) return bad("cell height", s.cellHeight);
  if (s.agentRadius < 0 || s.agentRadius > 100.0f) return bad("agent radius", s.agentRadius);
  if (s.wideAgentRadius < 0 || s.wideAgentRadius > 100.0f) return bad("wide agent radius", s.wideAgentRadius);
  // The agent must be between 3 and 255 cells tall. With cells 0.2 high that is 0.6 m to 51 m.
  if (s.agentHeight < 3 * s.cellHeight || s.agentHeight / s.cellHeight > 255.0f)
    return bad("agent height", s.agentHeight);
  if (s.agentMaxClimb < 0 || s.agentMaxClimb / s.cellHeight > 255.0f)
    return bad("agent max climb", s.agentMaxClimb);
  if (s.agentMaxSlope < 0 || s.agentMaxSlope >= 90.0f) return bad("agent max slope", s.agentMaxSlope);
  if (s.regionMinSize < 0 || s.regionMergeSize < 0) return bad("region size", s.regionMinSize);
  if (s.edgeMaxLength < 0) return bad("edge max length", s.edgeMaxLength);
  if (s.edgeMaxError <= 0) return bad("edge max error", s.edgeMaxError);
  // Zero means no sampling. Values between 0 and 0.9 are refused, because configFor would quietly
  // treat them as zero.
  if (s.detailSampleDistance < 0 || (s.detailSampleDistance > 0 && s.detailSampleDistance < 0.9f))
    return bad("detail sample distance", s.detailSampleDistance);
  if (s.detailSampleMaxError < 0) return bad("detail sample max error", s.detailSampleMaxError);
  return {};
}

// Returns the cached mesh for this geometry and these settings, or bakes one and stores it.
// Without a cache directory it goes straight to bake().
NavBakeResult NavMeshBuilder::build(const NavGeometry& geometry) const {
  if (cacheDir_.empty()) return bake(geometry);
  // Checked before the key is computed, so bad input is refused without touching the cache. bake()
  // repeats both checks because it is also reached without a cache.
  if (std::string why = checkGeometry(geometry); !why.empty()) return failure(std::move(why));
  if (std::string why = validate(settings_); !why.empty()) return failure(std::move(why));

  const NavMeshCache cache(cacheDir_, log_);
  const std::uint64_t key = NavMeshCache::key(geometry, settings_);
  if (auto data = cache.load(key)) {
    std::string error;
    if (auto mesh = NavMesh::fromData(*data, &error)) {
      NavBakeResult r;
      r.ok = true;
      r.fromCache = true;
      r.mesh = std::move(mesh);
      return r;
    }
    // Data that was read but doesn't load is reported and then handled like a miss: the mesh is
    // baked again and stored under the same key.
    cache.reportDamaged(key, error);
  }
  NavBakeResult r = bake(geometry);
  // Failed bakes aren't stored, so the next build tries again.
  if (r.ok) cache.store(key, r.mesh->data());
  return r;
}

// Runs the whole Recast pipeline without looking at the cache. Each return on the way frees the
// grids through their owning pointers.
NavBakeResult NavMeshBuilder::bake(const NavGeometry& geometry) const {
  if (std::string why = checkGeometry(geometry); !why.empty()) return failure(std::move(why));
  if (std::string why = validate(settings_); !why.empty()) return failure(std::move(why));
  const NavBakeSettings& s = settings_;

  // Recast reads flat arrays; copy rather than reinterpret the vector of points.
  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  for (Vec3 v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.triangleCount());

  // The bounds must pass checkGridSize before rcCalcGridSize turns them into int cell counts.
  rcConfig cfg = configFor(s, verts.data(), nv);
  if (std::string why = checkGridSize(cfg); !why.empty()) return failure(std::move(why));
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  BakeContext ctx;
  // Names the step that failed and adds Recast's own message if it logged one.
  auto fail = [&](const char* step) {
    std::string m = std::string("navigation bake failed while ") + step;
    if (!ctx.firstError.empty()) m += ": " + ctx.firstError;
    return failure(std::move(m));
  };

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("allocating the voxel grid");
  // Starts as zeros, the unwalkable area, because Recast only marks the triangles flat enough to
  // walk on and leaves the others as they are.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, geometry.indices.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, geometry.indices.data(), areas.data(), nt, *solid,
                            cfg.walkableClimb))
    return fail("rasterizing triangles");
  // Has to run before the filters. A floor passing through a box would otherwise still have open
  // space above it inside the box and count as walkable.
  if (!fillSolids(ctx, geometry, *solid, cfg.walkableClimb)) return fail("filling solid boxes");
  // These work on the solid grid, so they precede compaction. The first lets agents step onto low
  // obstacles such as kerbs, the second drops ledges next to a deep fall, and the third drops
  // floors without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the voxel grid");
  // The compact grid holds all that later steps need, so the large voxel grid is released early.
  solid.reset();
  if (chf->spanCount == 0) return failure("navigation bake: no walkable surface in the geometry");
  // Shrinks the walkable area by the agent's radius, so that the agent's centre can go anywhere on
  // the mesh without its body touching a wall.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail("keeping the agent radius from walls");
  // Comes after the erosion, whose result it shrinks further, and before the regions. Regions
  // don't mix areas, so each polygon ends up wholly inside or wholly outside the narrow strip.
  if (!markNarrowStrip(ctx, s, cfg.walkableRadius, *chf)) return fail("marking where wide agents fit");
  // Watershed regions give the tidiest polygons for open floors with scattered obstacles.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
  // The border is 0 because the level is baked as one tile with no neighbours to match.
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("tracing contours");
  // Regions below the minimum size are discarded, so a grid with walkable cells can still end
  // without a contour.
  if (contours->nconts == 0)
    return failure("navigation bake: no walkable surface is large enough for the agent");

  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
    return fail("building polygons");
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  // Samples heights from the compact grid, which therefore can't be released before this step.
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("building the detail mesh");
  chf.reset();
  contours.reset();

  if (pmesh->npolys == 0)
    return failure("navigation bake: no walkable surface is large enough for the agent");
  // Polygons store vertex indices in 16 bits, and 0xffff marks an unused corner. Checking here
  // gives a clearer message than the failure in pack() would.
  if (pmesh->nverts >= 0xffff)
    return failure("navigation bake: the mesh has too many vertices (" + std::to_string(pmesh->nverts) +
                   "); raise the cell size");
  // Agents up to the baked radius may use both kinds of polygon, wider ones those with kNavWide.
  // Detour's default filter skips a polygon whose flags are 0, so this loop is what makes the mesh
  // usable at all.
  for (int i = 0; i < pmesh->npolys; ++i) {
    const unsigned char area = pmesh->areas[i];
    pmesh->flags[i] = area == RC_WALKABLE_AREA ? (kNavWalkable | kNavWide)
                      : area == kNarrowArea    ? kNavWalkable
                                               : 0;
  }

  return pack(*pmesh, *dmesh, s, cfg);
}

}  // namespace ql

/*
 * Sorts a frame's contents into what the renderer draws. build() works out the camera first, since
 * culling and every distance depend on it, then picks the lights, then batches the items, whose
 * light masks refer to the lights just picked, and last takes particles and lines. casters()
 * repeats the culling and batching for a shadow map's own view. Both reuse keys_ as scratch space,
 * so nothing in it outlives a call.
 */
#include "platform/render/DrawBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace ql {

namespace {

// A point p is on the inner side when dot(n, p) + d >= 0.
struct Plane {
  Vec3 n;
  float d;
};

// A point is in view when each of its clip coordinates x, y and z lies between -w and w. Adding a
// row of the matrix to the w row gives the plane for one bound, subtracting it the plane for the
// other.
void frustumPlanes(const Mat4& m, Plane out[6]) {
  auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
  int k = 0;
  for (const auto* r : rows)
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n{r3[0] + sign * (*r)[0], r3[1] + sign * (*r)[1], r3[2] + sign * (*r)[2]};
      float d = r3[3] + sign * (*r)[3];
      float len = n.length();
      // Unit normals make d a distance in world units, which the callers compare with a radius. A
      // row too short to divide by is left as it is.
      if (len > 1e-8f) {
        n = n / len;
        d /= len;
      }
      out[k++] = {n, d};
    }
}

// The longest axis column, so a sphere still encloses an unevenly scaled mesh: scales of 1, 3 and
// 2 give 3.
float maxScale(const Mat4& w) {
  auto col = [&](int c) { return Vec3{w.m[c * 4], w.m[c * 4 + 1], w.m[c * 4 + 2]}.sqrLength(); };
  return std::sqrt(std::max({col(0), col(1), col(2)}));
}

}  // namespace

float lightMask(const std::vector<PointLight>& lights, Vec3 centre, float radius) {
  // Lights 0 and 2 in reach give binary 101, returned as 5.0. Eight bits go no higher than 255,
  // which a float holds exactly.
  unsigned mask = 0;
  for (std::size_t i = 0; i < lights.size() && i < 8; ++i)
    if (distance(lights[i].position, centre) < lights[i].range + radius) mask |= 1u << i;
  return static_cast<float>(mask);
}

namespace {

void toLine(const DebugLine& l, std::vector<LineVertex>& out) {
  out.push_back({{l.from.x, l.from.y, l.from.z}, {l.color.r, l.color.g, l.color.b, l.color.a}});
  out.push_back({{l.to.x, l.to.y, l.to.z}, {l.color.r, l.color.g, l.color.b, l.color.a}});
}

}  // namespace

CameraBasis DrawBatcher::cameraBasis(const CameraDesc& cam, float aspect) {
  CameraBasis b;
  aspect = aspect > 1e-4f ? aspect : 1.0f;
  if (cam.useMatrices) {
    b.view = cam.view;
    b.projection = cam.projection;
    // The inverse view takes camera space to the world: its origin is the eye, and forward is -z
    // because GL's view space looks down that axis.
    Mat4 inv = cam.view.inverseAffine();
    b.position = inv.transformPoint({0, 0, 0});
    b.right = inv.transformVector({1, 0, 0}).normalized();
    b.up = inv.transformVector({0, 1, 0}).normalized();
    b.forward = inv.transformVector({0, 0, -1}).normalized();
    // A perspective matrix holds 1 / tan(half angle) in these two cells, so a value of 2 gives a
    // tangent of 0.5.
    float px = cam.projection.at(0, 0), py = cam.projection.at(1, 1);
    b.tanHalfX = std::fabs(px) > 1e-6f ? 1.0f / px : 1.0f;
    b.tanHalfY = std::fabs(py) > 1e-6f ? 1.0f / py : 1.0f;
  } else {
    // At 180 degrees the half angle's tangent would blow up, and near and far must be positive and
    // apart for the projection's divisions.
    float fov = clampf(cam.fovYDeg, 1.0f, 179.0f);
    float n = std::max(cam.nearClip, 1e-3f);
    float f = std::max(cam.farClip, n + 1e-3f);
    Quat r = cam.rotation.normalized();
    b.position = cam.position;
    b.forward = r * Vec3{0, 0, 1};
    Vec3 up = r * Vec3{0, 1, 0};
    b.view = Mat4::lookAt(cam.position, cam.position + b.forward, up);
    // The world is left-handed (x right, y up, z forward) and GL's view space right-handed: mirror
    // x so the world's right is the screen's right. The mirror turns the winding of every
    // triangle, which the renderer's face culling takes into account.
    for (int c = 0; c < 4; ++c) b.view.at(0, c) = -b.view.at(0, c);
    b.projection = Mat4::perspective(fov, aspect, n, f);
    b.right = cross(up, b.forward).normalized();
    // Derived again from the other two, so that the three axes are at right angles.
    b.up = cross(b.forward, b.right);
    b.tanHalfY = std::tan(fov * kDeg2Rad * 0.5f);
    // With a 90 degree field of view and an aspect of 1.5, tanHalfY is 1 and tanHalfX 1.5.
    b.tanHalfX = b.tanHalfY * aspect;
  }
  b.viewProjection = b.projection * b.view;
  const Mat4& v = b.view;
  // The determinant of the view's rotation part is negative when it flips handedness. The branch
  // above with the mirrored x row gives that; for matrices handed in, it has to be measured.
  float det = v.at(0, 0) * (v.at(1, 1) * v.at(2, 2) - v.at(1, 2) * v.at(2, 1)) -
              v.at(0, 1) * (v.at(1, 0) * v.at(2, 2) - v.at(1, 2) * v.at(2, 0)) +
              v.at(0, 2) * (v.at(1, 0) * v.at(2, 1) - v.at(1, 1) * v.at(2, 0));
  b.mirrored = det < 0;
  return b;
}

// Appends to the lists in `out` and adds to its culled count without resetting them, so the plan
// must come in empty.
void DrawBatcher::build(const FrameDesc& frame, const QualitySettings& quality, float aspect,
                        const std::vector<MeshInfo>& meshes, const std::vector<bool>& blendedMaterials,
                        FramePlan& out) {
  out.camera = cameraBasis(frame.camera, aspect);
  const CameraBasis& cam = out.camera;
  Plane planes[6];
  frustumPlanes(cam.viewProjection, planes);
  invalid_ = 0;

  // Lights: those whose reach comes nearest the camera.
  int maxLights = std::clamp(quality.maxPointLights, 0, kMaxPointLights);
  byDistance_.clear();
  for (std::uint32_t i = 0; i < frame.pointLights.size(); ++i) {
    const PointLight& l = frame.pointLights[i];
    if (l.range <= 0 || l.intensity <= 0) continue;
    // A light of range 10 at 12 m scores 2 and goes before one of range 1 at 5 m, which scores 4.
    // A score below 0 means the camera stands within its reach. The index settles ties the same
    // way each time.
    byDistance_.push_back({distance(l.position, cam.position) - l.range, i});
  }
  std::sort(byDistance_.begin(), byDistance_.end());
  for (std::size_t i = 0; i < byDistance_.size() && static_cast<int>(i) < maxLights; ++i)
    out.lights.push_back(frame.pointLights[byDistance_[i].second]);

  // Items: cull, then sort by (blended, material, mesh) so each pair becomes one instanced draw.
  keys_.clear();
  for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    // Ids count from 1, so an id equal to the list's size is still valid and names the last entry.
    if (it.mesh == kInvalidId || it.mesh > meshes.size() || it.material == kInvalidId ||
        it.material > blendedMaterials.size()) {
      ++invalid_;
      continue;
    }
    Vec3 centre{it.world.m[12], it.world.m[13], it.world.m[14]};
    float radius = meshes[it.mesh - 1].radius * maxScale(it.world);
    const float away = distance(centre, cam.position);
    bool visible = away - radius <= quality.drawDistance;
    // An item goes only when its whole sphere is behind one plane: with a radius of 2, a centre
    // 1.5 outside stays and one 2.5 outside is culled.
    for (int p = 0; visible && p < 6; ++p) visible = dot(planes[p].n, centre) + planes[p].d >= -radius;
    if (!visible) {
      ++out.culled;
      continue;
    }
    std::uint64_t blended = blendedMaterials[it.material - 1] ? 1 : 0;
    // Bit 63 puts blended items after all opaque ones; the material sits above the mesh, so opaque
    // material 2 with mesh 5 gives 0x200000005. Material ids must stay below 2^31 or they would
    // run into the blended bit.
    keys_.push_back({(blended << 63) | (static_cast<std::uint64_t>(it.material) << 32) | it.mesh, away, i});
  }
  std::sort(keys_.begin(), keys_.end());
  out.instances.reserve(keys_.size());
  for (const auto& [k, away, index] : keys_) {
    const DrawItem& it = frame.items[index];
    // Sorting has put equal pairs side by side, so a change of mesh or material starts a batch,
    // and each batch is one unbroken run from firstInstance.
    if (out.batches.empty() || out.batches.back().mesh != it.mesh ||
        out.batches.back().material != it.material) {
      DrawBatch b;
      b.mesh = it.mesh;
      b.material = it.material;
      b.firstInstance = static_cast<std::uint32_t>(out.instances.size());
      b.blended = (k >> 63) != 0;
      out.batches.push_back(b);
    }
    InstanceData d;
    std::memcpy(d.model, it.world.m, sizeof d.model);
    d.tint[0] = it.tint.r;
    d.tint[1] = it.tint.g;
    d.tint[2] = it.tint.b;
    d.tint[3] = it.tint.a;
    // The bits index out.lights, the chosen and sorted list, not frame.pointLights.
    d.lightMask = lightMask(out.lights, {it.world.m[12], it.world.m[13], it.world.m[14]},
                            meshes[it.mesh - 1].radius * maxScale(it.world));
    out.instances.push_back(d);
    ++out.batches.back().instanceCount;
  }

  // Particles: the nearest ones when there are more than the quality allows.
  byDistance_.clear();
  // Squared distances sort the same way and spare the square roots.
  for (std::uint32_t i = 0; i < frame.particles.size(); ++i)
    byDistance_.push_back({(frame.particles[i].position - cam.position).sqrLength(), i});
  std::size_t keep =
      std::min(byDistance_.size(), static_cast<std::size_t>(std::max(quality.maxParticles, 0)));
  // Moves the `keep` nearest to the front without the cost of a full sort; they are in no set
  // order among themselves.
  if (keep < byDistance_.size())
    std::nth_element(byDistance_.begin(), byDistance_.begin() + static_cast<std::ptrdiff_t>(keep),
                     byDistance_.end());
  for (std::size_t i = 0; i < keep; ++i) {
    const Particle& p = frame.particles[byDistance_[i].second];
    if (p.size <= 0) continue;
    ParticleInstance pi{{p.position.x, p.position.y, p.position.z, p.size},
                        {p.color.r, p.color.g, p.color.b, p.color.a}};
    (p.additive ? out.additiveParticles : out.alphaParticles).push_back(pi);
  }

  for (const DebugLine& l : frame.lines) toLine(l, l.onTop ? out.topLines : out.depthLines);
}

// Unlike build(), clears its outputs first, and leaves out items with bad ids without counting
// them.
void DrawBatcher::casters(const FrameDesc& frame, const Mat4& viewProjection,
                          const std::vector<MeshInfo>& meshes, const std::vector<bool>& casts,
                          std::vector<DrawBatch>& batches, std::vector<InstanceData>& instances) {
  batches.clear();
  instances.clear();
  Plane planes[6];
  frustumPlanes(viewProjection, planes);
  keys_.clear();
  for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    if (it.mesh == kInvalidId || it.mesh > meshes.size() || it.material == kInvalidId ||
        it.material > casts.size() || !casts[it.material - 1] || !it.castsShadow)
      continue;
    const Vec3 centre{it.world.m[12], it.world.m[13], it.world.m[14]};
    const float radius = meshes[it.mesh - 1].radius * maxScale(it.world);
    bool inside = true;
    // Tested against the map's own box, with no draw distance, so an item behind the camera can
    // still throw its shadow into view.
    for (int p = 0; inside && p < 6; ++p) inside = dot(planes[p].n, centre) + planes[p].d >= -radius;
    // The mesh alone is the key, so items of different materials share a batch; the equal
    // distances leave item order to break ties.
    if (inside) keys_.push_back({it.mesh, 0.0f, i});
  }
  std::sort(keys_.begin(), keys_.end());
  instances.reserve(keys_.size());
  for (const auto& [mesh, away, index] : keys_) {
    const DrawItem& it = frame.items[index];
    if (batches.empty() || batches.back().mesh != it.mesh) {
      DrawBatch b;
      b.mesh = it.mesh;
      // The material of the batch's first item; the others may have different ones.
      b.material = it.material;
      b.firstInstance = static_cast<std::uint32_t>(instances.size());
      batches.push_back(b);
    }
    InstanceData d;
    std::memcpy(d.model, it.world.m, sizeof d.model);
    std::fill(std::begin(d.tint), std::end(d.tint), 1.0f);
    instances.push_back(d);
    ++batches.back().instanceCount;
  }
}

}  // namespace ql

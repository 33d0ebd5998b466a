#include "platform/anim/BodyMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ql {

bool SkinnedMeshData::valid() const {
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) return false;
  for (const SkinnedVertex& v : vertices)
    if (v.bone0 < 0 || v.bone0 >= kBodyBones || v.bone1 < 0 || v.bone1 >= kBodyBones) return false;
  return true;
}

namespace {

struct Ring {
  float rx = 0, rz = 0;  // half widths across the tube
};

struct Weights {
  int bone0 = 0, bone1 = 0;
  float weight0 = 1;
};

// One closed tube from `a` to `b`: rings of `segs` vertices, its width given along the way by
// `shape` (0 at the ends closes it), its bones and region by `weights` and `region`.
struct Tube {
  Vec3 a, b;
  Vec3 side{1, 0, 0};  // the ring's rx direction, made square to the axis
  int segs = 12, rings = 10;
  std::function<Ring(float)> shape;
  std::function<Weights(float)> weights;
  std::function<float(float)> region;
};

float bump(float t) { return std::sqrt(std::max(0.0f, 1.0f - (2 * t - 1) * (2 * t - 1))); }

// Rounds a tube's ends over the first and last `e` of its length.
float capped(float t, float e) {
  if (t < e) return std::sqrt(std::max(0.0f, 1.0f - (1 - t / e) * (1 - t / e)));
  if (t > 1 - e) return std::sqrt(std::max(0.0f, 1.0f - (1 - (1 - t) / e) * (1 - (1 - t) / e)));
  return 1;
}

float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

void addTube(SkinnedMeshData& out, const Tube& tube) {
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  Vec3 axis = tube.b - tube.a;
  const float len = axis.length();
  axis = len > 1e-6f ? axis * (1 / len) : Vec3{0, -1, 0};
  Vec3 x = tube.side - axis * dot(tube.side, axis);
  if (x.sqrLength() < 1e-6f) x = cross(axis, Vec3{0, 0, 1});
  x = x.normalized();
  const Vec3 z = cross(x, axis).normalized();
  const int segs = std::max(3, tube.segs), rings = std::max(3, tube.rings);
  for (int r = 0; r < rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings - 1);
    const Ring ring = tube.shape(t);
    const Weights w = tube.weights(t);
    const float region = tube.region(t);
    const Vec3 centre = tube.a + axis * (len * t);
    for (int s = 0; s < segs; ++s) {
      const float ang = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segs);
      SkinnedVertex v;
      v.position = centre + x * (std::cos(ang) * ring.rx) + z * (std::sin(ang) * ring.rz);
      v.bone0 = static_cast<float>(w.bone0);
      v.bone1 = static_cast<float>(w.bone1);
      v.weight0 = w.weight0;
      v.region = region;
      out.vertices.push_back(v);
    }
  }
  auto at = [&](int r, int s) { return base + static_cast<std::uint32_t>(r * segs + (s % segs)); };
  const auto first = out.indices.size();
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segs; ++s) {
      out.indices.insert(out.indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
      out.indices.insert(out.indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
    }
  // Smooth normals within the tube: the sum of its faces round each vertex. A ring shrunk to a
  // point gives the axis direction.
  for (std::size_t i = first; i + 2 < out.indices.size(); i += 3) {
    SkinnedVertex& p = out.vertices[out.indices[i]];
    SkinnedVertex& q = out.vertices[out.indices[i + 1]];
    SkinnedVertex& r = out.vertices[out.indices[i + 2]];
    const Vec3 n = cross(q.position - p.position, r.position - p.position);
    p.normal += n;
    q.normal += n;
    r.normal += n;
  }
  // Which way the winding faces depends on the axis; turn the tube outwards if it came out inside.
  const std::size_t probe = base + static_cast<std::size_t>((rings / 2) * segs);
  const Vec3 radial =
      out.vertices[probe].position - (tube.a + axis * dot(out.vertices[probe].position - tube.a, axis));
  if (dot(out.vertices[probe].normal, radial) < 0) {
    for (std::size_t i = first; i + 2 < out.indices.size(); i += 3)
      std::swap(out.indices[i + 1], out.indices[i + 2]);
    for (std::size_t i = base; i < out.vertices.size(); ++i)
      out.vertices[i].normal = out.vertices[i].normal * -1.0f;
  }
  for (std::size_t i = base; i < out.vertices.size(); ++i) {
    SkinnedVertex& v = out.vertices[i];
    const float t = dot(v.position - tube.a, axis) / std::max(len, 1e-6f);
    v.normal = v.normal.sqrLength() > 1e-12f ? v.normal.normalized() : (t < 0.5f ? axis * -1.0f : axis);
  }
}

Weights only(BodyBone b) { return {static_cast<int>(b), static_cast<int>(b), 1}; }

// A limb that hangs from `parentBone` and blends into it over the top fifth of its length.
Weights limb(BodyBone b, int parentBone, float t) {
  if (parentBone < 0) return only(b);
  return {static_cast<int>(b), parentBone, 0.6f + 0.4f * smooth(0.0f, 0.2f, t)};
}

float region(BodyRegion r, float along = 0) {
  return static_cast<float>(static_cast<int>(r)) + std::min(0.99f, std::max(0.0f, along));
}

}  // namespace

int BodyMeshBuilder::parent(BodyBone bone) {
  switch (bone) {
    case BodyBone::Head:
    case BodyBone::ArmL:
    case BodyBone::ArmR:
      return static_cast<int>(BodyBone::Torso);
    default:
      return -1;
  }
}

Vec3 BodyMeshBuilder::joint(const BodyRig& rig, BodyBone bone) {
  const auto i = static_cast<std::size_t>(bone);
  const Vec3 c = rig.centre[i], s = rig.size[i];
  switch (bone) {
    case BodyBone::Torso:
    case BodyBone::Head:
      return {c.x, c.y - s.y * 0.5f, c.z};
    default:  // shoulders and hips: the top of the limb
      return {c.x, c.y + s.y * 0.5f, c.z};
  }
}

namespace {

// How finely a body is cut: the full mesh at medium and high, about a quarter of it at low.
struct Detail {
  const BodyRig& rig;
  bool full;
  int segs;
  int rings(int n) const { return full ? n : std::max(3, n / 2); }
  Vec3 centre(BodyBone b) const { return rig.centre[static_cast<int>(b)]; }
  Vec3 size(BodyBone b) const { return rig.size[static_cast<int>(b)]; }
};

// The torso.
void addTorso(SkinnedMeshData& out, const Detail& d) {
  // Torso: hips, a narrower waist, the chest, rounded shoulders; trousers below the belt.
  {
    const Vec3 c = d.centre(BodyBone::Torso), s = d.size(BodyBone::Torso);
    Tube t;
    t.a = {c.x, c.y + s.y * 0.5f + 0.03f, c.z};
    t.b = {c.x, c.y - s.y * 0.5f - 0.04f, c.z};
    t.segs = d.segs;
    t.rings = d.rings(14);
    t.shape = [s](float u) {
      // u runs from the shoulders (0) down to the crotch (1).
      float w =
          u < 0.25f ? 0.8f + 0.8f * u : (u < 0.6f ? 1.0f - 0.45f * (u - 0.25f) : 0.84f + 0.3f * (u - 0.6f));
      float d = u < 0.5f ? 1.0f : 0.9f;
      float k = capped(u, 0.12f);
      return Ring{s.x * 0.5f * w * k, s.z * 0.5f * d * std::max(k, 0.2f * k + 0.0f)};
    };
    t.weights = [](float) { return only(BodyBone::Torso); };
    t.region = [](float u) { return u < 0.68f ? region(BodyRegion::Shirt) : region(BodyRegion::Trousers); };
    addTube(out, t);
  }
}

// The neck, the head and its eyes.
void addHead(SkinnedMeshData& out, const Detail& d) {
  // Neck and head.
  {
    const Vec3 tc = d.centre(BodyBone::Torso), ts = d.size(BodyBone::Torso);
    const Vec3 hc = d.centre(BodyBone::Head), hs = d.size(BodyBone::Head);
    Tube n;
    n.a = {hc.x, hc.y - hs.y * 0.1f, hc.z - hs.z * 0.05f};
    n.b = {tc.x, tc.y + ts.y * 0.5f - 0.02f, tc.z};
    n.segs = d.segs;
    n.rings = d.rings(5);
    n.shape = [hs](float) { return Ring{hs.x * 0.24f, hs.z * 0.24f}; };
    n.weights = [](float u) {
      return Weights{static_cast<int>(BodyBone::Head), static_cast<int>(BodyBone::Torso),
                     1 - smooth(0.2f, 0.9f, u)};
    };
    n.region = [](float) { return region(BodyRegion::Skin); };
    addTube(out, n);

    Tube h;
    h.a = {hc.x, hc.y + hs.y * 0.5f, hc.z};
    h.b = {hc.x, hc.y - hs.y * 0.5f, hc.z + hs.z * 0.08f};
    h.segs = d.segs;
    h.rings = d.rings(12);
    h.shape = [hs](float u) {
      // A skull wider at the top, a jaw that narrows.
      float k = bump(u) * (u > 0.55f ? 1.0f - 0.35f * (u - 0.55f) : 1.0f);
      return Ring{hs.x * 0.5f * k, hs.z * 0.52f * k};
    };
    h.weights = [](float) { return only(BodyBone::Head); };
    h.region = [](float u) { return u > 0.8f ? region(BodyRegion::Dark) : region(BodyRegion::Skin); };
    addTube(out, h);

    // Sunken dark sockets, each with a glowing eye inside.
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 e{hc.x + side * hs.x * 0.22f, hc.y + hs.y * 0.08f, hc.z + hs.z * 0.40f};
      for (int eye = 0; eye < 2; ++eye) {
        const float r = eye == 0 ? hs.x * 0.13f : hs.x * 0.075f;
        const float fwd = eye == 0 ? 0.0f : hs.z * 0.07f;
        Tube s;
        s.a = {e.x, e.y + r, e.z + fwd};
        s.b = {e.x, e.y - r, e.z + fwd};
        s.segs = d.full ? 8 : 5;
        s.rings = d.full ? 5 : 3;
        s.shape = [r](float u) { return Ring{r * bump(u), r * 0.7f * bump(u)}; };
        s.weights = [](float) { return only(BodyBone::Head); };
        s.region = [eye](float) { return region(eye == 0 ? BodyRegion::Dark : BodyRegion::Eyes); };
        addTube(out, s);
      }
    }
  }
}

// Both arms, their shoulders and hands.
void addArms(SkinnedMeshData& out, const Detail& d) {
  // Arms: shoulder, elbow, forearm, wrist; the sleeve coordinate runs down to the hand.
  for (BodyBone b : {BodyBone::ArmL, BodyBone::ArmR}) {
    const Vec3 c = d.centre(b), s = d.size(b);
    const int parentBone = BodyMeshBuilder::parent(b);
    Tube a;
    a.a = {c.x, c.y + s.y * 0.5f + 0.02f, c.z};
    a.b = {c.x, c.y - s.y * 0.5f + 0.08f, c.z};
    a.segs = d.segs;
    a.rings = d.rings(12);
    a.shape = [s](float u) {
      float w = u < 0.45f ? 1.0f - 0.4f * u : (u < 0.55f ? 0.82f : 0.85f - 0.45f * (u - 0.55f));
      return Ring{s.x * 0.5f * w * capped(u, 0.1f), s.z * 0.5f * w * capped(u, 0.1f)};
    };
    a.weights = [b, parentBone](float u) { return limb(b, parentBone, u); };
    a.region = [](float u) { return region(BodyRegion::Shirt, u); };
    addTube(out, a);
    // A shoulder that bridges the torso's edge and the arm's top, half on each bone.
    const Vec3 tc = d.centre(BodyBone::Torso), ts = d.size(BodyBone::Torso);
    const float edge = tc.x + (c.x > tc.x ? 1.0f : -1.0f) * ts.x * 0.42f;
    const float top = c.y + s.y * 0.5f;
    Tube sh;
    sh.a = {edge, top - 0.01f, c.z};
    sh.b = {c.x + (c.x > tc.x ? 1.0f : -1.0f) * s.x * 0.25f, top - 0.05f, c.z};
    sh.segs = d.full ? 10 : 5;
    sh.rings = d.full ? 7 : 3;
    sh.side = {0, 1, 0};
    sh.shape = [s](float u) { return Ring{s.x * 0.62f * capped(u, 0.5f), s.z * 0.62f * capped(u, 0.5f)}; };
    sh.weights = [b, parentBone](float u) {
      return Weights{static_cast<int>(b), parentBone, 0.2f + 0.6f * u};
    };
    sh.region = [](float) { return region(BodyRegion::Shirt); };
    addTube(out, sh);
    // A hand with its fingers curled: a flattened bulb below the wrist.
    Tube h;
    h.a = {c.x, c.y - s.y * 0.5f + 0.09f, c.z};
    h.b = {c.x, c.y - s.y * 0.5f - 0.1f, c.z + s.z * 0.15f};
    h.segs = d.full ? 10 : 5;
    h.rings = d.full ? 6 : 3;
    h.side = {0, 0, 1};
    h.shape = [s](float u) { return Ring{s.z * 0.5f * bump(u), s.x * 0.3f * bump(u)}; };
    h.weights = [b](float) { return only(b); };
    h.region = [](float) { return region(BodyRegion::Skin); };
    addTube(out, h);
  }
}

// Both legs and their feet.
void addLegs(SkinnedMeshData& out, const Detail& d) {
  // Legs: thigh, knee, calf, ankle, and a foot pointing forward.
  for (BodyBone b : {BodyBone::LegL, BodyBone::LegR}) {
    const Vec3 c = d.centre(b), s = d.size(b);
    Tube l;
    l.a = {c.x, c.y + s.y * 0.5f + 0.02f, c.z};
    l.b = {c.x, c.y - s.y * 0.5f + 0.06f, c.z};
    l.segs = d.segs;
    l.rings = d.rings(12);
    l.shape = [s](float u) {
      float w = u < 0.45f ? 1.0f - 0.45f * u
                          : (u < 0.6f ? 0.8f + 0.1f * (u - 0.45f) / 0.15f : 0.9f - 0.5f * (u - 0.6f));
      return Ring{s.x * 0.5f * w * capped(u, 0.08f), s.z * 0.5f * w * capped(u, 0.08f)};
    };
    l.weights = [b](float u) { return limb(b, -1, u); };
    l.region = [](float u) { return region(BodyRegion::Trousers, u); };
    addTube(out, l);
    Tube f;
    f.a = {c.x, c.y - s.y * 0.5f + 0.05f, c.z - s.z * 0.35f};
    f.b = {c.x, c.y - s.y * 0.5f + 0.05f, c.z + s.z * 0.95f};
    f.segs = d.full ? 10 : 5;
    f.rings = d.full ? 6 : 3;
    f.side = {1, 0, 0};
    f.shape = [s](float u) { return Ring{s.x * 0.42f * bump(u), 0.05f * bump(u)}; };
    f.weights = [b](float) { return only(b); };
    f.region = [](float) { return region(BodyRegion::Dark); };
    addTube(out, f);
  }
}

}  // namespace

SkinnedMeshData BodyMeshBuilder::build(const BodyRig& rig, int detail) {
  SkinnedMeshData out;
  const bool full = detail > 0;
  const Detail d{rig, full, full ? 14 : 7};
  addTorso(out, d);
  addHead(out, d);
  addArms(out, d);
  addLegs(out, d);
  return out;
}

}  // namespace ql

/*
 * Provides what is needed to draw a character as one skinned mesh: the mesh and a key for it, bone
 * matrices, bounds and a set of colours. capture records the rig and the inverse bind matrices,
 * and the mesh, key and matrix calls run it themselves if Start has not. boneMatrices then reads
 * the parts' current transforms, puts them back on their joints and adds the fall and sinking of a
 * dead body, timed from the moment LateUpdate recorded. The colours are rolled once and kept.
 */
#include "platform/anim/SkinnedBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/anim/BoxRigPoser.h"
#include "platform/core/GameTime.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {

// Scrambles the bits so that neighbouring seeds give unrelated numbers. Zero maps to zero, so
// LookDice adds a constant before each call.
std::uint32_t mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// A small stream of numbers 0..1 from one seed, for a body's looks only (the game's own random
// source is left alone so that replays stay the same).
struct LookDice {
  std::uint32_t state;
  float next() {
    state = mix(state + 0x9e3779b9U);
    // The upper 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

constexpr Color kShirts[] = {
    {0.55f, 0.13f, 0.10f, 1}, {0.78f, 0.76f, 0.68f, 1}, {0.22f, 0.30f, 0.45f, 1}, {0.86f, 0.46f, 0.10f, 1},
    {0.30f, 0.33f, 0.22f, 1}, {0.45f, 0.42f, 0.38f, 1}, {0.55f, 0.70f, 0.74f, 1}, {0.14f, 0.14f, 0.16f, 1},
};
constexpr Color kTrousers[] = {
    {0.18f, 0.22f, 0.36f, 1}, {0.30f, 0.26f, 0.20f, 1}, {0.12f, 0.12f, 0.13f, 1},
    {0.40f, 0.42f, 0.40f, 1}, {0.48f, 0.60f, 0.64f, 1},
};

Color scaled(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }
Color mixed(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

template <std::size_t N>
Color pick(const Color (&list)[N], float u) {
  // With 8 entries, 0.99 gives index 7; the min keeps a u of exactly 1 from reading past the end.
  return list[std::min(N - 1, static_cast<std::size_t>(u * static_cast<float>(N)))];
}

void setTranslation(Mat4& m, Vec3 t) {
  m.m[12] = t.x;
  m.m[13] = t.y;
  m.m[14] = t.z;
}

Mat4 translation(Vec3 t) {
  Mat4 m;
  setTranslation(m, t);
  return m;
}

}  // namespace

Ref<GameObject> SkinnedBody::part(int bone) const {
  switch (static_cast<BodyBone>(bone)) {
    case BodyBone::Torso:
      return torso;
    case BodyBone::Head:
      return head;
    case BodyBone::ArmL:
      return armL;
    case BodyBone::ArmR:
      return armR;
    case BodyBone::LegL:
      return legL;
    case BodyBone::LegR:
      return legR;
  }
  return {};
}

void SkinnedBody::capture() {
  captured_ = true;
  if (!animator) animator = getComponent<Animator>();
  if (!poser) poser = getComponent<BoxRigPoser>();
  // Bind matrices are taken relative to this object, so its place in the world does not enter the
  // rig. Whatever placement the parts have now becomes the rest pose, so capturing after a pose
  // was applied would build that pose into the mesh.
  const Mat4 rootInv = transform().localToWorld().inverseAffine();
  const Vec3 sizes[kBodyBones] = {torsoSize, headSize, armSize, armSize, legSize, legSize};
  for (int i = 0; i < kBodyBones; ++i) {
    Mat4 bind;
    if (GameObject* o = part(i).get()) bind = rootInv * o->transform().localToWorld();
    inverseBind_[static_cast<std::size_t>(i)] = bind.inverseAffine();
    rig_.centre[i] = {bind.m[12], bind.m[13], bind.m[14]};
    rig_.size[i] = sizes[i];
  }
}

void SkinnedBody::Start() {
  capture();
  // Zombies copied onto one spawn point differ by the moment they appear.
  const Vec3 p = transform().position();
  // Positions count in hundredths of a unit. Bodies started on the same spot in the same frame get
  // the same value.
  bornSeed_ = mix(static_cast<std::uint32_t>(std::lround(p.x * 100.0f)) * 73856093U ^
                  static_cast<std::uint32_t>(std::lround(p.z * 100.0f)) * 19349663U ^
                  static_cast<std::uint32_t>(time().frameCount) * 83492791U);
}

void SkinnedBody::LateUpdate() {
  // Once the time of death is recorded, later animator states no longer matter here.
  if (deadSince_ >= 0) return;
  if (Animator* a = animator.get(); a && a->GetCurrentAnimatorStateInfo(0).pose == "dead")
    deadSince_ = time().time;
}

const BodyLooks& SkinnedBody::looks() {
  // The first call fixes the result: later changes to seed, variation or the colour fields have no
  // effect. With seed 0, Start must have run before it, since that sets bornSeed_.
  if (looksMade_) return looks_;
  looksMade_ = true;
  const std::uint32_t s = seed != 0 ? static_cast<std::uint32_t>(seed) : bornSeed_;
  LookDice d{mix(s)};
  const float v = clamp01(variation);
  looks_.seed = d.next();
  // At variation 1 the draw shifts tear by up to 0.25 either way; at 0 the field's own value is
  // used. Each draw advances the stream, so adding or removing one changes the later looks of the
  // same seed.
  looks_.tear = clamp01(tear + (d.next() - 0.5f) * 0.5f * v);
  // Skin: the kind's, greyer, greener or bluer, lighter or darker.
  const Color tints[] = {{0.62f, 0.64f, 0.6f, 1}, {0.45f, 0.58f, 0.38f, 1}, {0.5f, 0.55f, 0.66f, 1}, skin};
  // The last tint is the kind's own skin, so about one body in four keeps its hue. At variation 1
  // the brightness factor lies between 0.825 and 1.175.
  looks_.skin = scaled(mixed(skin, pick(tints, d.next()), 0.45f * v), 1 + (d.next() - 0.5f) * 0.35f * v);
  // Clothes: the kind's own now and then, else any of the common ones; all of them dirtied.
  const Color grime{0.24f, 0.2f, 0.15f, 1};
  // At variation 0 the threshold is 1, which a draw cannot reach, so the kind's shirt is kept; at
  // 1 it is 0.4, and about six in ten take a common one.
  const Color sh = d.next() < 1 - 0.6f * v ? shirt : pick(kShirts, d.next());
  looks_.shirt = scaled(mixed(sh, grime, 0.25f * v * d.next()), 1 + (d.next() - 0.5f) * 0.3f * v);
  const Color tr = d.next() < 1 - 0.6f * v ? trousers : pick(kTrousers, d.next());
  looks_.trousers = scaled(mixed(tr, grime, 0.3f * v * d.next()), 1 + (d.next() - 0.5f) * 0.3f * v);
  looks_.eyes = eyes;
  return looks_;
}

// Covers everything the mesh is built from, the detail level and each box rounded to thousandths,
// so bodies with equal keys can share one mesh. Any new input to the builder has to be added here
// as well.
std::string SkinnedBody::meshKey(int detail) {
  if (!captured_) capture();
  std::string key = detail > 0 ? "body1" : "body0";
  char buf[64];
  for (int i = 0; i < kBodyBones; ++i) {
    const Vec3 c = rig_.centre[i], s = rig_.size[i];
    std::snprintf(buf, sizeof buf, ":%ld,%ld,%ld,%ld,%ld,%ld", std::lround(c.x * 1000),
                  std::lround(c.y * 1000), std::lround(c.z * 1000), std::lround(s.x * 1000),
                  std::lround(s.y * 1000), std::lround(s.z * 1000));
    key += buf;
  }
  return key;
}

SkinnedMeshData SkinnedBody::buildMesh(int detail) {
  if (!captured_) capture();
  return BodyMeshBuilder::build(rig_, detail);
}

std::array<Mat4, kBodyBones> SkinnedBody::boneMatrices() {
  if (!captured_) capture();
  const Mat4 root = transform().localToWorld();
  std::array<Mat4, kBodyBones> m;
  // Where each part carries the rest pose, then turned about its joint so limbs stay attached.
  for (int i = 0; i < kBodyBones; ++i) {
    const auto k = static_cast<std::size_t>(i);
    GameObject* o = part(i).get();
    // For a part still at rest this product equals the root's matrix; otherwise it carries
    // rest-pose vertices in root space to where the part is now. A missing part simply follows the
    // root.
    m[k] = o ? o->transform().localToWorld() * inverseBind_[k] : root;
  }
  for (int i : {0, 1, 2, 3, 4, 5}) {  // the torso first: the head and arms hang from it
    const auto k = static_cast<std::size_t>(i);
    const int p = BodyMeshBuilder::parent(static_cast<BodyBone>(i));
    const Vec3 j = BodyMeshBuilder::joint(rig_, static_cast<BodyBone>(i));
    const Mat4& carrier = p < 0 ? root : m[static_cast<std::size_t>(p)];
    const Vec3 at = carrier.transformPoint(j);
    // Keeps the part's rotation but chooses the translation that lands its joint where the carrier
    // puts it, so the part's own position drops out.
    setTranslation(m[k], at - m[k].transformVector(j));
  }
  // A dead body falls about the hips, and once dead long enough sinks. Only the dead: the living
  // keep the upright stance their hit zones have, so a shot lands where the body shows.
  Vec3 lean{}, offset{};
  BoxRigPoser* bp = poser.get();
  // BoxRigPoser leaves the root pose unapplied when its model is unset or this object, so it is
  // added here. A separate model node has already received it.
  if (deadSince_ >= 0 && bp && (!bp->model || bp->model.get() == &gameObject())) {
    lean = bp->currentPose().root;
    offset = bp->currentPose().rootOffset;
  }
  if (deadSince_ >= 0 && sinkTime > 0) {
    // Until sinkDelay has passed the clamp gives 0. Squaring makes the start slow: halfway through
    // sinkTime the body is a quarter of sinkDepth down.
    const float t = clamp01(static_cast<float>(time().time - deadSince_ - sinkDelay) / sinkTime);
    offset.y -= sinkDepth * t * t;
  }
  if (lean.sqrLength() > 0 || offset.sqrLength() > 0) {
    // The pose below reads from the right: move the hip to the origin, turn by lean, then move
    // back with the offset added.
    const Vec3 hip = BodyMeshBuilder::joint(rig_, BodyBone::Torso);
    const Mat4 pose =
        translation(hip + offset) * Mat4::trs({}, Quat::euler(lean), {1, 1, 1}) * translation(hip * -1.0f);
    // The pose is expressed in root space, while the bone matrices already lead to the world, so
    // it is wrapped in the root and its inverse.
    const Mat4 whole = root * pose * root.inverseAffine();
    for (Mat4& b : m) b = whole * b;
  }
  return m;
}

void SkinnedBody::bounds(Vec3& lo, Vec3& hi) { bounds(boneMatrices(), lo, hi); }

// Reads the rig without capturing it, so capture must have run; matrices from boneMatrices
// guarantee that.
void SkinnedBody::bounds(const std::array<Mat4, kBodyBones>& m, Vec3& lo, Vec3& hi) const {
  lo = {1e30f, 1e30f, 1e30f};
  hi = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < kBodyBones; ++i) {
    const Vec3 c = rig_.centre[i], h = rig_.size[i] * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of corner pick the sign on x, y and z, so corner 5 is +x, -y, +z.
      const Vec3 p{c.x + ((corner & 1) ? h.x : -h.x), c.y + ((corner & 2) ? h.y : -h.y),
                   c.z + ((corner & 4) ? h.z : -h.z)};
      const Vec3 w = m[static_cast<std::size_t>(i)].transformPoint(p);
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
  }
}

QL_REFLECT(SkinnedBody) {
  t.field("animator", &SkinnedBody::animator);
  t.field("poser", &SkinnedBody::poser);
  t.field("torso", &SkinnedBody::torso);
  t.field("head", &SkinnedBody::head);
  t.field("armL", &SkinnedBody::armL);
  t.field("armR", &SkinnedBody::armR);
  t.field("legL", &SkinnedBody::legL);
  t.field("legR", &SkinnedBody::legR);
  t.field("torsoSize", &SkinnedBody::torsoSize);
  t.field("headSize", &SkinnedBody::headSize);
  t.field("armSize", &SkinnedBody::armSize);
  t.field("legSize", &SkinnedBody::legSize);
  t.field("skin", &SkinnedBody::skin);
  t.field("shirt", &SkinnedBody::shirt);
  t.field("trousers", &SkinnedBody::trousers);
  t.field("eyes", &SkinnedBody::eyes);
  t.field("variation", &SkinnedBody::variation);
  t.field("tear", &SkinnedBody::tear);
  t.field("seed", &SkinnedBody::seed);
  t.field("sinkDelay", &SkinnedBody::sinkDelay);
  t.field("sinkTime", &SkinnedBody::sinkTime);
  t.field("sinkDepth", &SkinnedBody::sinkDepth);
}

}  // namespace ql

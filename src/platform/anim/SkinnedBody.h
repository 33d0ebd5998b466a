#pragma once
// A zombie's visible body: one smooth mesh built from its box rig and bent by the rig's parts.
// The parts keep their colliders and are posed by the BoxRigPoser as before; this reads where
// they are when the frame is drawn. Limbs turn about their joints (hips, neck, shoulders); the
// death pose's fall of the whole body is applied here (the parts' colliders stay where they
// were, which no longer matters), and a dead body lies a few seconds, then sinks into the ground
// before it is removed. Nothing is built until a renderer
// asks, so headless runs pay nothing but the death clock.
#include <array>
#include <cstdint>
#include <string>

#include "platform/anim/BodyMeshBuilder.h"
#include "platform/core/Component.h"

namespace ql {

class Animator;
class BoxRigPoser;

// One body's colours and wear, drawn from its seed so no two zombies look alike.
struct BodyLooks {
  Color skin, shirt, trousers, eyes;
  float seed = 0;  // 0..1, picks the tears, stains, sleeve and trouser lengths
  float tear = 0;  // 0..1, how ragged the clothes are
};

class SkinnedBody : public Component {
 public:
  Ref<Animator> animator;  // on this object when unset
  Ref<BoxRigPoser> poser;  // on this object when unset
  Ref<GameObject> torso, head, armL, armR, legL, legR;
  // Edge lengths of each part's box (as its collider), which the body is shaped around.
  Vec3 torsoSize{0.5f, 0.6f, 0.28f}, headSize{0.28f, 0.3f, 0.28f}, armSize{0.14f, 0.65f, 0.14f},
      legSize{0.18f, 0.9f, 0.2f};
  // The kind's own colours; each body strays from them by its seed.
  Color skin{0.49f, 0.56f, 0.42f, 1}, shirt{0.29f, 0.35f, 0.4f, 1}, trousers{0.2f, 0.2f, 0.25f, 1},
      eyes{1, 0.23f, 0.12f, 1};
  float variation = 1;  // 0: every body in the kind's colours exactly
  float tear = 0.45f;   // typical raggedness, 0..1
  int seed = 0;         // 0: drawn from where and when the body appeared
  float sinkDelay = 5;  // s a dead body lies before it sinks
  float sinkTime = 2.5f;
  float sinkDepth = 1.2f;  // m

  void Start() override;
  void LateUpdate() override;

  // The mesh's name for the renderer's cache (equal rigs share one) and the mesh itself;
  // detail 0 is the low-quality body.
  std::string meshKey(int detail);
  SkinnedMeshData buildMesh(int detail);
  // Where each bone carries the rest-pose mesh this frame (world space), in BodyBone order.
  std::array<Mat4, kBodyBones> boneMatrices();
  // World box round the posed body; the second form for bones already worked out this frame.
  void bounds(Vec3& lo, Vec3& hi);
  void bounds(const std::array<Mat4, kBodyBones>& bones, Vec3& lo, Vec3& hi) const;
  const BodyLooks& looks();
  bool dead() const { return deadSince_ >= 0; }

 private:
  void capture();
  Ref<GameObject> part(int bone) const;
  BodyRig rig_;
  std::array<Mat4, kBodyBones> inverseBind_{};
  bool captured_ = false;
  BodyLooks looks_;
  bool looksMade_ = false;
  std::uint32_t bornSeed_ = 1;
  double deadSince_ = -1;
};

}  // namespace ql

#pragma once
// Builds a zombie's body from its rig: tapered limbs, a torso with a waist and shoulders, a neck,
// a head with eye sockets and eyes, hands and feet, merged into one mesh and weighted to the rig's
// bones (joints blend two bones so they bend without cracks).
#include "platform/anim/SkinnedMesh.h"

namespace ql {

struct BodyRig {
  // Each bone's box in the rest pose, in the root's space: its centre and full edge lengths.
  Vec3 centre[kBodyBones] = {};
  Vec3 size[kBodyBones] = {};
};

class BodyMeshBuilder {
 public:
  // detail 0: the cheap body for low quality; 1: the full one.
  static SkinnedMeshData build(const BodyRig& rig, int detail);
  // Where a bone turns in the rest pose (hip, neck, shoulder), in the root's space, and the bone
  // it hangs from (-1: the root).
  static Vec3 joint(const BodyRig& rig, BodyBone bone);
  static int parent(BodyBone bone);
};

}  // namespace ql

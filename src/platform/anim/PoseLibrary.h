#pragma once
// Procedural poses of our box-rig characters and of the first-person camera. Each pose is a
// function of the state's normalized time; a looping pose repeats every cycle. Angles are local
// Euler degrees added to each part's rest rotation; offsets in metres.
#include <string_view>

#include "platform/core/Math.h"

namespace ql {

struct RigPose {
  Vec3 rootOffset{};  // of the model node, from its rest position
  Vec3 root{};        // Euler of the model node
  Vec3 torso{}, head{}, armL{}, armR{}, legL{}, legR{};
  Vec3 camPos{};     // the camera's own state: head-bob position...
  Vec3 camAngles{};  // ...and angles, read by the camera rig
};

class PoseLibrary {
 public:
  // "idle", "walk", "run", "attack", "hit", "crawl", "dead", "camera" (and "camera_run"); an
  // unknown name is the rest pose. Non-looping poses hold their last frame past time 1.
  static RigPose evaluate(std::string_view pose, float normalizedTime, bool loop = true);
  static RigPose blend(const RigPose& a, const RigPose& b, float t);
  static bool known(std::string_view pose);
};

}  // namespace ql

#pragma once
// Physics queries for game code: rays (nearest hit or every hit nearest first), line and sphere
// casts with layer masks, and ignoring collisions between two colliders. Hits carry the collider,
// its transform and its object.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ql {

class Collider;
class Engine;
class GameObject;
class Transform;

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Ref<Collider> collider;
  // Null once the collider's object is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr uint32_t layerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

  static std::optional<RaycastHit> Raycast(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask = AllLayers, bool hitTriggers = false);
  static std::vector<RaycastHit> RaycastAll(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask = AllLayers, bool hitTriggers = false);
  // The nearest hit that is not a part of `own` (colliders on its object and below it), unless
  // that part is also within `keep`: an agent's sight ray past its own arms.
  static std::optional<RaycastHit> RaycastPastOwn(Engine& e, Vec3 origin, Vec3 direction, float maxDistance,
                                                  const Transform& own, const Transform* keep = nullptr,
                                                  uint32_t layerMask = AllLayers);
  static std::optional<RaycastHit> Linecast(Engine& e, Vec3 from, Vec3 to, uint32_t layerMask = AllLayers);
  static std::optional<RaycastHit> SphereCast(Engine& e, Vec3 origin, float radius, Vec3 direction,
                                              float maxDistance, uint32_t layerMask = AllLayers);
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool IsIgnoringCollision(const Collider& a, const Collider& b);
};

}  // namespace ql

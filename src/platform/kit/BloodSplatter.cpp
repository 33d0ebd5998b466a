#include "platform/kit/BloodSplatter.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/BloodDecals.h"

namespace ql {

namespace {
// Blood lands on the world, not on bodies: zombies (13) and the player (10, 11) are passed
// through.
constexpr std::uint32_t kSurfaces = ~((1u << 13) | (1u << 10) | (1u << 11));
}  // namespace

void BloodSplatter::fromHit(Engine& e, Vec3 wound, Vec3 shot, float scale) {
  BloodDecals* decals = BloodDecals::find(e);
  if (!decals) return;
  const double now = e.time().time;
  if (shot.sqrLength() > 1e-8f) {
    const Vec3 dir = shot.normalized();
    if (auto hit = Physics::Raycast(e, wound, dir, kWallReach, kSurfaces))
      decals->add(hit->point, hit->normal, 0.45f * scale * (1.0f - 0.5f * hit->distance / kWallReach), now);
  }
  if (auto hit = Physics::Raycast(e, wound, Vec3{0, -1, 0}, kFloorReach, kSurfaces))
    decals->add(hit->point, hit->normal, 0.55f * scale, now);
}

}  // namespace ql

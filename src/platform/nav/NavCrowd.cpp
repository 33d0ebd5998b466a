/*
 * Owns the crowd core and hands out agents as handles with weak pointers to it, so destroying the
 * crowd empties them.
 */
#include "platform/nav/NavCrowd.h"

#include "platform/nav/NavCrowdCore.h"

namespace ql {

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, NavCrowdSettings settings)
    : core_(std::make_shared<NavCrowdCore>(std::move(mesh), settings, &error_)) {
  // A refused core is dropped, so a null core_ is the one sign of an invalid crowd; the reason
  // stays in error_.
  if (!core_->valid()) core_.reset();
}

NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

bool NavCrowd::valid() const { return core_ != nullptr; }

NavAgent NavCrowd::addAgent(Vec3 position, const NavAgentParams& params) {
  if (!core_) return {};
  const std::uint32_t id = core_->add(position, params);
  // The core returns 0 when it is full or the position is not finite.
  if (id == 0) return {};
  return NavAgent(core_, id);
}

int NavCrowd::agentCount() const { return core_ ? core_->count() : 0; }

void NavCrowd::update(float dt) {
  if (core_) core_->update(dt);
}

}  // namespace ql

/*
 * Forwards each call on an agent handle to the crowd core that holds the agent's state. The handle
 * has only a weak pointer and an id; each call locks the pointer first, which keeps the core alive
 * until the call ends. Once the crowd is gone the lock fails and the call falls back to a default
 * or does nothing.
 */
#include "platform/nav/NavAgent.h"

#include "platform/nav/NavCrowdCore.h"

namespace ql {

NavAgent::NavAgent(std::weak_ptr<NavCrowdCore> crowd, std::uint32_t id) : crowd_(std::move(crowd)), id_(id) {}

NavAgent::~NavAgent() { reset(); }

// The source is emptied so that its destructor does not remove the agent this handle now owns.
NavAgent::NavAgent(NavAgent&& other) noexcept : crowd_(std::move(other.crowd_)), id_(other.id_) {
  other.crowd_.reset();
  other.id_ = 0;
}

NavAgent& NavAgent::operator=(NavAgent&& other) noexcept {
  if (this != &other) {
    // The agent held so far leaves its crowd before the new one is taken over; without this it
    // would stay there with no owner. The self-check above keeps a self-move from removing its own
    // agent.
    reset();
    crowd_ = std::move(other.crowd_);
    id_ = other.id_;
    other.crowd_.reset();
    other.id_ = 0;
  }
  return *this;
}

void NavAgent::reset() {
  // The id carries a generation number, so the core ignores one whose slot has since been freed.
  if (auto c = crowd_.lock()) c->remove(id_);
  crowd_.reset();
  id_ = 0;
}

bool NavAgent::valid() const {
  auto c = crowd_.lock();
  return c && c->contains(id_);
}

bool NavAgent::setDestination(Vec3 target) {
  auto c = crowd_.lock();
  return c && c->setDestination(id_, target);
}

Vec3 NavAgent::destination() const {
  auto c = crowd_.lock();
  return c ? c->destination(id_) : Vec3{};
}

// The core keeps the path and sets the agent's top speed to 0; resume() restores the stored speed,
// so speed() reads the same throughout.
void NavAgent::stop() {
  if (auto c = crowd_.lock()) c->setStopped(id_, true);
}

void NavAgent::resume() {
  if (auto c = crowd_.lock()) c->setStopped(id_, false);
}

bool NavAgent::isStopped() const {
  auto c = crowd_.lock();
  return c && c->isStopped(id_);
}

float NavAgent::speed() const {
  auto c = crowd_.lock();
  // The contains() check matters because the core answers an unknown id with default parameters,
  // which would read as 3.5 m/s instead of 0.
  return c && c->contains(id_) ? c->params(id_).speed : 0.0f;
}

// The core takes parameters as a whole set, so the current ones are read, one is changed and all
// are written back. It clamps the speed to 0 to 1000 and keeps the old value when the new one is
// not finite.
void NavAgent::setSpeed(float metresPerSecond) {
  auto c = crowd_.lock();
  if (!c || !c->contains(id_)) return;
  NavAgentParams p = c->params(id_);
  p.speed = metresPerSecond;
  c->setParams(id_, p);
}

float NavAgent::acceleration() const {
  auto c = crowd_.lock();
  return c && c->contains(id_) ? c->params(id_).acceleration : 0.0f;
}

void NavAgent::setAcceleration(float metresPerSecondSquared) {
  auto c = crowd_.lock();
  if (!c || !c->contains(id_)) return;
  NavAgentParams p = c->params(id_);
  p.acceleration = metresPerSecondSquared;
  c->setParams(id_, p);
}

float NavAgent::radius() const {
  auto c = crowd_.lock();
  return c && c->contains(id_) ? c->params(id_).radius : 0.0f;
}

// Clamped to between 0.01 and the crowd's maxAgentRadius: with the default limit of 1, asking for
// 2 gives 1. A radius above the mesh's baked one also makes path searches keep to polygons where
// the agent fits.
void NavAgent::setRadius(float metres) {
  auto c = crowd_.lock();
  if (!c || !c->contains(id_)) return;
  NavAgentParams p = c->params(id_);
  p.radius = metres;
  c->setParams(id_, p);
}

bool NavAgent::hasPath() const {
  auto c = crowd_.lock();
  return c && c->hasPath(id_);
}

bool NavAgent::pathPending() const {
  auto c = crowd_.lock();
  return c && c->pathPending(id_);
}

bool NavAgent::pathPartial() const {
  auto c = crowd_.lock();
  return c && c->pathPartial(id_);
}

float NavAgent::remainingDistance() const {
  auto c = crowd_.lock();
  return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavAgent::isOnNavMesh() const {
  auto c = crowd_.lock();
  return c && c->isOnNavMesh(id_);
}

bool NavAgent::enabled() const {
  auto c = crowd_.lock();
  return c && c->enabled(id_);
}

void NavAgent::setEnabled(bool enabled) {
  if (auto c = crowd_.lock()) c->setEnabled(id_, enabled);
}

bool NavAgent::warp(Vec3 position) {
  auto c = crowd_.lock();
  return c && c->warp(id_, position);
}

// The core's stored position, refreshed after each simulation step; an agent off the mesh reads
// where it was put.
Vec3 NavAgent::position() const {
  auto c = crowd_.lock();
  return c ? c->position(id_) : Vec3{};
}

Vec3 NavAgent::velocity() const {
  auto c = crowd_.lock();
  return c ? c->velocity(id_) : Vec3{};
}

}  // namespace ql

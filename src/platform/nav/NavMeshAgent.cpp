/*
 * Ties a scene object to an agent in the scene's crowd: settings go in, position and heading come
 * out. Enabling joins the NavScene and creates the agent, or switches the existing one back on;
 * disabling keeps it for later, and destroying releases it. pushed_ holds the settings last sent
 * and is what later changes are measured against. Most other calls pass straight through to the
 * agent handle.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavScene.h"

namespace ql {

// Negative speed and acceleration become 0, and the arrival distance is at least 1 cm, so a
// stoppingDistance of 0 still leaves a range within which the agent counts as arrived.
NavAgentParams NavMeshAgent::params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = std::max(0.0f, speed);
  p.acceleration = std::max(0.0f, acceleration);
  p.arriveDistance = std::max(0.01f, stoppingDistance);
  return p;
}

// The old agent is dropped first, so that without a crowd the component is left with an empty
// handle and not a stale one. OnEnable tries again when it finds the handle invalid.
void NavMeshAgent::placeOnMesh() {
  agent_.reset();
  NavCrowd* crowd = NavScene::of(engine()).crowd();
  if (!crowd) return;
  pushed_ = params();
  agent_ = crowd->addAgent(transform().position(), pushed_);
}

void NavMeshAgent::OnEnable() {
  NavScene& scene = NavScene::of(engine());
  scene.join(*this);
  joined_ = true;
  if (!agent_.valid()) {
    placeOnMesh();
    return;
  }
  agent_.setEnabled(true);
  // The object may have been moved while the agent was off.
  const Vec3 p = transform().position();
  // Moves of up to 1 cm are taken as rounding and don't warp the agent.
  if (distance(agent_.position(), p) > 0.01f) agent_.warp(p);
}

void NavMeshAgent::OnDisable() { agent_.setEnabled(false); }

// The scene service may already be gone at this point, hence the lookup that can return null. A
// component that was never enabled has not joined and has nothing to leave.
void NavMeshAgent::OnDestroy() {
  if (joined_)
    if (NavScene* s = engine().service<NavScene>()) s->leave(*this);
  agent_.reset();
}

// Pushes the settings first, so that a radius or speed set just before this call already applies
// to the new destination.
bool NavMeshAgent::SetDestination(Vec3 target) {
  pushSettings();
  return agent_.setDestination(target);
}
void NavMeshAgent::Stop() { agent_.stop(); }
void NavMeshAgent::Resume() { agent_.resume(); }
bool NavMeshAgent::isStopped() const { return agent_.isStopped(); }
bool NavMeshAgent::hasPath() const { return agent_.hasPath(); }
bool NavMeshAgent::pathPending() const { return agent_.pathPending(); }
bool NavMeshAgent::isOnNavMesh() const { return enabled() && agent_.isOnNavMesh(); }
float NavMeshAgent::remainingDistance() const { return agent_.remainingDistance(); }
Vec3 NavMeshAgent::destination() const { return agent_.destination(); }
Vec3 NavMeshAgent::velocity() const { return agent_.velocity(); }

// Reads the position back from the agent, because it lands on the nearest mesh point and not
// exactly where asked. On failure the object stays put.
bool NavMeshAgent::Warp(Vec3 position) {
  if (!agent_.warp(position)) return false;
  transform().setPosition(agent_.position());
  return true;
}

void NavMeshAgent::pushSettings() {
  NavAgentParams p = params();
  if (p.speed != pushed_.speed) agent_.setSpeed(p.speed);
  if (p.acceleration != pushed_.acceleration) agent_.setAcceleration(p.acceleration);
  if (p.radius != pushed_.radius) agent_.setRadius(p.radius);
  pushed_ = p;
}

// Copies the agent's position to the object, then turns the object towards its motion. A disabled
// or off-mesh agent leaves the object free to be moved by other code.
void NavMeshAgent::follow(float dt) {
  if (!isActiveAndEnabled() || !agent_.isOnNavMesh()) return;
  transform().setPosition(agent_.position());
  if (!updateRotation || dt <= 0) return;
  Vec3 v = agent_.velocity();
  v.y = 0;
  // Below 0.1 m/s (0.01 squared) the direction is mostly noise, and at zero there is none, so the
  // object keeps its heading.
  if (v.sqrLength() < 0.01f) return;
  const Quat now = transform().rotation();
  const Vec3 ahead = v.normalized();
  if (dot(now * Vec3::forward(), ahead) > 0.999999f) return;  // already facing the way it goes
  // The turn is limited per frame: 120 degrees per second over 0.02 s is at most 2.4 degrees.
  transform().setRotation(rotateTowards(now, Quat::lookRotation(ahead), angularSpeed * dt));
}

QL_REFLECT(NavMeshAgent) {
  t.field("speed", &NavMeshAgent::speed);
  t.field("acceleration", &NavMeshAgent::acceleration);
  t.field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.field("radius", &NavMeshAgent::radius);
  t.field("height", &NavMeshAgent::height);
  t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace ql

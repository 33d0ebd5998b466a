#include "platform/nav/NavCrowdCore.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshImpl.h"

namespace ql {

namespace {

constexpr int kMaxCrowdAgents = 4096;
constexpr int kMaxSubSteps = 64;
constexpr int kMaxDistanceCorners = 256;
constexpr float kPartialRetrySeconds = 1.0f;  // how often a goal out of reach is planned again
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Query filters of the crowd: 0 lets every walkable polygon through, kWideFilter only those where
// an agent wider than the baked radius fits.
constexpr unsigned char kWideFilter = 1;
// A wide agent whose way where it fits ends farther than this from its goal squeezes along the
// narrow strip for a while instead, rather than never getting there.
constexpr float kSqueezeGap = 1.5f;  // metres
constexpr float kSqueezeSeconds = 3.0f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finiteExtent(Vec3 e) { return finite(e) && e.x >= 0 && e.y >= 0 && e.z >= 0; }
Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

float pick(float wanted, float fallback, float lo, float hi) {
  return std::isfinite(wanted) ? clampf(wanted, lo, hi) : fallback;
}

bool pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowdCore::Detour {
  dtCrowd* crowd = nullptr;
  Detour() = default;
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;
  ~Detour() { dtFreeCrowd(crowd); }
  const dtCrowdAgent* agent(int index) const {
    return index >= 0 && index < crowd->getAgentCount() ? crowd->getAgent(index) : nullptr;
  }
  dtCrowdAgent* editableAgent(int index) {
    return index >= 0 && index < crowd->getAgentCount() ? crowd->getEditableAgent(index) : nullptr;
  }
};

NavCrowdCore::NavCrowdCore(std::shared_ptr<const NavMesh> mesh, const NavCrowdSettings& settings,
                           std::string* error)
    : mesh_(std::move(mesh)), settings_(settings) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string("navigation crowd: ") + why;
    dt_.reset();
  };
  if (!mesh_) {
    fail("no navigation mesh");
    return;
  }
  if (settings.maxAgents < 1 || settings.maxAgents > kMaxCrowdAgents) {
    fail("max agents must be 1 to 4096");
    return;
  }
  if (!std::isfinite(settings.maxAgentRadius) || settings.maxAgentRadius <= 0) {
    fail("max agent radius must be above 0");
    return;
  }
  if (!finiteExtent(settings.placementExtent) || !finiteExtent(settings.destinationExtent)) {
    fail("search extents must be finite and not negative");
    return;
  }
  if (!std::isfinite(settings.maxStep) || settings.maxStep <= 0) {
    fail("max step must be above 0");
    return;
  }

  dt_ = std::make_unique<Detour>();
  dt_->crowd = dtAllocCrowd();
  if (!dt_->crowd || !dt_->crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh_->impl().mesh)) {
    fail("Detour could not set up the crowd");
    return;
  }

  // Medium avoidance quality: near the best-looking settings at a fraction of their cost, which
  // is what keeps a few hundred zombies within a frame's budget.
  dtObstacleAvoidanceParams avoid = *dt_->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  dt_->crowd->setObstacleAvoidanceParams(0, &avoid);
  dt_->crowd->getEditableFilter(kWideFilter)->setIncludeFlags(kNavWide);
  bakedRadius_ = mesh_->bakedAgentRadius();
  slots_.resize(static_cast<std::size_t>(settings.maxAgents));
}

NavCrowdCore::~NavCrowdCore() = default;

bool NavCrowdCore::valid() const { return dt_ && dt_->crowd; }

NavCrowdCore::Slot* NavCrowdCore::find(std::uint32_t id) {
  const std::uint32_t index = (id & kIndexMask);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  return s.used && s.generation == (id >> kIndexBits) ? &s : nullptr;
}

const NavCrowdCore::Slot* NavCrowdCore::find(std::uint32_t id) const {
  return const_cast<NavCrowdCore*>(this)->find(id);
}

std::uint32_t NavCrowdCore::add(Vec3 position, const NavAgentParams& params) {
  if (!valid() || !finite(position)) return 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.used) continue;
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.used = true;
    s.position = position;
    s.params = NavAgentParams{};
    setParamsOf(s, params);
    join(s);
    return (generation << kIndexBits) | static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

void NavCrowdCore::remove(std::uint32_t id) {
  Slot* s = find(id);
  if (!s) return;
  leave(*s);
  s->used = false;
  // Generations wrap within 16 bits and skip 0, so no live id is ever 0.
  s->generation = s->generation >= 0xffffu ? 1 : s->generation + 1;
}

bool NavCrowdCore::contains(std::uint32_t id) const { return find(id) != nullptr; }

int NavCrowdCore::count() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used ? 1 : 0;
  return n;
}

bool NavCrowdCore::wide(const Slot& s) const { return s.params.radius > bakedRadius_ + 1e-3f && !s.squeeze; }

// A wide agent lands (and aims) where it fits when there is such a place near; else where the
// mesh is at all, and its path will end where it no longer fits.
std::optional<Vec3> NavCrowdCore::nearestFor(const Slot& s, Vec3 point, Vec3 extent,
                                             std::uint64_t* polygon) const {
  const NavMesh::Impl& m = mesh_->impl();
  if (wide(s))
    if (auto p = m.nearest(point, extent, polygon, dt_->crowd->getFilter(kWideFilter))) return p;
  return m.nearest(point, extent, polygon);
}

void NavCrowdCore::join(Slot& s) {
  if (!s.enabled || s.crowdIndex >= 0) return;
  dtCrowd& crowd = *dt_->crowd;
  const auto onMesh = nearestFor(s, s.position, settings_.placementExtent, nullptr);
  if (!onMesh) return;  // off the mesh: it stays where it was put
  s.position = *onMesh;
  const float nearest[3] = {onMesh->x, onMesh->y, onMesh->z};
  s.velocity = {};
  dtCrowdAgentParams p{};
  p.radius = s.params.radius;  // the rest is filled in by applyParams
  p.height = s.params.height;
  const int index = crowd.addAgent(nearest, &p);
  if (index < 0) return;
  s.crowdIndex = index;
  applyParams(s);
}

void NavCrowdCore::leave(Slot& s) {
  if (s.crowdIndex < 0) return;
  if (const dtCrowdAgent* ag = dt_->agent(s.crowdIndex)) s.position = toVec(ag->npos);
  dt_->crowd->removeAgent(s.crowdIndex);
  s.crowdIndex = -1;
  s.velocity = {};
  s.hasTarget = false;
  s.pathKnown = false;
  s.waitingShort = false;
}

void NavCrowdCore::clearPath(Slot& s) {
  s.hasTarget = false;
  s.pathKnown = false;
  s.waitingShort = false;
  if (s.crowdIndex >= 0) dt_->crowd->resetMoveTarget(s.crowdIndex);
}

void NavCrowdCore::applyParams(const Slot& s) {
  if (s.crowdIndex < 0) return;
  dtCrowdAgentParams p{};
  p.radius = s.params.radius;
  p.height = s.params.height;
  p.maxAcceleration = s.params.acceleration;
  // A stopped agent keeps its path and brakes to a halt at its own acceleration.
  p.maxSpeed = s.stopped ? 0.0f : s.params.speed;
  p.collisionQueryRange = s.params.radius * 12.0f;
  p.pathOptimizationRange = s.params.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (s.params.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = wide(s) ? kWideFilter : 0;
  dt_->crowd->updateAgentParameters(s.crowdIndex, &p);
}

void NavCrowdCore::setParamsOf(Slot& s, const NavAgentParams& wanted) {
  const NavAgentParams old = s.params;
  s.params.radius = pick(wanted.radius, old.radius, 0.01f, settings_.maxAgentRadius);
  s.params.height = pick(wanted.height, old.height, 0.01f, 1000.0f);
  s.params.speed = pick(wanted.speed, old.speed, 0.0f, 1000.0f);
  s.params.acceleration = pick(wanted.acceleration, old.acceleration, 0.0f, 10000.0f);
  s.params.arriveDistance = pick(wanted.arriveDistance, old.arriveDistance, 0.01f, 1000.0f);
  s.params.avoidOthers = wanted.avoidOthers;
}

void NavCrowdCore::update(float dt) {
  if (!valid() || !std::isfinite(dt) || dt <= 0) return;
  const int steps = std::min(kMaxSubSteps, std::max(1, static_cast<int>(std::ceil(dt / settings_.maxStep))));
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    dt_->crowd->update(step, nullptr);
    for (Slot& s : slots_) {
      if (!s.used || s.crowdIndex < 0) continue;
      if (s.waitingShort) s.retryIn -= step;
      if (s.squeeze && (s.squeezeFor -= step) <= 0) setSqueeze(s, false);
      afterStep(s);
    }
  }
}

void NavCrowdCore::afterStep(Slot& s) {
  const dtCrowdAgent* ag = dt_->agent(s.crowdIndex);
  if (!ag || !ag->active) {
    s.crowdIndex = -1;
    return;
  }
  s.position = toVec(ag->npos);
  s.velocity = toVec(ag->vel);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // The ground under it vanished from the mesh; it is off the mesh now.
    leave(s);
    return;
  }
  if (!s.hasTarget) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    clearPath(s);
    return;
  }
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  if (wide(s) && ag->partial && distance(toVec(ag->corridor.getTarget()), s.target) > kSqueezeGap) {
    setSqueeze(s, true);
    return;
  }
  s.pathKnown = true;
  // Detour eases in towards the goal without ever quite reaching it; call the path done once the
  // last corner is within the arrival distance. The end of a partial path lies on the mesh's
  // edge, which an agent jostling there may never quite touch: within its own radius of it is as
  // near as it gets.
  const bool partial = ag->corridor.getLastPoly() != ag->targetRef;
  const float reach = partial ? std::max(s.params.arriveDistance, s.params.radius) : s.params.arriveDistance;
  const int n = ag->ncorners;
  bool arrived = n == 0;
  if (n == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END)) {
    const float dx = ag->cornerVerts[0] - ag->npos[0], dz = ag->cornerVerts[2] - ag->npos[2];
    arrived = dx * dx + dz * dz <= reach * reach;
  }
  if (!arrived) return;
  if (partial) {
    // The end of a partial path: as near as the goal can be got. Wait here holding the
    // destination, without a path to follow, rather than planning the same dead end each frame.
    s.pathKnown = false;
    s.waitingShort = true;
    s.retryIn = kPartialRetrySeconds;
    dt_->crowd->resetMoveTarget(s.crowdIndex);
    return;
  }
  clearPath(s);
}

// Switches a wide agent between keeping to where it fits and squeezing through, and plans its
// way to the held destination again under the new rule.
void NavCrowdCore::setSqueeze(Slot& s, bool on) {
  s.squeeze = on;
  s.squeezeFor = on ? kSqueezeSeconds : 0.0f;
  applyParams(s);
  if (!s.hasTarget || s.crowdIndex < 0) return;
  const float to[3] = {s.target.x, s.target.y, s.target.z};
  s.waitingShort = false;
  dt_->crowd->requestMoveTarget(s.crowdIndex, static_cast<dtPolyRef>(s.targetPoly), to);
}

bool NavCrowdCore::setDestination(std::uint32_t id, Vec3 target) {
  Slot* s = find(id);
  if (!s || s->crowdIndex < 0 || !finite(target)) return false;
  std::uint64_t polygon = 0;
  // The goal itself, even where a wide agent does not fit: its way ends as near as it fits.
  const auto goal = mesh_->impl().nearest(target, settings_.destinationExtent, &polygon);
  if (!goal) return false;
  if (s->hasTarget && retarget(*s, *goal, polygon)) {
    s->target = *goal;
    s->targetPoly = polygon;
    return true;
  }
  const float nearest[3] = {goal->x, goal->y, goal->z};
  if (!dt_->crowd->requestMoveTarget(s->crowdIndex, static_cast<dtPolyRef>(polygon), nearest)) return false;
  s->target = *goal;
  s->targetPoly = polygon;
  s->hasTarget = true;
  s->waitingShort = false;
  return true;
}

// Chasers ask for the same or a nearly same destination every frame. A fresh request throws away
// the path (and any search still queued for it) and plans again from scratch, so a zombie far
// from the player would only ever walk the first steps of a search. Instead: the same point keeps
// the request as it is, and a followed path whose end moved a little has its end slid along the
// mesh, as long as the slide reaches the new point; anything else is planned anew.
bool NavCrowdCore::retarget(Slot& s, Vec3 goal, std::uint64_t polygon) {
  constexpr float kSamePoint = 0.01f;  // metres
  constexpr float kSlideReach = 1.5f;  // metres; further moves are planned again
  if (s.waitingShort)                  // the same unreachable goal: keep waiting until the next try is due
    return distance(s.target, goal) <= kSamePoint && s.retryIn > 0;
  dtCrowdAgent* ag = dt_->editableAgent(s.crowdIndex);
  if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  const Vec3 asked = toVec(ag->targetPos);
  const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  if (!valid && !pending(ag->targetState)) return false;
  if (distance(asked, goal) <= kSamePoint && ag->targetRef == static_cast<dtPolyRef>(polygon)) return true;
  if (!valid || distance(asked, goal) > kSlideReach) return false;
  // Only a path that already ends where it was asked to can have its end slid; a partial path
  // is Detour's to replan.
  if (distance(toVec(ag->corridor.getTarget()), asked) > kSamePoint) return false;
  const float to[3] = {goal.x, goal.y, goal.z};
  if (!ag->corridor.moveTargetPosition(to, mesh_->impl().query,
                                       dt_->crowd->getFilter(wide(s) ? kWideFilter : 0)))
    return false;
  if (ag->corridor.getLastPoly() != static_cast<dtPolyRef>(polygon) ||
      distance(toVec(ag->corridor.getTarget()), goal) > kSamePoint)
    return false;  // the slide stopped short (a wall, a gap): plan the way round
  ag->targetRef = ag->corridor.getLastPoly();
  dtVcopy(ag->targetPos, ag->corridor.getTarget());
  return true;
}

Vec3 NavCrowdCore::destination(std::uint32_t id) const {
  const Slot* s = find(id);
  return s && s->hasTarget ? s->target : (s ? s->position : Vec3{});
}

void NavCrowdCore::setStopped(std::uint32_t id, bool stopped) {
  Slot* s = find(id);
  if (!s || s->stopped == stopped) return;
  s->stopped = stopped;
  applyParams(*s);
}

bool NavCrowdCore::isStopped(std::uint32_t id) const {
  const Slot* s = find(id);
  return s && s->stopped;
}

NavAgentParams NavCrowdCore::params(std::uint32_t id) const {
  const Slot* s = find(id);
  return s ? s->params : NavAgentParams{};
}

void NavCrowdCore::setParams(std::uint32_t id, const NavAgentParams& params) {
  Slot* s = find(id);
  if (!s) return;
  setParamsOf(*s, params);
  applyParams(*s);
}

bool NavCrowdCore::hasPath(std::uint32_t id) const {
  const Slot* s = find(id);
  if (!s || s->crowdIndex < 0 || !s->hasTarget) return false;
  const dtCrowdAgent* ag = dt_->agent(s->crowdIndex);
  return s->pathKnown || (ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavCrowdCore::pathPending(std::uint32_t id) const {
  const Slot* s = find(id);
  if (!s || s->crowdIndex < 0 || !s->hasTarget) return false;
  const dtCrowdAgent* ag = dt_->agent(s->crowdIndex);
  return ag && pending(ag->targetState);
}

bool NavCrowdCore::pathPartial(std::uint32_t id) const {
  const Slot* s = find(id);
  if (!s || s->crowdIndex < 0 || !s->hasTarget) return false;
  const dtCrowdAgent* ag = dt_->agent(s->crowdIndex);
  return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

float NavCrowdCore::remainingDistance(std::uint32_t id) const {
  const Slot* s = find(id);
  if (!s || s->crowdIndex < 0 || !s->hasTarget) return 0;
  const dtCrowdAgent* ag = dt_->agent(s->crowdIndex);
  if (!ag) return 0;
  if (!s->pathKnown && pending(ag->targetState)) return std::numeric_limits<float>::infinity();
  const dtPathCorridor& corridor = ag->corridor;
  if (corridor.getPathCount() <= 0) return 0;
  float corners[kMaxDistanceCorners * 3];
  int count = 0;
  const float* target = corridor.getTarget();
  const dtStatus status = dt_->crowd->getNavMeshQuery()->findStraightPath(
      ag->npos, target, corridor.getPath(), corridor.getPathCount(), corners, nullptr, nullptr, &count,
      kMaxDistanceCorners);
  if (dtStatusFailed(status) || count <= 0) return distance(toVec(ag->npos), toVec(target));
  float total = 0;
  Vec3 prev = toVec(ag->npos);
  for (int i = 0; i < count; ++i) {
    const Vec3 c = toVec(&corners[i * 3]);
    total += distance(prev, c);
    prev = c;
  }
  // A path longer than the corner buffer: finish the estimate in a straight line.
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) total += distance(prev, toVec(target));
  return total;
}

bool NavCrowdCore::isOnNavMesh(std::uint32_t id) const {
  const Slot* s = find(id);
  return s && s->crowdIndex >= 0;
}

bool NavCrowdCore::enabled(std::uint32_t id) const {
  const Slot* s = find(id);
  return s && s->enabled;
}

void NavCrowdCore::setEnabled(std::uint32_t id, bool enabled) {
  Slot* s = find(id);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (enabled)
    join(*s);
  else
    leave(*s);
}

bool NavCrowdCore::warp(std::uint32_t id, Vec3 position) {
  Slot* s = find(id);
  if (!s || !finite(position)) return false;
  const auto onMesh = nearestFor(*s, position, settings_.placementExtent, nullptr);
  if (!onMesh) return false;
  // Detour has no teleport; taking the agent out and placing it again resets its corridor.
  leave(*s);
  s->position = *onMesh;
  join(*s);
  return true;
}

Vec3 NavCrowdCore::position(std::uint32_t id) const {
  const Slot* s = find(id);
  return s ? s->position : Vec3{};
}

Vec3 NavCrowdCore::velocity(std::uint32_t id) const {
  const Slot* s = find(id);
  return s ? s->velocity : Vec3{};
}

}  // namespace ql

#pragma once
// Inside the nav backend only: the state a NavCrowd shares with its agent handles. Handles hold
// it weakly, so an agent outliving its crowd turns into an empty handle instead of a dangling one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavCrowd.h"

namespace ql {

class NavMesh;

class NavCrowdCore {
 public:
  struct Detour;

  NavCrowdCore(std::shared_ptr<const NavMesh> mesh, const NavCrowdSettings& settings, std::string* error);
  ~NavCrowdCore();
  NavCrowdCore(const NavCrowdCore&) = delete;
  NavCrowdCore& operator=(const NavCrowdCore&) = delete;

  bool valid() const;
  // Returns the new agent's id, or 0 when the crowd is full.
  std::uint32_t add(Vec3 position, const NavAgentParams& params);
  void remove(std::uint32_t id);
  bool contains(std::uint32_t id) const;
  int count() const;
  void update(float dt);

  bool setDestination(std::uint32_t id, Vec3 target);
  Vec3 destination(std::uint32_t id) const;
  void setStopped(std::uint32_t id, bool stopped);
  bool isStopped(std::uint32_t id) const;
  NavAgentParams params(std::uint32_t id) const;
  void setParams(std::uint32_t id, const NavAgentParams& params);
  bool hasPath(std::uint32_t id) const;
  bool pathPending(std::uint32_t id) const;
  bool pathPartial(std::uint32_t id) const;
  float remainingDistance(std::uint32_t id) const;
  bool isOnNavMesh(std::uint32_t id) const;
  bool enabled(std::uint32_t id) const;
  void setEnabled(std::uint32_t id, bool enabled);
  bool warp(std::uint32_t id, Vec3 position);
  Vec3 position(std::uint32_t id) const;
  Vec3 velocity(std::uint32_t id) const;

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    int crowdIndex = -1;  // index in the Detour crowd; -1 while disabled or off the mesh
    NavAgentParams params;
    Vec3 position, velocity;
    bool enabled = true;
    bool stopped = false;
    bool hasTarget = false;  // a destination is held (planned, followed or waiting for resume)
    bool pathKnown = false;  // a path was found for the held destination
    // Stands at the end of a partial path (the destination cannot be reached from here); asking
    // for the same destination again plans anew only once `retryIn` seconds have passed.
    bool waitingShort = false;
    float retryIn = 0;
    Vec3 target;
    std::uint64_t targetPoly = 0;
    // A wide agent squeezing along the narrow strip (its way where it fits ended short) until
    // squeezeFor runs out.
    bool squeeze = false;
    float squeezeFor = 0;
  };

  Slot* find(std::uint32_t id);
  const Slot* find(std::uint32_t id) const;
  void join(Slot& slot);   // puts the slot's agent into the Detour crowd if it lands on the mesh
  void leave(Slot& slot);  // takes it out, keeping position
  void clearPath(Slot& slot);
  void applyParams(const Slot& slot);
  void setParamsOf(Slot& slot, const NavAgentParams& wanted);  // clamps into limits
  void afterStep(Slot& slot);
  bool retarget(Slot& slot, Vec3 goal, std::uint64_t polygon);  // true: kept or slid, no new plan
  bool wide(const Slot& slot) const;  // wider than the mesh's baked radius, and not squeezing
  void setSqueeze(Slot& slot, bool on);
  std::optional<Vec3> nearestFor(const Slot& slot, Vec3 point, Vec3 extent, std::uint64_t* polygon) const;

  std::shared_ptr<const NavMesh> mesh_;
  NavCrowdSettings settings_;
  std::unique_ptr<Detour> dt_;
  std::vector<Slot> slots_;
  float bakedRadius_ = 0;
};

}  // namespace ql

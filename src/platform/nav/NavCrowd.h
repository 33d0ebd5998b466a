#pragma once
// The agents that walk one navigation mesh, stepped together so that they steer around each
// other. Step it at a fixed frame time: with the same steps and commands it moves every agent
// identically, run after run.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/nav/NavAgent.h"

namespace ql {

class NavMesh;
class NavCrowdCore;

struct NavCrowdSettings {
  int maxAgents = 128;          // [Limits: 1 <= value <= 4096]
  float maxAgentRadius = 1.0f;  // largest agent radius; bounds neighbour searches [Limit: > 0]
  // How far from the mesh an agent may be placed or warped and still land on it (half sizes).
  Vec3 placementExtent{1.0f, 2.0f, 1.0f};
  // How far from the mesh a destination may lie and still be walked to (half sizes).
  Vec3 destinationExtent{2.0f, 4.0f, 2.0f};
  // Longer steps are split into equal sub-steps no longer than this, so a hitch cannot throw
  // agents through walls.
  float maxStep = 0.1f;
};

class NavCrowd {
 public:
  // Check valid() afterwards: a null mesh or a refused setting leaves the crowd empty, and its
  // agents are empty handles.
  explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, NavCrowdSettings settings = {});
  ~NavCrowd();
  NavCrowd(NavCrowd&&) noexcept;
  NavCrowd& operator=(NavCrowd&&) noexcept;
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool valid() const;
  const std::string& error() const { return error_; }

  // Places an agent at the mesh point nearest `position`. When none is within the placement
  // extent the agent exists but is off the mesh (isOnNavMesh() false) and stays where it is.
  // Returns an empty handle when the crowd is full or invalid.
  NavAgent addAgent(Vec3 position, const NavAgentParams& params = {});
  int agentCount() const;

  // Advances every agent by `dt` seconds. Nothing moves when dt is 0 (a paused game),
  // negative or not finite.
  void update(float dt);

 private:
  std::string error_;  // before core_, which writes it while being made
  std::shared_ptr<NavCrowdCore> core_;
};

}  // namespace ql

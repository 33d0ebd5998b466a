#pragma once
// One walking character in a NavCrowd. A navigation-agent component owns exactly one of these;
// the handle removes its agent from the crowd when it goes away. A handle whose crowd is gone
// reads as empty: every query returns its default and every command does nothing.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace ql {

class NavCrowdCore;

struct NavAgentParams {
  float radius = 0.4f;          // for avoiding other agents [Limits: 0.01 <= value <= crowd max]
  float height = 1.8f;          // [Limit: > 0]
  float speed = 3.5f;           // top speed, m/s [Limit: >= 0]
  float acceleration = 8.0f;    // m/s^2 [Limit: >= 0]
  float arriveDistance = 0.1f;  // within this of the goal the path is done [Limit: >= 0.01]
  bool avoidOthers = true;      // steer around other agents, not only push them apart
};

class NavAgent {
 public:
  NavAgent() = default;
  NavAgent(std::weak_ptr<NavCrowdCore> crowd, std::uint32_t id);
  ~NavAgent();
  NavAgent(NavAgent&& other) noexcept;
  NavAgent& operator=(NavAgent&& other) noexcept;
  NavAgent(const NavAgent&) = delete;
  NavAgent& operator=(const NavAgent&) = delete;

  // The agent exists in a live crowd (whether or not it stands on the mesh).
  bool valid() const;
  // Removes the agent now; the handle becomes empty.
  void reset();

  // Plans a path to the mesh point nearest `target`. False when the agent is disabled or off the
  // mesh, or no mesh point is near the target; the previous path then stays as it was. While
  // stopped, the path is planned but the agent waits for resume().
  bool setDestination(Vec3 target);
  // The mesh point being walked to; the agent's own position when it has no destination.
  Vec3 destination() const;
  // Stop keeps the path and brakes at the agent's acceleration; resume walks on along it.
  void stop();
  void resume();
  bool isStopped() const;

  float speed() const;
  void setSpeed(float metresPerSecond);
  float acceleration() const;
  void setAcceleration(float metresPerSecondSquared);
  float radius() const;
  void setRadius(float metres);

  // A path is being followed (also while stopped, and while a new one is planned over it).
  bool hasPath() const;
  // A path is being planned and none is followed yet.
  bool pathPending() const;
  // The followed path ends short of the goal, which cannot be reached.
  bool pathPartial() const;
  // Metres left along the path; 0 without a path, infinity while the first path is planned.
  float remainingDistance() const;

  // The agent was placed on the mesh and is enabled. An agent placed far from the mesh is not
  // on it and never moves until warped near it.
  bool isOnNavMesh() const;
  // A disabled agent stands still, is not avoided by others and forgets its path.
  bool enabled() const;
  void setEnabled(bool enabled);
  // Moves the agent to the mesh point nearest `position`, dropping its path. False (and no
  // change) when no mesh point is near.
  bool warp(Vec3 position);

  Vec3 position() const;
  Vec3 velocity() const;

 private:
  std::weak_ptr<NavCrowdCore> crowd_;
  std::uint32_t id_ = 0;
};

}  // namespace ql

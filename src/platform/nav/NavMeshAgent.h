#pragma once
// A character that walks the scene's navigation mesh. Its object follows the agent every frame
// (before Update); the public settings are pushed to the crowd whenever they change, so setting
// `speed` takes effect at the next frame.
#include "platform/core/Component.h"
#include "platform/nav/NavAgent.h"

namespace ql {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // m/s
  float acceleration = 8.0f;    // m/s^2
  float angularSpeed = 120.0f;  // deg/s the object turns towards its motion
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.1f;
  bool updateRotation = true;  // face the direction of motion

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // False when the agent is disabled or off the mesh, or nothing on the mesh is near `target`.
  bool SetDestination(Vec3 target);
  void Stop();
  void Resume();
  bool isStopped() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const;
  float remainingDistance() const;
  Vec3 destination() const;
  Vec3 velocity() const;
  // Moves the agent (and its object) to the mesh point nearest `position`.
  bool Warp(Vec3 position);

  // Scene-side upkeep: setting changes in, position and heading out.
  void pushSettings();
  void follow(float dt);
  void placeOnMesh();  // (re)creates the crowd agent at the object's position

 private:
  NavAgentParams params() const;
  NavAgent agent_;
  NavAgentParams pushed_;
  bool joined_ = false;
};

}  // namespace ql

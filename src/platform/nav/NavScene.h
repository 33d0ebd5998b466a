#pragma once
// The navigation of the running scene, as an engine service: the mesh baked from the scene's
// static colliders and the crowd its agents walk in. The bake runs when the scene's first agent
// needs the mesh (after every collider of a loaded scene has woken), and is cached on disk under
// a key made from the geometry, so loading the same level again reads the mesh instead.
// Made on first use; the engine's input hook then steps the crowd before Update, and a scene
// unload drops mesh and crowd.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"

namespace ql {

class Engine;
class NavMesh;
class NavMeshAgent;

struct NavSceneSettings {
  NavBakeSettings bake;
  NavCrowdSettings crowd;
  // Where baked meshes are kept; empty turns the disk cache off. Defaults to the user's cache
  // directory ($XDG_CACHE_HOME or ~/.cache, then quarantine-line/navmesh).
  std::filesystem::path cacheDir;
};

class NavScene {
 public:
  explicit NavScene(Engine& engine);
  static NavScene& of(Engine& engine);
  static std::filesystem::path defaultCacheDir();

  // Takes effect at the next bake.
  void configure(NavSceneSettings settings);
  const NavSceneSettings& settings() const { return settings_; }

  // The crowd of this scene, baking the mesh first when needed; null when there is no walkable
  // geometry (the agents then report that they are off the mesh).
  NavCrowd* crowd();
  std::shared_ptr<const NavMesh> mesh();
  // Outcome of the last bake or cache load.
  const NavBakeResult& lastBake() const { return lastBake_; }
  int bakeCount() const { return bakeCount_; }
  // Bakes again from the colliders as they are now and puts every agent back on the new mesh.
  void rebake();
  // Static, solid colliders of the scene as bake input.
  NavGeometry collectGeometry() const;

  // One frame: moves the crowd by dt and the agents' objects with it.
  void frame(float dt);
  // Wall time of the crowd's own update in the last frame, for benchmarks and the frame budget.
  double lastCrowdSeconds() const { return lastCrowdSeconds_; }

 private:
  friend class NavMeshAgent;
  void join(NavMeshAgent& a);
  void leave(NavMeshAgent& a);
  void drop();
  void bake();

  Engine& engine_;
  NavSceneSettings settings_;
  bool baked_ = false;
  int bakeCount_ = 0;
  NavBakeResult lastBake_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Ref<NavMeshAgent>> agents_;
  double lastCrowdSeconds_ = 0;
};

}  // namespace ql

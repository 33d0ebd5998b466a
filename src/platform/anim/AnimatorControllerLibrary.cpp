/*
 * Loads animator controllers from JSON on first request and shares them as read-only objects from
 * a cache that lives as a service of the engine.
 */
#include "platform/anim/AnimatorControllerLibrary.h"

#include <fstream>
#include <sstream>

#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"

namespace ql {

AnimatorControllerLibrary& AnimatorControllerLibrary::of(Engine& engine) {
  if (auto* l = engine.service<AnimatorControllerLibrary>()) return *l;
  return engine.setService<AnimatorControllerLibrary>(std::make_shared<AnimatorControllerLibrary>(engine));
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  // An unsafe name leaves the path empty, so the open fails and takes the not-found branch.
  const std::string path =
      isSafeAssetPath(name) ? engine_.assetsDir() + "/anim/" + std::string(name) + ".json" : std::string();
  std::ifstream in(path);
  if (!in) {
    engine_.log().write("Animator controller not found: " + path);
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    c = AnimatorController::parse(ss.str(), path, &err);
    if (!c) engine_.log().write("Animator controller refused: " + err);
  }
  // A null result is cached too, so a failed name is not read or logged again.
  cache_.emplace(std::string(name), c);
  return c;
}

}  // namespace ql

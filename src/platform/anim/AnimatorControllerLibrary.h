#pragma once
// Controller assets by name, read once per engine from <assets>/anim/<Name>.json. A missing or bad
// file is logged once and the animator keeps only its parameters.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ql {

class Engine;
struct AnimatorController;

class AnimatorControllerLibrary {
 public:
  explicit AnimatorControllerLibrary(Engine& engine) : engine_(engine) {}
  static AnimatorControllerLibrary& of(Engine& engine);

  std::shared_ptr<const AnimatorController> get(std::string_view name);

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

}  // namespace ql

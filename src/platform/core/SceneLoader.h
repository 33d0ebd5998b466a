#pragma once
// Builds object trees from scene and template files (JSON). The whole file is checked before
// anything joins the running scene: an unknown type or field, a value of the wrong type or a
// reference to nothing fails the load with one message naming the file, the object and the field.
//
// A scene file:   {"objects": [ OBJECT, ... ]}          a template file: {"object": OBJECT}
// OBJECT:         {"name": "Canvas", "tag": "...", "layer": 5, "active": true,
//                  "position": [x,y,z], "rotation": [x,y,z] (degrees) or [x,y,z,w], "scale": [x,y,z],
//                  "components": [{"type": "Text", "enabled": true, "text": "Play", ...}],
//                  "children": [ OBJECT, ... ]}
//   or an instance of a template: {"template": "Zombie", "name": ..., "position": ...,
//                  "components": [{"type": "AI", "walkSpeed": 2}]}   (fields of its own components)
// References:     "Canvas/Panel" (path from a scene root; in a template, from its root; "." is the
//                  root itself), "@Zombie" (a template), "" or null (none). A component reference
//                  names an object and takes its component of the field's type.
// Click bindings: {"target": "Canvas/Menu", "method": "play_fn", "arg": 3}
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

class Engine;
class GameObject;

class SceneLoader {
 public:
  SceneLoader(Engine& engine, std::string label) : engine_(engine), label_(std::move(label)) {}

  bool buildScene(std::string_view json, std::vector<std::unique_ptr<GameObject>>& staged,
                  std::vector<GameObject*>& roots, std::string* error);
  GameObject* buildTemplate(std::string_view json, std::vector<std::unique_ptr<GameObject>>& staged,
                            std::string* error);

 private:
  struct Impl;
  Engine& engine_;
  std::string label_;
};

}  // namespace ql

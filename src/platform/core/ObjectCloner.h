#pragma once
// Deep copy of an object tree through reflection: every registered field of every component is
// copied, and references that point inside the copied tree are remapped to the copy.
#include <memory>
#include <unordered_map>
#include <vector>

namespace ql {

class Component;
class Engine;
class GameObject;
struct FieldType;

class ObjectCloner {
 public:
  explicit ObjectCloner(Engine& engine) : engine_(engine) {}
  // Copies `original` and its children into `out` (not live yet); returns the copy's root.
  GameObject* cloneTree(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& out);

 private:
  GameObject* copyObject(const GameObject& src, GameObject* parent,
                         std::vector<std::unique_ptr<GameObject>>& out);
  void remap(const FieldType& type, void* value);

  Engine& engine_;
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace ql

/*
 * Copies a tree of game objects in two passes. The first walks the original depth first, builds
 * each object and its registered components, copies their fields and records every original with
 * its copy in two maps. The second visits the copied fields and swaps each reference found in
 * those maps for the matching copy. References to objects outside the tree keep their target.
 */
#include "platform/core/ObjectCloner.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

GameObject* ObjectCloner::cloneTree(const GameObject& original,
                                    std::vector<std::unique_ptr<GameObject>>& out) {
  // The list may already hold objects from earlier work, so the second pass starts at this index
  // and touches only the copies made by this call.
  size_t first = out.size();
  GameObject* root = copyObject(original, nullptr, out);
  // Second pass: now that every copy exists, point inner references at the copies.
  for (size_t i = first; i < out.size(); ++i) {
    for (auto& c : out[i]->components()) {
      const TypeInfo* t = c->typeInfo();
      if (!t) continue;
      for (auto& f : t->fields) remap(*f.type, f.address(*c));
    }
  }
  return root;
}

GameObject* ObjectCloner::copyObject(const GameObject& src, GameObject* parent,
                                     std::vector<std::unique_ptr<GameObject>>& out) {
  auto o = std::make_unique<GameObject>(engine_, src.name);
  GameObject* dst = o.get();
  out.push_back(std::move(o));
  dst->tag = src.tag;
  dst->layer = src.layer;
  dst->activeSelf_ = src.activeSelf();
  Transform& dt = dst->transform();
  const Transform& st = src.transform();
  dt.localPosition = st.localPosition;
  dt.localRotation = st.localRotation;
  dt.localScale = st.localScale;
  if (parent) dt.setParent(&parent->transform(), false);
  // Recorded before the children are copied; the maps are complete only when the whole walk has
  // returned, which is why fields are not remapped here.
  objects_[&src] = dst;
  for (auto& sc : src.components()) {
    const TypeInfo* t = sc->typeInfo();
    if (!t) {
      engine_.log().write("Instantiate: component " + sc->typeName() + " of \"" + src.path() +
                          "\" is not registered and was not copied");
      continue;
    }
    std::unique_ptr<Component> c = t->create();
    for (auto& f : t->fields) f.type->copy(f.address(*c), f.address(const_cast<Component&>(*sc)));
    c->owner_ = dst;
    c->enabled_ = sc->enabled();
    components_[sc.get()] = c.get();
    dst->components_.push_back(std::move(c));
  }
  for (Transform* ch : st.children()) copyObject(ch->gameObject(), dst, out);
  return dst;
}

// Lists recurse into their elements, so a reference inside a list of lists is found too. An empty
// reference or one without an entry in the maps is left as copied.
void ObjectCloner::remap(const FieldType& type, void* value) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      auto& r = *static_cast<Ref<GameObject>*>(value);
      if (auto it = objects_.find(r.get()); r && it != objects_.end()) r = Ref<GameObject>(it->second);
      break;
    }
    case FieldKind::ComponentRef: {
      Component* c = type.getRef(value);
      if (auto it = components_.find(c); c && it != components_.end()) type.setRef(value, it->second);
      break;
    }
    case FieldKind::Call: {
      auto& b = *static_cast<CallBinding*>(value);
      if (auto it = objects_.find(b.target.get()); b.target && it != objects_.end())
        b.target = Ref<GameObject>(it->second);
      break;
    }
    case FieldKind::List: {
      size_t n = type.size(value);
      for (size_t i = 0; i < n; ++i) remap(*type.element, type.at(value, i));
      break;
    }
    default:
      break;
  }
}

}  // namespace ql

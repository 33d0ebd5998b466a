/*
 * Holds the one table of component types and the shared descriptors for plain field kinds.
 * Registration goes through insert, which takes ownership and indexes the entry by name and by C++
 * type; the lookups return pointers into that table, or null when nothing matches.
 */
#include "platform/core/TypeRegistry.h"

#include "platform/core/Component.h"

namespace ql {

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

namespace {
template <class T>
const FieldType* plain(FieldKind k) {
  // One descriptor exists per T, built on the first call, so a later call with the same T and
  // another kind would still get the first kind. Each T must therefore keep to one FieldKind.
  static const FieldType t = [k] {
    FieldType f{};
    f.kind = k;
    f.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    return f;
  }();
  return &t;
}
}  // namespace

const FieldType* fieldTypeBool() { return plain<bool>(FieldKind::Bool); }
const FieldType* fieldTypeInt() { return plain<int>(FieldKind::Int); }
const FieldType* fieldTypeFloat() { return plain<float>(FieldKind::Float); }
const FieldType* fieldTypeDouble() { return plain<double>(FieldKind::Double); }
const FieldType* fieldTypeString() { return plain<std::string>(FieldKind::String); }
const FieldType* fieldTypeVec2() { return plain<Vec2>(FieldKind::Vec2); }
const FieldType* fieldTypeVec3() { return plain<Vec3>(FieldKind::Vec3); }
const FieldType* fieldTypeColor() { return plain<Color>(FieldKind::Color); }
const FieldType* fieldTypeQuat() { return plain<Quat>(FieldKind::Quat); }
const FieldType* fieldTypeObjectRef() { return plain<Ref<GameObject>>(FieldKind::ObjectRef); }
const FieldType* fieldTypeCall() { return plain<CallBinding>(FieldKind::Call); }

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so static registrations in other source files can reach it whatever order
  // they are initialised in.
  static TypeRegistry r;
  return r;
}

void TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
  // The raw pointers are taken before the move and stay valid, because the TypeInfo itself does
  // not move when types_ grows. If a name is registered twice, byName finds the later entry while
  // all() lists both.
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::byName(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::byType(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace ql

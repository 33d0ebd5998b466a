/*
 * Describes component types at run time so that code knowing only a name or a Component& can
 * create them, reach their fields and call their handlers. QL_REFLECT registers a type during
 * static initialisation: TypeRegistry::add makes a TypeInfo, has a TypeBuilder fill it, then
 * stores it. To touch a field, its FieldInfo turns a component into a member's address, and the
 * FieldType for that member works on the address without knowing the C++ type. Handlers are
 * wrapped likewise, each converting a CallArg to its own parameter type.
 */
#pragma once
// Reflection: each component type registers once, with its type name, a factory, its fields
// (name, member, kind) and the handlers that may be called by name. The same table loads scenes,
// copies templates, resolves timed calls, button bindings and messages.
//
//   QL_REFLECT(MyCoinManager) {
//     t.field("Coins", &MyCoinManager::Coins);
//     t.method("off", &MyCoinManager::off);
//   }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ql {

class Component;
class GameObject;

// The argument a binding passes to its handler (a button's click, a slider's value).
using CallArg = std::variant<std::monostate, bool, int, float, std::string>;

// One entry of a button's click list: the handler `method` on a component of `target`.
struct CallBinding {
  Ref<GameObject> target;
  std::string method;
  // Holds the empty alternative unless set, which the arg helpers of TypeBuilder turn into 0,
  // false or an empty string.
  CallArg arg;
};

// Tells which C++ type lies behind a field's address, and so which of the function pointers in
// FieldType are filled in.
enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vec2,
  Vec3,
  Color,
  Quat,
  Enum,
  ObjectRef,
  ComponentRef,
  Call,
  List
};

// Operations on one member type, working on untyped addresses. Each address must point to an
// object of exactly that type, since the functions cast without a check. Apart from copy, a
// pointer outside the group for this kind stays null, so look at kind before calling one.
struct FieldType {
  FieldKind kind;
  // Describes the items of a list and may itself be a list, so nested vectors are handled level by
  // level.
  const FieldType* element = nullptr;  // List
  std::string refTypeName;             // ComponentRef: the target type, for messages
  // Assigns the whole value; for a list this replaces the old items with copies of the source's.
  void (*copy)(void* dst, const void* src) = nullptr;
  // Enum
  int (*getInt)(const void*) = nullptr;
  void (*setInt)(void*, int) = nullptr;
  // ComponentRef
  Component* (*getRef)(const void*) = nullptr;
  bool (*setRef)(void*, Component*) = nullptr;  // false when the component is of another type
  // List
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  // Null when the index is past the end. A later resize may move the items, so fetch the address
  // again after one.
  void* (*at)(void*, size_t) = nullptr;
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  // Gives the member's address inside the given component, which must be of the type this entry
  // was registered for. Use it together with `type`, which knows what lies there.
  std::function<void*(Component&)> address;
};

enum class ArgKind { None, Bool, Int, Float, String };

// A handler callable by name. `arg` states the parameter the handler takes, while `call` accepts
// any CallArg and converts it, so a mismatch gives a default value and not a failure.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const CallArg&)> call;
};

// Everything registered about one component type. Pointers returned by findField and findMethod
// lead into these vectors, so they hold only as long as nothing more is added; TimedCalls keeps
// such a method pointer for each waiting call.
struct TypeInfo {
  std::string name;
  // type_index has no default constructor, so void fills the place until add sets the real type.
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n) const;
};

// Declared without a body, so reflecting a member of a type with no specialisation below stops at
// compile time.
template <class T>
struct FieldTraits;  // maps a C++ member type to its FieldType

const FieldType* fieldTypeBool();
const FieldType* fieldTypeInt();
const FieldType* fieldTypeFloat();
const FieldType* fieldTypeDouble();
const FieldType* fieldTypeString();
const FieldType* fieldTypeVec2();
const FieldType* fieldTypeVec3();
const FieldType* fieldTypeColor();
const FieldType* fieldTypeQuat();
const FieldType* fieldTypeObjectRef();
const FieldType* fieldTypeCall();

template <>
struct FieldTraits<bool> {
  static const FieldType* get() { return fieldTypeBool(); }
};
template <>
struct FieldTraits<int> {
  static const FieldType* get() { return fieldTypeInt(); }
};
template <>
struct FieldTraits<float> {
  static const FieldType* get() { return fieldTypeFloat(); }
};
template <>
struct FieldTraits<double> {
  static const FieldType* get() { return fieldTypeDouble(); }
};
template <>
struct FieldTraits<std::string> {
  static const FieldType* get() { return fieldTypeString(); }
};
template <>
struct FieldTraits<Vec2> {
  static const FieldType* get() { return fieldTypeVec2(); }
};
template <>
struct FieldTraits<Vec3> {
  static const FieldType* get() { return fieldTypeVec3(); }
};
template <>
struct FieldTraits<Color> {
  static const FieldType* get() { return fieldTypeColor(); }
};
template <>
struct FieldTraits<Quat> {
  static const FieldType* get() { return fieldTypeQuat(); }
};
// This full specialisation wins over the Ref<T> one further down, so a reference to a game object
// is an ObjectRef and not a ComponentRef.
template <>
struct FieldTraits<Ref<GameObject>> {
  static const FieldType* get() { return fieldTypeObjectRef(); }
};
template <>
struct FieldTraits<CallBinding> {
  static const FieldType* get() { return fieldTypeCall(); }
};

// References to components. T must be a complete type where this is used, because setRef needs a
// dynamic_cast to it.
template <class T>
struct FieldTraits<Ref<T>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{};
      f.kind = FieldKind::ComponentRef;
      // The text of typeid names differs between compilers, so it suits messages but not
      // comparison with registered names.
      f.refTypeName = typeid(T).name();
      f.copy = [](void* d, const void* s) { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); };
      f.getRef = [](const void* p) -> Component* { return static_cast<const Ref<T>*>(p)->get(); };
      f.setRef = [](void* p, Component* c) {
        // Null clears the reference. A component that is not a T, or derived from it, returns
        // false and leaves the field as it was.
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (c && !t) return false;
        *static_cast<Ref<T>*>(p) = Ref<T>(t);
        return true;
      };
      return f;
    }();
    return &t;
  }
};

// Any enum member is handled as an int, so code reading or writing it needs no knowledge of the
// enum type.
template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{};
      f.kind = FieldKind::Enum;
      f.copy = [](void* d, const void* s) { *static_cast<E*>(d) = *static_cast<const E*>(s); };
      f.getInt = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
      // The number is cast as it stands, with no check that the enum has an enumerator of that
      // value.
      f.setInt = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
      return f;
    }();
    return &t;
  }
};

// Lists of any element type that has traits of its own. std::vector<bool> does not fit, since its
// packed items have no address for `at` to return.
template <class T>
struct FieldTraits<std::vector<T>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{};
      f.kind = FieldKind::List;
      // Asking for the element's traits here builds that descriptor first; for a vector of vectors
      // of int the order is int, inner list, outer list.
      f.element = FieldTraits<T>::get();
      f.copy = [](void* d, const void* s) {
        *static_cast<std::vector<T>*>(d) = *static_cast<const std::vector<T>*>(s);
      };
      f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      f.resize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      f.at = [](void* p, size_t i) -> void* {
        auto& v = *static_cast<std::vector<T>*>(p);
        return i < v.size() ? static_cast<void*>(&v[i]) : nullptr;
      };
      return f;
    }();
    return &t;
  }
};

// Fills a TypeInfo for component type C. Each call appends one entry and returns the builder, so
// calls can be chained; names are not checked for duplicates, and lookups take the first match.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F C::*member) {
    // The lambda keeps only the pointer to member, so one entry serves every instance of C. The
    // cast down from Component is unchecked, and the caller must pass a C.
    info_.fields.push_back(FieldInfo{std::move(name), FieldTraits<F>::get(), [member](Component& c) -> void* {
                                       return &(static_cast<C&>(c).*member);
                                     }});
    return *this;
  }
  // Members declared in a base class of C.
  template <class F, class B>
  requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C>) TypeBuilder& field(std::string name,
                                                                                F B::*member) {
    // A pointer to an inherited member has type F B::*, even when written as &C::member, so the
    // overload above cannot deduce it. Going through C first lets the compiler adjust the address
    // when C has several bases.
    info_.fields.push_back(FieldInfo{std::move(name), FieldTraits<F>::get(), [member](Component& c) -> void* {
                                       return &(static_cast<B&>(static_cast<C&>(c)).*member);
                                     }});
    return *this;
  }

  // B is deduced from the pointer, so handlers inherited from a base register the same way as
  // those of C. The parameter type picks the overload and with it the ArgKind; this one ignores
  // whatever argument is passed.
  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)()) {
    info_.methods.push_back(MethodInfo{std::move(name), ArgKind::None,
                                       [fn](Component& c, const CallArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  // A timed call passes an empty argument, so a handler registered here receives 0 from it.
  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)(int)) {
    info_.methods.push_back(MethodInfo{std::move(name), ArgKind::Int, [fn](Component& c, const CallArg& a) {
                                         (static_cast<C&>(c).*fn)(argInt(a));
                                       }});
    return *this;
  }
  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)(float)) {
    info_.methods.push_back(MethodInfo{std::move(name), ArgKind::Float, [fn](Component& c, const CallArg& a) {
                                         (static_cast<C&>(c).*fn)(argFloat(a));
                                       }});
    return *this;
  }
  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)(bool)) {
    info_.methods.push_back(MethodInfo{std::move(name), ArgKind::Bool, [fn](Component& c, const CallArg& a) {
                                         (static_cast<C&>(c).*fn)(argBool(a));
                                       }});
    return *this;
  }
  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& method(std::string name, void (B::*fn)(std::string)) {
    info_.methods.push_back(
        MethodInfo{std::move(name), ArgKind::String,
                   [fn](Component& c, const CallArg& a) { (static_cast<C&>(c).*fn)(argString(a)); }});
    return *this;
  }

  // Floats lose their fraction towards zero, 2.9 becoming 2 and -2.9 becoming -2; a bool gives 1
  // or 0. Text is not parsed: "3" gives 0, as does an empty argument.
  static int argInt(const CallArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
  }
  // An int is widened, 3 becoming 3.0; a bool, text or empty argument gives 0.
  static float argFloat(const CallArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
  }
  // Any int but 0 is true. A float is not converted, so 1.0 gives false.
  static bool argBool(const CallArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
  }
  // Only text passes through; numbers are not formatted, so 3 gives an empty string.
  static std::string argString(const CallArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // The process-wide table; filled by static registration before main() and read-only afterwards.
  static TypeRegistry& instance();

  // Registers C under the given name. It returns true only so that a static variable can be
  // initialised with the call, which is how QL_REFLECT gets it to run.
  template <class C>
  static bool add(const char* name, void (*reflect)(TypeBuilder<C>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(C);
    // Each call makes a fresh C, owned by whoever receives the pointer.
    info->create = [] { return std::unique_ptr<Component>(C::noteFrameWork(std::make_unique<C>())); };
    TypeBuilder<C> b(*info);
    // Runs before the insert, so an entry is complete by the time a lookup can find it.
    reflect(b);
    instance().insert(std::move(info));
    return true;
  }

  const TypeInfo* byName(std::string_view name) const;
  const TypeInfo* byType(std::type_index t) const;
  std::vector<const TypeInfo*> all() const;

 private:
  void insert(std::unique_ptr<TypeInfo> info);
  // Owns the entries, in order of registration; both maps only point at them. Nothing here removes
  // an entry, so pointers handed out last as long as the registry.
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace ql

// Declares the reflect function, registers it through a static variable, then opens its
// definition, for which the braces after the macro are the body. Type is pasted into identifiers,
// so it must be a single plain name without "::"; use the macro where that name is visible. The
// name is also the text under which the type is registered, so renaming the class changes what
// byName finds.
#define QL_REFLECT(Type)                                       \
  static void qlReflect_##Type(::ql::TypeBuilder<Type>& t);    \
  [[maybe_unused]] static const bool qlRegistered_##Type =     \
      ::ql::TypeRegistry::add<Type>(#Type, &qlReflect_##Type); \
  static void qlReflect_##Type([[maybe_unused]] ::ql::TypeBuilder<Type>& t)

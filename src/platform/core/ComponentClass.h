#pragma once
// A cheap identity for a component's most-derived class, and the casts the scene searches use.
// A dynamic_cast walks the class tree and compares type names each time it misses, and a search
// misses on nearly every component it passes. Here the answer for each (class, target type) pair
// is worked out once per thread and from then on read from a table.
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ql {

class Component;

class ComponentClass {
 public:
  // 1, 2, 3... in the order classes are first seen; a class keeps its number. Thread-safe.
  static std::uint32_t idOf(const std::type_info& type);

  // The component as a T (a component class or an interface it implements), or nullptr.
  template <class T, class C>
  static T* cast(C* c);

 private:
  static constexpr std::int32_t kUnknown = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kNotA = kUnknown + 1;
};

template <class T, class C>
T* ComponentClass::cast(C* c) {
  static_assert(std::is_base_of_v<Component, C> && !std::is_const_v<C>, "cast from a component pointer");
  using U = std::remove_cv_t<T>;
  if (!c) return nullptr;
  if constexpr (std::is_base_of_v<U, C>) {
    return c;
  } else {
    // Per class number: how far the T inside an object of that class sits from its Component
    // part (the same for every object of the class), or kNotA.
    thread_local std::vector<std::int32_t> offsets;
    const std::uint32_t id = c->classId();
    char* base = reinterpret_cast<char*>(static_cast<Component*>(c));
    if (id < offsets.size() && offsets[id] != kUnknown)
      return offsets[id] == kNotA ? nullptr : reinterpret_cast<U*>(base + offsets[id]);
    U* t = dynamic_cast<U*>(c);
    if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
    offsets[id] = t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - base) : kNotA;
    return t;
  }
}

}  // namespace ql

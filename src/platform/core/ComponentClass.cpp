/*
 * Hands out class numbers from one mutex-guarded map, starting at 1 because Component::classId
 * uses 0 for not yet asked.
 */
#include "platform/core/ComponentClass.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace ql {

std::uint32_t ComponentClass::idOf(const std::type_info& type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::uint32_t> ids;
  std::lock_guard<std::mutex> hold(lock);
  return ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size() + 1)).first->second;
}

}  // namespace ql

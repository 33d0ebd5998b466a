#include "platform/core/AssetPath.h"

namespace ql {

bool isSafeAssetPath(std::string_view p) {
  if (p.empty() || p.size() > 512 || p.front() == '/') return false;
  for (char c : p)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string assetFile(const std::string& assetsDir, std::string_view relative) {
  if (!isSafeAssetPath(relative)) return {};
  return assetsDir + "/" + std::string(relative);
}

}  // namespace ql

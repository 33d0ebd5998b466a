/*
 * Checks asset names by their text alone, without touching the disk, and joins accepted ones to
 * the assets folder. The folder itself is found by working outwards from the executable's path,
 * which programFile reads from the Linux /proc link.
 */
#include "platform/core/AssetPath.h"

#include <filesystem>
#include <system_error>

namespace ql {

bool isSafeAssetPath(std::string_view p) {
  if (p.empty() || p.size() > 512 || p.front() == '/') return false;
  for (char c : p)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  size_t start = 0;
  // The bound includes p.size() so that a trailing slash still yields a last, empty part: for
  // "a/", start becomes 2, equal to the size, and the name is refused.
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

std::string programFile() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string findAssetsDir(const std::string& override, const std::string& program, std::string& looked) {
  namespace fs = std::filesystem;
  looked.clear();
  if (!override.empty()) return override;
  if (program.empty()) {
    looked = "(the program's own folder is unknown)";
    return {};
  }
  const fs::path bin = fs::path(program).parent_path();
  for (const fs::path& candidate : {bin.parent_path() / "share" / "quarantine-line", bin / "assets"}) {
    std::error_code ec;
    // The error_code overload makes an absent or unreadable folder count as not found instead of
    // throwing.
    if (fs::is_directory(candidate / "scenes", ec)) return candidate.lexically_normal().string();
    looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
  }
  return {};
}

}  // namespace ql

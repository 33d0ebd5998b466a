/*
 * Resolves the save and cache folders from environment variables, trying each folder's own XDG
 * variable first and a path under HOME second. An unset, empty or relative value counts as
 * missing.
 */
#include "platform/core/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ql {

namespace {

constexpr const char* kGameFolder = "quarantine-line";

std::string absoluteOrEmpty(const char* value) {
  if (!value || value[0] != '/') return {};
  return value;
}

}  // namespace

UserFolders resolveUserFolders(const EnvLookup& getEnv) {
  auto env = [&](const char* name) -> const char* { return getEnv ? getEnv(name) : std::getenv(name); };
  const std::string home = absoluteOrEmpty(env("HOME"));
  const std::string xdgData = absoluteOrEmpty(env("XDG_DATA_HOME"));
  const std::string xdgCache = absoluteOrEmpty(env("XDG_CACHE_HOME"));

  UserFolders f;
  if (!xdgData.empty())
    f.data = xdgData + "/" + kGameFolder;
  else if (!home.empty())
    f.data = home + "/.local/share/" + kGameFolder;
  if (!xdgCache.empty())
    f.cache = xdgCache + "/" + kGameFolder;
  else if (!home.empty())
    f.cache = home + "/.cache/" + kGameFolder;

  if (f.data.empty()) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so a working folder that can't
    // be read leaves the relative name in use.
    const std::filesystem::path here = std::filesystem::absolute("quarantine-line-data", ec);
    f.data = ec ? std::string("quarantine-line-data") : here.string();
    f.fallbackNote = "prefs: neither XDG_DATA_HOME nor HOME is set; saving progress in " + f.data +
                     " (--data-dir DIR chooses the folder)";
  }
  // Needs data settled first: with only XDG_DATA_HOME=/d set, the cache becomes
  // /d/quarantine-line/cache.
  if (f.cache.empty()) f.cache = f.data + "/cache";
  return f;
}

}  // namespace ql

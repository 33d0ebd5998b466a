#include "platform/core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace ql {

namespace {

constexpr const char* kGameFolder = "quarantine-line";

std::string absoluteOrEmpty(const char* value) {
  if (!value || value[0] != '/') return {};
  return value;
}

}  // namespace

std::string accountHomeDir() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return absoluteOrEmpty(found->pw_dir);
}

UserFolders resolveUserFolders(const EnvLookup& getEnv) {
  return resolveUserFolders(getEnv, accountHomeDir());
}

UserFolders resolveUserFolders(const EnvLookup& getEnv, const std::string& accountHome) {
  auto env = [&](const char* name) -> const char* { return getEnv ? getEnv(name) : std::getenv(name); };
  std::string home = absoluteOrEmpty(env("HOME"));
  if (home.empty()) home = absoluteOrEmpty(accountHome.c_str());

  UserFolders f;
  const std::string xdgData = absoluteOrEmpty(env("XDG_DATA_HOME"));
  const std::string xdgCache = absoluteOrEmpty(env("XDG_CACHE_HOME"));
  if (!xdgData.empty())
    f.data = xdgData + "/" + kGameFolder;
  else if (!home.empty())
    f.data = home + "/.local/share/" + kGameFolder;
  if (!xdgCache.empty())
    f.cache = xdgCache + "/" + kGameFolder;
  else if (!home.empty())
    f.cache = home + "/.cache/" + kGameFolder;

  if (f.data.empty()) {
    f.data = std::string(kGameFolder) + "-data";
    f.fallbackNote = "no home folder (HOME and XDG_DATA_HOME unset): saved progress goes to " + f.data +
                     " in the working folder; --data-dir chooses another";
  }
  if (f.cache.empty()) f.cache = f.data + "/cache";
  return f;
}

}  // namespace ql

#pragma once
// Where the game writes for a player, after the XDG base directories: saved progress in the data
// folder, and what can always be made again (navigation meshes, synthesised sounds) in the cache
// folder. One place decides both, so the saves and the caches never disagree about the home.
#include <functional>
#include <string>

namespace ql {

struct UserFolders {
  std::string data;   // saved progress: $XDG_DATA_HOME/quarantine-line, ~/.local/share/quarantine-line
  std::string cache;  // caches: $XDG_CACHE_HOME/quarantine-line, ~/.cache/quarantine-line
  // Set when no home was found and the folders fell back to the working folder: one line saying
  // where progress goes, for the log.
  std::string fallbackNote;
};

// Reads the environment through getEnv (getenv by default). XDG values that are not absolute are
// ignored, as the base directory rules ask; a missing HOME falls back to the account's home from
// the password database, and only without that to the working folder.
using EnvLookup = std::function<const char*(const char*)>;
UserFolders resolveUserFolders(const EnvLookup& getEnv = {});
// The same, with the password database's answer given (tests).
UserFolders resolveUserFolders(const EnvLookup& getEnv, const std::string& accountHome);
// The account's home folder from the password database; empty when it has none.
std::string accountHomeDir();

}  // namespace ql

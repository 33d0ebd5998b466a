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
  // Set when no home was found and progress falls back to the working folder: one line saying
  // where it goes, for the log.
  std::string fallbackNote;

  // The caches' own folders. Both are made again when missing or stale, so every data folder (and
  // every --data-dir) shares them: a fresh data folder starts without synthesising a sound.
  std::string navMeshCache() const { return cache + "/navmesh"; }
  std::string soundCache() const { return cache + "/sounds"; }
};

// Reads the environment through getEnv (getenv when empty). XDG values that are not absolute are
// ignored, as the base directory rules ask; without a home, progress goes to
// <working folder>/quarantine-line-data and the caches beside it.
using EnvLookup = std::function<const char*(const char*)>;
UserFolders resolveUserFolders(const EnvLookup& getEnv = {});

}  // namespace ql

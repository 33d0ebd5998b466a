#pragma once
// Every sound the game plays, by name ("gunshot_rifle", "zombie_groan_2", "music_hospital_1"),
// as the clip catalogue lists them. Clips are synthesized the first time they are asked for
// and kept as WAV files in a cache folder, so later starts only read them; a damaged or stale
// cache file is made again. Synthesis is seeded by the clip's name: the same name gives the same samples.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace ql {

struct ClipStats {
  int synthesized = 0;      // clips made by the synthesizers (regenerated ones included)
  int loadedFromCache = 0;  // clips read back from valid cache files
  int regenerated = 0;      // damaged or stale cache files replaced
};

class ClipLibrary {
 public:
  static constexpr int kSampleRate = 22050;
  // Raise when a recipe changes, so every cache is made again.
  static constexpr std::uint32_t kSynthVersion = 3;

  // cacheDir: where clips are kept as v<kSynthVersion>/<name>.wav (created when missing); empty
  // keeps them in memory only.
  explicit ClipLibrary(std::string cacheDir = {}, AudioLogFn log = {});

  // The clip, made or loaded on first use and then shared; nullptr for a name that is not in
  // names() (logged once per name).
  std::shared_ptr<const AudioClip> clip(std::string_view name);

  // Clips whose names start with one of these play nothing from now on (clips already handed
  // out still play): the mix tool's way of asking which family makes a peak.
  void leaveOut(std::vector<std::string> prefixes);

  static std::vector<std::string> names();
  static bool contains(std::string_view name);
  // Looping background music, as opposed to sound effects.
  static bool isMusic(std::string_view name);
  // Makes the clip without the cache; nullopt for an unknown name.
  static std::optional<AudioClip> synthesize(std::string_view name);

  const ClipStats& stats() const { return stats_; }
  // Where the clip's cache file lives (empty without a cache folder).
  std::string cachePath(std::string_view name) const;

 private:
  std::shared_ptr<const AudioClip> loadCached(const std::string& name, const std::string& path);
  void store(const AudioClip& clip, const std::string& path);

  std::string dir_;
  AudioLogFn log_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::set<std::string, std::less<>> unknownLogged_;
  ClipStats stats_;
  bool writeWarned_ = false;
  std::vector<std::string> left_;
};

}  // namespace ql

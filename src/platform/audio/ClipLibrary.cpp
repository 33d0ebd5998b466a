/*
 * Hands out shared clips by name, trying memory first, then the cache folder, then the recipe.
 * clip() drives that path: loadCached() answers null for a file it can't use, which sends clip()
 * on to synthesis, and store() then puts a new file in its place. Cache trouble therefore costs
 * time and a log line but never the clip itself. clip() changes the maps and counters without a
 * lock, so calls on one library must not overlap.
 */
#include "platform/audio/ClipLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio/ClipCatalogue.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/WavFile.h"

namespace ql {

namespace {

namespace fs = std::filesystem;

// The largest cache file we read: a 20 s track is under 1 MB; anything far bigger is not ours.
constexpr std::uintmax_t kMaxCacheFile = 16u << 20;

// A recipe without a function yields no samples; calling an empty std::function would throw.
std::vector<float> make(const ClipRecipe& r) {
  return r.make ? r.make(ClipLibrary::kSampleRate, SynthRandom::seedFor(r.name)) : std::vector<float>{};
}

}  // namespace

ClipLibrary::ClipLibrary(std::string cacheDir, AudioLogFn log)
    : dir_(std::move(cacheDir)), log_(std::move(log)) {}

std::vector<std::string> ClipLibrary::names() {
  std::vector<std::string> n;
  for (const ClipRecipe& r : ClipCatalogue::recipes()) n.push_back(r.name);
  return n;
}

void ClipLibrary::leaveOut(std::vector<std::string> prefixes) {
  left_ = std::move(prefixes);
  // Every name starts with the empty string, so an empty prefix would silence all clips.
  std::erase_if(left_, [](const std::string& p) { return p.empty(); });
}

bool ClipLibrary::contains(std::string_view name) { return ClipCatalogue::find(name) != nullptr; }

bool ClipLibrary::isMusic(std::string_view name) {
  const ClipRecipe* e = ClipCatalogue::find(name);
  return e && e->music;
}

std::optional<AudioClip> ClipLibrary::synthesize(std::string_view name) {
  const ClipRecipe* e = ClipCatalogue::find(name);
  if (!e) return std::nullopt;
  return AudioClip::fromFloat(e->name, kSampleRate, make(*e));
}

std::string ClipLibrary::cachePath(std::string_view name) const {
  if (dir_.empty()) return {};
  // The version is part of the path: builds of two versions side by side (a developer's
  // checkouts, an old and a new install) keep a cache each instead of remaking each other's.
  std::string version = std::to_string(kSynthVersion);
  version.insert(0, 1, 'v');
  // The extension is appended rather than replaced, so a dot inside a name survives.
  fs::path file = fs::path(dir_) / version / name;
  file += ".wav";
  return file.string();
}

std::shared_ptr<const AudioClip> ClipLibrary::clip(std::string_view name) {
  // Tested before the clips in memory, so a family left out later goes quiet even if its clips
  // were already made.
  if (std::any_of(left_.begin(), left_.end(), [name](const std::string& p) { return name.starts_with(p); }))
    return nullptr;
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const ClipRecipe* e = ClipCatalogue::find(name);
  if (!e) {
    // insert() reports true only for a name not seen before, which limits the log to one line per
    // name.
    if (unknownLogged_.insert(std::string(name)).second && log_)
      log_("audio: no clip named '" + std::string(name) + "', playing nothing");
    return nullptr;
  }
  const std::string path = cachePath(e->name);
  std::shared_ptr<const AudioClip> clip;
  if (!path.empty()) clip = loadCached(e->name, path);
  if (!clip) {
    clip = std::make_shared<const AudioClip>(AudioClip::fromFloat(e->name, kSampleRate, make(*e)));
    // Remaking a damaged file counts here as well as in regenerated, which loadCached() has
    // already raised.
    ++stats_.synthesized;
    if (!path.empty()) store(*clip, path);
  }
  // Keeps the clip alive for the library's lifetime, so later requests for the name share the same
  // samples.
  clips_.emplace(e->name, clip);
  return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::loadCached(const std::string& name, const std::string& path) {
  std::error_code ec;
  // A missing file is normal on a first start, so it is neither logged nor counted as regenerated.
  if (!fs::exists(path, ec)) return nullptr;
  std::string why;
  auto size = fs::file_size(path, ec);
  // The size is checked before the buffer is allocated, so an oversized file never takes memory.
  if (ec || size > kMaxCacheFile) {
    why = ec ? ec.message() : "file too large";
  } else {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the fail state, which catches a file that shrank after its size was taken.
    if (!in) {
      why = "could not be read";
    } else if (auto wav = WavFile::decode(bytes, &why)) {
      // A readable WAV file is still refused unless it carries the check and the current version,
      // since its samples could come from older recipes.
      if (!wav->hasCheck || wav->version != kSynthVersion) {
        why = "made by another version";
      } else if (wav->sampleRate != kSampleRate || wav->samples.empty()) {
        why = "wrong sample rate or empty";
      } else {
        ++stats_.loadedFromCache;
        return std::make_shared<const AudioClip>(name, wav->sampleRate, std::move(wav->samples));
      }
    }
  }
  ++stats_.regenerated;
  if (log_) log_("audio: cache file " + path + " is unusable (" + why + "), making it again");
  return nullptr;
}

void ClipLibrary::store(const AudioClip& clip, const std::string& path) {
  std::error_code ec;
  // The error is not examined here: without the folder, opening the file below fails and is
  // handled there.
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Write aside and rename, so a crash mid-write never leaves a half file under the real name.
  // A name of this process's own: several games (or tests) share one cache folder.
  const std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    const auto bytes = WavFile::encode(clip, kSynthVersion);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ok = static_cast<bool>(out);
  }
  if (ok) {
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces an older file in one step.
    fs::rename(tmp, path, ec);
    ok = !ec;
  }
  // Failure is not passed to the caller, because the clip in memory is still good. The flag keeps
  // a read-only folder from logging once per clip.
  if (!ok) {
    fs::remove(tmp, ec);
    if (!writeWarned_ && log_)
      log_("audio: cannot write the clip cache in " + dir_ + ", clips are made at every start");
    writeWarned_ = true;
  }
}

}  // namespace ql

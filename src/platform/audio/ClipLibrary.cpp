#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio/MusicSynth.h"
#include "platform/audio/SfxSynth.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/Waveform.h"

namespace ql {

namespace {

namespace fs = std::filesystem;

enum class Recipe {
  Gun,
  Reload,
  EmptyClick,
  Grenade,
  Groan,
  Alert,
  Taunt,
  Death,
  Footstep,
  Headshot,
  FleshHit,
  Kill,
  Heartbeat,
  Tap,
  Music
};

struct Entry {
  std::string name;
  Recipe recipe;
  int param = 0;    // the gun class or the music theme
  int variant = 1;  // music variant
};

// The largest cache file we read: a 20 s track is under 1 MB; anything far bigger is not ours.
constexpr std::uintmax_t kMaxCacheFile = 16u << 20;

const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> e;
    const std::pair<const char*, GunClass> guns[] = {{"pistol", GunClass::Pistol},
                                                     {"rifle", GunClass::Rifle},
                                                     {"shotgun", GunClass::Shotgun},
                                                     {"sniper", GunClass::Sniper},
                                                     {"heavy", GunClass::Heavy}};
    for (const auto& [name, gun] : guns)
      e.push_back({std::string("gunshot_") + name, Recipe::Gun, static_cast<int>(gun)});
    e.push_back({"reload", Recipe::Reload});
    e.push_back({"empty_click", Recipe::EmptyClick});
    e.push_back({"grenade_blast", Recipe::Grenade});
    const std::tuple<const char*, Recipe, int> variants[] = {{"zombie_groan_", Recipe::Groan, 4},
                                                             {"zombie_alert_", Recipe::Alert, 3},
                                                             {"zombie_taunt_", Recipe::Taunt, 3},
                                                             {"zombie_death_", Recipe::Death, 2},
                                                             {"footstep_", Recipe::Footstep, 4}};
    for (const auto& [prefix, recipe, count] : variants)
      for (int i = 1; i <= count; ++i) e.push_back({prefix + std::to_string(i), recipe});
    e.push_back({"headshot", Recipe::Headshot});
    e.push_back({"hit_flesh", Recipe::FleshHit});
    e.push_back({"kill_confirm", Recipe::Kill});
    e.push_back({"heartbeat", Recipe::Heartbeat});
    e.push_back({"button_tap", Recipe::Tap});
    e.push_back({"music_menu", Recipe::Music, static_cast<int>(MusicTheme::Menu), 1});
    const std::pair<const char*, MusicTheme> maps[] = {{"hospital", MusicTheme::Hospital},
                                                       {"train", MusicTheme::Train},
                                                       {"city_night", MusicTheme::CityNight},
                                                       {"industrial", MusicTheme::Industrial}};
    for (const auto& [map, theme] : maps)
      for (int i = 1; i <= 3; ++i)
        e.push_back({std::string("music_") + map + "_" + std::to_string(i), Recipe::Music,
                     static_cast<int>(theme), i});
    return e;
  }();
  return entries;
}

const Entry* findEntry(std::string_view name) {
  const auto& c = catalogue();
  auto it = std::find_if(c.begin(), c.end(), [&](const Entry& e) { return e.name == name; });
  return it == c.end() ? nullptr : &*it;
}

std::vector<float> make(const Entry& e) {
  const std::uint64_t seed = SynthRandom::seedFor(e.name);
  const SfxSynth sfx(ClipLibrary::kSampleRate);
  switch (e.recipe) {
    case Recipe::Gun:
      return sfx.gunshot(static_cast<GunClass>(e.param), seed);
    case Recipe::Reload:
      return sfx.reload(seed);
    case Recipe::EmptyClick:
      return sfx.emptyClick(seed);
    case Recipe::Grenade:
      return sfx.grenadeBlast(seed);
    case Recipe::Groan:
      return sfx.zombieGroan(seed);
    case Recipe::Alert:
      return sfx.zombieAlert(seed);
    case Recipe::Taunt:
      return sfx.zombieTaunt(seed);
    case Recipe::Death:
      return sfx.zombieDeath(seed);
    case Recipe::Footstep:
      return sfx.footstep(seed);
    case Recipe::Headshot:
      return sfx.headshot(seed);
    case Recipe::FleshHit:
      return sfx.fleshHit(seed);
    case Recipe::Kill:
      return sfx.killConfirm(seed);
    case Recipe::Heartbeat:
      return sfx.heartbeat(seed);
    case Recipe::Tap:
      return sfx.buttonTap(seed);
    case Recipe::Music: {
      std::vector<float> out =
          MusicSynth(ClipLibrary::kSampleRate).track(static_cast<MusicTheme>(e.param), e.variant, seed);
      // Music sits under the effects. A level plays its three tracks at once (the level's UI
      // sets them to 1, 1 and 0.5), so each of those sits lower still: their sum stays clear of
      // full scale with gunfire on top.
      normalizePeak(out, static_cast<MusicTheme>(e.param) == MusicTheme::Menu ? 0.6f : 0.3f);
      return out;
    }
  }
  return {};
}

}  // namespace

ClipLibrary::ClipLibrary(std::string cacheDir, AudioLogFn log)
    : dir_(std::move(cacheDir)), log_(std::move(log)) {}

const std::vector<std::string>& ClipLibrary::names() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> n;
    for (const Entry& e : catalogue()) n.push_back(e.name);
    return n;
  }();
  return list;
}

bool ClipLibrary::contains(std::string_view name) { return findEntry(name) != nullptr; }

bool ClipLibrary::isMusic(std::string_view name) {
  const Entry* e = findEntry(name);
  return e && e->recipe == Recipe::Music;
}

std::optional<AudioClip> ClipLibrary::synthesize(std::string_view name) {
  const Entry* e = findEntry(name);
  if (!e) return std::nullopt;
  return AudioClip::fromFloat(e->name, kSampleRate, make(*e));
}

std::string ClipLibrary::cachePath(std::string_view name) const {
  if (dir_.empty()) return {};
  return (fs::path(dir_) / (std::string(name) + ".wav")).string();
}

std::shared_ptr<const AudioClip> ClipLibrary::clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const Entry* e = findEntry(name);
  if (!e) {
    if (unknownLogged_.insert(std::string(name)).second && log_)
      log_("audio: no clip named '" + std::string(name) + "', playing nothing");
    return nullptr;
  }
  const std::string path = cachePath(e->name);
  std::shared_ptr<const AudioClip> clip;
  if (!path.empty()) clip = loadCached(e->name, path);
  if (!clip) {
    clip = std::make_shared<const AudioClip>(AudioClip::fromFloat(e->name, kSampleRate, make(*e)));
    ++stats_.synthesized;
    if (!path.empty()) store(*clip, path);
  }
  clips_.emplace(e->name, clip);
  return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::loadCached(const std::string& name, const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return nullptr;
  std::string why;
  auto size = fs::file_size(path, ec);
  if (ec || size > kMaxCacheFile) {
    why = ec ? ec.message() : "file too large";
  } else {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
      why = "could not be read";
    } else if (auto wav = WavFile::decode(bytes, &why)) {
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
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Write aside and rename, so a crash mid-write never leaves a half file under the real name.
  const std::string tmp = path + ".tmp";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    const auto bytes = WavFile::encode(clip, kSynthVersion);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ok = static_cast<bool>(out);
  }
  if (ok) {
    fs::rename(tmp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    if (!writeWarned_ && log_)
      log_("audio: cannot write the clip cache in " + dir_ + ", clips are made at every start");
    writeWarned_ = true;
  }
}

}  // namespace ql

// The mix of a level as a player hears it, measured. The bot plays the level headless with
// OpenAL's loopback device as the sound card (no limiter: the plain sum of the voices) and every
// step's sound is rendered. The same seeded run is played three times: the whole mix, the music
// alone (effects muted) and the effects alone (music at 0), so the figures can say how the two
// stand against each other. The game is deterministic and no sound feeds back into it, so the
// three runs are the same fight.
//
//   qline-mixcheck [--level N] [--seconds T] [--seed S] [--gun G] [--without PREFIX,...]
//                  [--wav FILE] [--assets DIR]
//
// --wav writes the whole mix as a stereo 16-bit WAV file, to listen to.
// Prints one MIX line and exits 1 when a sample of the whole mix clipped. --without leaves out
// every clip whose name starts with one of the prefixes ("gunshot_,zombie_"): which family
// makes a peak is found by leaving families out in turn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotAtTheControls.h"
#include "app/HeadlessLoop.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MixMeter.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/kit/WeaponUnit.h"

namespace {

using namespace ql;

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 20;  // 50 ms: the short-term loudness of a shot

struct Options {
  int level = 2;
  double seconds = 90;
  std::uint64_t seed = 7;
  int gun = 8;  // the assault rifle: steady fire, the common case
  std::string assets = QL_SOURCE_DIR "/assets";
  std::vector<std::string> without;
  std::string wav;
};

std::vector<std::string> split(std::string_view list) {
  std::vector<std::string> out;
  while (!list.empty()) {
    const auto comma = list.find(',');
    out.emplace_back(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return out;
}

enum class Part { Whole, Music, Effects };

struct Run {
  MixMeter meter{kWindow};
  std::vector<std::int16_t> pcm;  // the whole mix, when it is to be written
  int shots = 0;
  double seconds = 0;
  bool rendered = false;
};

Run play(const Options& o, Part part) {
  Run run;
  EngineConfig cfg;
  cfg.assetsDir = o.assets;
  cfg.seed = o.seed;
  Engine engine(std::move(cfg));
  engine.log().setCapture(false);
  AdsSdkConfig ads;
  ads.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads));
  AudioDevice loopback = AudioDevice::openLoopback(kRate);
  if (!loopback.canRender()) return run;
  AudioDevice& dev = installAudioServices(engine, &loopback);
  if (ClipLibrary* lib = engine.service<ClipLibrary>()) lib->leaveOut(o.without);
  if (part == Part::Music) dev.setEffectsMuted(true);
  if (part == Part::Effects) dev.setMusicVolume(0.0f);

  PrefsStore& p = engine.prefs();
  p.setInt(keys::FirstTime, 1);
  p.setInt(keys::CurrentLevel, o.level);
  p.setInt(keys::OpenLevels, o.level);
  p.setInt(keys::currActiveGun, o.gun);
  p.setInt(keys::gunKey(o.gun, keys::Damage), 80);
  p.setInt(keys::Grenade, 3);

  BotOptions bo;
  bo.seed = o.seed;
  BotAtTheControls driver(engine, bo, 1280, 720);
  if (!engine.loadSceneNow(std::string(levelSceneName(o.level)))) return run;
  double owed = 0;
  HeadlessOptions ho;
  ho.seconds = o.seconds;
  auto over = [&] { return engine.time().timeScale == 0.0f && engine.time().time > 1.0; };
  driver.loop().run(ho, nullptr, over, [&] {
    if (const Camera* cam = Camera::main(engine)) {
      ListenerState l;
      l.position = cam->transform().position();
      l.rotation = cam->transform().rotation();
      dev.setListener(l);
    }
    owed += static_cast<double>(kRate) / 60.0;  // sound time keeps up with the 60 steps a second
    const int frames = static_cast<int>(owed);
    owed -= frames;
    const std::vector<float> block = dev.render(frames);
    run.meter.add(block);
    if (part == Part::Whole && !o.wav.empty())
      for (float x : block)
        run.pcm.push_back(static_cast<std::int16_t>(std::lround(32767.0f * std::clamp(x, -1.0f, 1.0f))));
  });
  for (const WeaponUnit* w : engine.findObjectsOfType<WeaponUnit>(true)) run.shots += w->shotsFired;
  run.seconds = engine.time().time;
  run.rendered = true;
  return run;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [f](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [f](std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(2);  // stereo
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
  return std::fclose(f) == 0;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--help") return false;
    if (!v) {
      std::fprintf(stderr, "qline-mixcheck: %s needs a value\n", argv[i]);
      return false;
    }
    ++i;
    if (a == "--level") {
      o.level = std::atoi(v);
    } else if (a == "--seconds") {
      o.seconds = std::atof(v);
    } else if (a == "--seed") {
      o.seed = std::strtoull(v, nullptr, 10);
    } else if (a == "--gun") {
      o.gun = std::atoi(v);
    } else if (a == "--without") {
      o.without = split(v);
    } else if (a == "--wav") {
      o.wav = v;
    } else if (a == "--assets") {
      o.assets = v;
    } else {
      std::fprintf(stderr, "qline-mixcheck: unknown option %s\n", argv[i - 1]);
      return false;
    }
  }
  if (o.level < 0 || o.level > 29 || o.gun < 0 || o.gun > 13 || !(o.seconds > 0)) {
    std::fprintf(stderr, "qline-mixcheck: level 0 to 29, gun 0 to 13, seconds above 0\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: qline-mixcheck [--level N] [--seconds T] [--seed S] [--gun G] [--without PREFIX,...] "
        "[--wav FILE] [--assets DIR]\n");
    return 2;
  }
  const Run whole = play(o, Part::Whole);
  if (!whole.rendered) {
    std::fprintf(stderr, "qline-mixcheck: no OpenAL loopback device, or the level did not load\n");
    return 2;
  }
  const Run music = play(o, Part::Music);
  const Run effects = play(o, Part::Effects);
  const MixFigures& w = whole.meter.figures();
  std::printf(
      "MIX level=%d gun=%d seed=%llu seconds=%.1f shots=%d peak=%.3f peak_at=%.2fs clipped=%lld rms=%.1fdB "
      "music_rms=%.1fdB effects_rms=%.1fdB music_peak=%.3f effects_peak=%.3f effects_over_music=%+.1fdB\n",
      o.level, o.gun, static_cast<unsigned long long>(o.seed), whole.seconds, whole.shots, w.peak,
      static_cast<double>(w.peakFrame) / kRate, w.clipped, MixMeter::decibels(w.rms),
      MixMeter::decibels(music.meter.figures().rms), MixMeter::decibels(effects.meter.figures().rms),
      music.meter.figures().peak, effects.meter.figures().peak,
      MixMeter::effectsOverMusic(effects.meter, music.meter, 0.1f));
  if (!o.wav.empty() && !writeWav(o.wav, whole.pcm)) {
    std::fprintf(stderr, "qline-mixcheck: cannot write %s\n", o.wav.c_str());
    return 2;
  }
  return w.clipped == 0 ? 0 : 1;
}

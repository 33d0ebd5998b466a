#include "game/sound/GameSounds.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/audio/ClipCatalogue.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/SfxSynth.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/Waveform.h"

namespace ql {

namespace {

// Peaks of the loud families, set by measuring the mix of a bot's fight (no limiter): shots of
// a machine gun pile up on their own tails, and a pack of zombies groans at once. A shot sits
// well under full scale: its sum with its own tails, the hit, the kill and the music must not
// clip (a shot is still the loudest thing in the mix).
constexpr float kShotPeak = 0.38f;
constexpr float kVoicePeak = 0.55f;
// Handling the gun (a reload, the dry click) sits right at the player's ear: measured over a
// bot's fight, a reload at 0.8 was the loudest thing in the mix. It stays well under a shot.
constexpr float kHandlingPeak = 0.4f;
// The crosshair's answers (a hit, a kill, the head's bell) land on top of the shot that made them.
constexpr float kFeedbackPeak = 0.5f;

// ---------------------------------------------------------------- guns
// seconds, blast cutoff and ring, body sweep and decay, crack, echo, peak (the machine guns fire
// fastest, so more of their shots overlap: they sit a little lower), the pump's clack.
const GunSound kPistol = {0.45f, 3600, 0.060f, 190, 75, 0.045f, 0.55f, 0.10f, kShotPeak};
const GunSound kRifle = {0.6f, 4600, 0.080f, 160, 60, 0.060f, 0.80f, 0.18f, kShotPeak};
const GunSound kShotgun = {0.85f, 2400, 0.150f, 115, 45, 0.100f, 0.45f, 0.22f, kShotPeak, true};
const GunSound kSniper = {1.4f, 5200, 0.110f, 125, 40, 0.090f, 1.00f, 0.38f, kShotPeak};
const GunSound kHeavy = {0.9f, 2100, 0.130f, 95, 35, 0.120f, 0.60f, 0.28f, 0.7f * kShotPeak};

// ---------------------------------------------------------------- zombie voices
// A low, falling moan.
const VoiceSound kGroan = {.duration = {1.2f, 1.8f},
                           .pitchFrom = {85, 115},
                           .pitchTo = {0.7f, 0.9f},
                           .formant1 = {480, 680},
                           .formant2 = {950, 1250},
                           .rasp = {0.25f, 0.45f},
                           .drive = {1.5f, 2.5f},
                           .attack = {0.12f, 0.3f},
                           .release = {0.4f, 0.4f},
                           .tremolo = {0.0f, 0.3f}};
// A rising, harsh shriek when it sees the player.
const VoiceSound kAlert = {.duration = {0.9f, 1.25f},
                           .pitchFrom = {170, 230},
                           .pitchTo = {1.15f, 1.4f},
                           .formant1 = {750, 900},
                           .formant2 = {1300, 1600},
                           .formantDrift = 1.5f,
                           .rasp = {0.5f, 0.7f},
                           .drive = {3.0f, 4.0f},
                           .attack = {0.05f, 0.05f},
                           .release = {0.35f, 0.35f}};
// A gurgling fall to silence.
const VoiceSound kDeath = {.duration = {1.1f, 1.5f},
                           .pitchFrom = {120, 150},
                           .pitchTo = {45, 60},
                           .pitchRelative = false,
                           .formant1 = {550, 700},
                           .formant2 = {900, 1100},
                           .rasp = {0.4f, 0.4f},
                           .drive = {2.0f, 2.0f},
                           .attack = {0.04f, 0.04f},
                           .release = {0.7f, 0.7f},
                           .tremolo = {0.6f, 0.6f}};
// Three or four short grunts, a jeer at the player.
const GruntsSound kTaunt = {.minCount = 3,
                            .extraCount = 2,
                            .seconds = 1.6f,
                            .grunt = {.duration = {0.16f, 0.3f},
                                      .pitchFrom = {100, 145},
                                      .pitchTo = {0.75f, 1.05f},
                                      .formant1 = {520, 760},
                                      .formant2 = {1000, 1350},
                                      .rasp = {0.45f, 0.45f},
                                      .drive = {2.5f, 2.5f},
                                      .attack = {0.03f, 0.03f},
                                      .release = {0.08f, 0.08f},
                                      .gain = {0.7f, 1.0f}},
                            .gap = {0.07f, 0.16f}};

// A chase: a short, wet snarl through bared teeth, higher and harsher than a groan.
const VoiceSound kSnarl = {.duration = {0.45f, 0.75f},
                           .pitchFrom = {130, 175},
                           .pitchTo = {0.8f, 1.1f},
                           .formant1 = {650, 850},
                           .formant2 = {1400, 1800},
                           .formantDrift = 1.2f,
                           .rasp = {0.6f, 0.8f},
                           .drive = {3.0f, 4.5f},
                           .attack = {0.02f, 0.05f},
                           .release = {0.15f, 0.25f},
                           .tremolo = {0.3f, 0.6f}};
// The strike: a barked roar as the arm comes round.
const VoiceSound kStrikeRoar = {.duration = {0.35f, 0.5f},
                                .pitchFrom = {150, 200},
                                .pitchTo = {0.7f, 0.85f},
                                .formant1 = {700, 900},
                                .formant2 = {1300, 1700},
                                .rasp = {0.55f, 0.7f},
                                .drive = {3.5f, 4.5f},
                                .attack = {0.01f, 0.02f},
                                .release = {0.12f, 0.18f}};

// ---------------------------------------------------------------- bullet impacts
// Seconds; thump sweep, decay and gain; noise band (centre range, Q, decay, gain); crack decay
// and gain; ring (Hz, decay, gain); grit grains; peak. A head is the sharper, brighter crack of
// bone under the wet slap; stone cracks and sheds grit; metal rings.
const ImpactSound kImpactBody = {0.22f, 150,    55,    0.035f, 1.0f, 700, 950, 1.6f, 0.03f,
                                 0.9f,  0.003f, 0.25f, 0,      0.1f, 0,   0,   0.5f};
const ImpactSound kImpactHead = {0.2f, 210,    80,   0.02f, 0.7f, 1500, 1900, 2.2f, 0.018f,
                                 0.9f, 0.006f, 0.8f, 0,     0.1f, 0,    0,    0.55f};
const ImpactSound kImpactConcrete = {0.35f, 120,    60,   0.012f, 0.5f, 1900, 2600, 1.2f, 0.015f,
                                     0.8f,  0.004f, 1.0f, 0,      0.1f, 0,    6,    0.42f};
const ImpactSound kImpactMetal = {0.5f, 180,    90,   0.01f, 0.4f,  2800, 3400, 2.0f, 0.01f,
                                  0.5f, 0.003f, 0.9f, 1850,  0.14f, 0.5f, 0,    0.4f};

// ---------------------------------------------------------------- music: each map's own key,
// tempo and colour.
constexpr MusicScale kAeolian = {0, 2, 3, 5, 7, 8, 10};
constexpr MusicScale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr MusicScale kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr MusicScale kDorian = {0, 2, 3, 5, 7, 9, 10};

const MusicStyle kMenuMusic = {
    38,
    kAeolian,
    100,
    {{{0, 5, 2, 6}, {0, 3, 5, 4}, {5, 6, 0, 4}}},
    {{{"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.xo"},
      {"x.....x.x.......", "....x.......x..o", "..x...x...x...x.", "x...x.x.x...x.x."},
      {"x.......x.......", "....x.......x...", "xxx.xxx.xxx.xxx.", "x.x.x.x.x.x.x.x."}}},
    MusicStyle::Pad::Saw,
    1800,
    0.3f,
    MusicStyle::Lead::Pluck,
    8,
    0.16f,
    false,
    1.0f};

const MusicStyle kHospitalMusic = {
    33,
    kHarmonicMinor,
    72,
    {{{0, 3, 0, 4}, {0, 5, 3, 4}, {0, 1, 0, 4}}},
    {{{"x...............", "........o.......", "....o.......o...", "x.......x......."},
      {"x.........x.....", "........o.......", "..o...o...o...o.", "x...........x..."},
      {"x.......o.......", "............o...", "o...o...o...o...", "x.......o......."}}},
    MusicStyle::Pad::Triangle,
    1200,
    0.8f,
    MusicStyle::Lead::Bell,
    4,
    0.2f,
    false,
    1.0f};

const MusicStyle kTrainMusic = {
    28,
    kAeolian,
    116,
    {{{0, 6, 5, 6}, {0, 2, 6, 5}, {0, 5, 3, 4}}},
    {{{"x...x...x...x...", "....x.......x...", "xoxoxoxoxoxoxoxo", "xxxxxxxxxxxxxxxx"},
      {"x..x..x.x.......", "....x.......x.o.", "x.x.x.x.x.x.x.x.", "x.xxx.xxx.xxx.xx"},
      {"x...x...x...x..o", "....x.......x...", "oxoxoxoxoxoxoxox", "x.x.x.x.x.x.x.x."}}},
    MusicStyle::Pad::Saw,
    1400,
    0.15f,
    MusicStyle::Lead::Pluck,
    16,
    0.1f,
    false,
    1.6f};

const MusicStyle kCityNightMusic = {
    29,
    kDorian,
    98,
    {{{0, 3, 6, 2}, {0, 5, 2, 6}, {0, 3, 0, 6}}},
    {{{"x.......x.......", "....x.......x...", "..x...x...x...x.", "x..x..x.x..x..x."},
      {"x.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x."},
      {"x.......x..x....", "....x.......x...", "..x...x...x...xo", "x...x..xx...x..x"}}},
    MusicStyle::Pad::Saw,
    2400,
    0.4f,
    MusicStyle::Lead::Pluck,
    16,
    0.11f,
    false,
    1.2f};

const MusicStyle kIndustrialMusic = {
    36,
    kPhrygian,
    124,
    {{{0, 1, 0, 6}, {0, 5, 1, 0}, {0, 6, 5, 1}}},
    {{{"x..x..x.x..x..x.", "....x.......x...", "x.x.x.x.x.x.x.x.", "x.xx.xx.x.xx.xx."},
      {"x...x...x...x...", "....x..o....x...", "xxxxxxxxxxxxxxxx", "xx.xx.xxxx.xx.xx"},
      {"x.x...x.x.x...x.", "....x.......x.o.", "x..x..x..x..x..x", "x.x.x.x.x.x.x.x."}}},
    MusicStyle::Pad::Saw,
    900,
    0.2f,
    MusicStyle::Lead::Bell,
    8,
    0.08f,
    true,
    2.8f};

// The menu's music plays alone. A level's piece is layered: the bed (drums, bass and pad), the
// arpeggio and the chords an octave up play together (the level's UI sets them to 1, 1 and 0.5) and the fight
// layer comes in over them when a wave does, so each sits lower still: their sum stays clear of full scale
// with gunfire on top, and a shot stands well above the bed.
constexpr float kMenuMusicPeak = 0.6f;
constexpr float kBedPeak = 0.21f;
constexpr float kLeadPeak = 0.17f;
constexpr float kShimmerPeak = 0.17f;
constexpr float kSurgePeak = 0.17f;

using Make = std::function<std::vector<float>(int, std::uint64_t)>;
using Effect = std::vector<float> (SfxSynth::*)(std::uint64_t) const;

ClipRecipe effect(std::string name, Effect recipe) {
  return {std::move(name), false,
          [recipe](int rate, std::uint64_t seed) { return (SfxSynth(rate).*recipe)(seed); }};
}

// An effect set to its own peak in the mix.
ClipRecipe effect(std::string name, Effect recipe, float peak) {
  return {std::move(name), false, [recipe, peak](int rate, std::uint64_t seed) {
            std::vector<float> out = (SfxSynth(rate).*recipe)(seed);
            normalizePeak(out, peak);
            return out;
          }};
}

ClipRecipe gun(const char* name, const GunSound& g) {
  return {std::string("gunshot_") + name, false,
          [&g](int rate, std::uint64_t seed) { return SfxSynth(rate).gunshot(g, seed); }};
}

ClipRecipe music(std::string name, const MusicStyle& style, int variant, float peak) {
  return {std::move(name), true, [&style, variant, peak](int rate, std::uint64_t seed) {
            std::vector<float> out = MusicSynth(rate).track(style, variant, seed);
            normalizePeak(out, peak);
            return out;
          }};
}

// The layers of one map share a seed (the map's), so they share tempo and length and loop as one.
ClipRecipe layer(const std::string& map, const char* suffix, const MusicStyle& style, MusicLayer part,
                 float peak) {
  const std::uint64_t seed = SynthRandom::seedFor("music_" + map);
  return {"music_" + map + "_" + suffix, true, [&style, part, peak, seed](int rate, std::uint64_t) {
            std::vector<float> out = MusicSynth(rate).layer(style, part, seed);
            normalizePeak(out, peak);
            return out;
          }};
}

void addVariants(std::vector<ClipRecipe>& out, const std::string& prefix, int count, const Make& make) {
  for (int i = 1; i <= count; ++i) out.push_back({prefix + std::to_string(i), false, make});
}

std::vector<ClipRecipe> table() {
  std::vector<ClipRecipe> t = {gun("pistol", kPistol),
                               gun("rifle", kRifle),
                               gun("shotgun", kShotgun),
                               gun("sniper", kSniper),
                               gun("heavy", kHeavy),
                               effect("reload", &SfxSynth::reload, kHandlingPeak),
                               effect("empty_click", &SfxSynth::emptyClick, kHandlingPeak),
                               effect("grenade_blast", &SfxSynth::grenadeBlast)};
  addVariants(t, "zombie_groan_", 4,
              [](int rate, std::uint64_t seed) { return SfxSynth(rate).voice(kGroan, kVoicePeak, seed); });
  addVariants(t, "zombie_alert_", 3,
              [](int rate, std::uint64_t seed) { return SfxSynth(rate).voice(kAlert, kVoicePeak, seed); });
  addVariants(t, "zombie_taunt_", 3,
              [](int rate, std::uint64_t seed) { return SfxSynth(rate).grunts(kTaunt, kVoicePeak, seed); });
  addVariants(t, "zombie_death_", 2,
              [](int rate, std::uint64_t seed) { return SfxSynth(rate).voice(kDeath, kVoicePeak, seed); });
  addVariants(t, "footstep_", 4, [](int rate, std::uint64_t seed) { return SfxSynth(rate).footstep(seed); });
  addVariants(t, "zombie_snarl_", 3,
              [](int rate, std::uint64_t seed) { return SfxSynth(rate).voice(kSnarl, kVoicePeak, seed); });
  addVariants(t, "zombie_strike_", 3, [](int rate, std::uint64_t seed) {
    return SfxSynth(rate).strike(kStrikeRoar, kVoicePeak, seed);
  });
  auto impact = [](const ImpactSound& m) {
    return [&m](int rate, std::uint64_t seed) { return SfxSynth(rate).impact(m, seed); };
  };
  addVariants(t, "impact_flesh_", 3, impact(kImpactBody));
  addVariants(t, "impact_concrete_", 3, impact(kImpactConcrete));
  addVariants(t, "impact_head_", 2, impact(kImpactHead));
  addVariants(t, "impact_metal_", 2, impact(kImpactMetal));
  t.push_back(effect("headshot", &SfxSynth::headshot, kFeedbackPeak));
  t.push_back(effect("hit_flesh", &SfxSynth::fleshHit, kFeedbackPeak));
  t.push_back(effect("kill_confirm", &SfxSynth::killConfirm, kFeedbackPeak));
  t.push_back(effect("heartbeat", &SfxSynth::heartbeat));
  t.push_back(effect("button_tap", &SfxSynth::buttonTap));
  t.push_back(music("music_menu", kMenuMusic, 1, kMenuMusicPeak));
  const std::pair<const char*, const MusicStyle*> maps[] = {{"hospital", &kHospitalMusic},
                                                            {"train", &kTrainMusic},
                                                            {"city_night", &kCityNightMusic},
                                                            {"industrial", &kIndustrialMusic}};
  for (const auto& [map, style] : maps) {
    t.push_back(layer(map, "1", *style, MusicLayer::Bed, kBedPeak));
    t.push_back(layer(map, "2", *style, MusicLayer::Lead, kLeadPeak));
    t.push_back(layer(map, "3", *style, MusicLayer::Shimmer, kShimmerPeak));
    t.push_back(layer(map, "surge", *style, MusicLayer::Surge, kSurgePeak));
  }
  return t;
}

}  // namespace

const bool kGameSoundsRegistered = ClipCatalogue::add(table());

}  // namespace ql

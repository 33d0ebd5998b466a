// The game's sounds as the clip library makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/sound/GameSounds.h"
#include "platform/audio/ClipLibrary.h"

namespace ql {
namespace {

// Root mean square of the samples from `from` up to but not including `to`, scaled so that full
// scale is 1: samples all at 16384 give 0.5. `to` is cut to the clip's length, and an empty range
// gives 0 instead of dividing by zero.
float rmsOf(std::span<const std::int16_t> s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)) / 32768.0) : 0.0f;
}

TEST(GameSoundsTest, EveryNameTheGamePlaysIsInTheCatalogue) {
  // Checked first, because the lookups below mean nothing until the game's sounds are registered.
  ASSERT_TRUE(kGameSoundsRegistered);
  for (const char* name : {"gunshot_pistol", "gunshot_heavy", "reload", "empty_click", "grenade_blast",
                           "zombie_groan_4", "zombie_alert_3", "zombie_taunt_3", "zombie_death_2",
                           "footstep_4", "headshot", "hit_flesh", "kill_confirm", "button_tap", "music_menu",
                           "music_hospital_3", "music_train_1", "music_city_night_2", "music_industrial_3"})
    EXPECT_TRUE(ClipLibrary::contains(name)) << name;
  EXPECT_TRUE(ClipLibrary::isMusic("music_train_1"));
  EXPECT_FALSE(ClipLibrary::isMusic("zombie_groan_1"));
}

TEST(ClipLibraryTest, EveryNamedClipIsPlausible) {
  // Every clip, also under the sanitizers: the whole set takes a few seconds there.
  for (const std::string& name : ClipLibrary::names()) {
    SCOPED_TRACE(name);
    auto clip = ClipLibrary::synthesize(name);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate(), ClipLibrary::kSampleRate);
    const float seconds = clip->durationSeconds();
    if (ClipLibrary::isMusic(name)) {
      EXPECT_GE(seconds, 8.0f);
      EXPECT_LE(seconds, 20.0f);
      // A loop with a silent gap at its seam would tick on every repeat.
      const std::size_t tenth = ClipLibrary::kSampleRate / 10;
      // Measures the first and the last tenth of a second, the two sides that meet when the loop
      // repeats.
      EXPECT_GT(rmsOf(clip->samples(), 0, tenth), 0.01f);
      EXPECT_GT(rmsOf(clip->samples(), clip->frameCount() - tenth, clip->frameCount()), 0.01f);
    } else {
      EXPECT_GE(seconds, 0.05f);
      EXPECT_LE(seconds, 3.0f);
    }
    auto s = clip->samples();
    // The peak is the larger distance from zero on either side: a low of -31000 and a high of
    // 29000 count as 31000, which passes.
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    // Peaks stay below full scale (no clipped runs) and the clip is not silent.
    EXPECT_LT(std::max(-static_cast<int>(*lo), static_cast<int>(*hi)), 32000);
    EXPECT_GT(rmsOf(s, 0, s.size()), 0.02f);
  }
}

TEST(ClipLibraryTest, FamiliesHaveDistinctVariants) {
  const char* pairs[][2] = {{"zombie_groan_1", "zombie_groan_2"},
                            {"footstep_1", "footstep_3"},
                            {"gunshot_pistol", "gunshot_sniper"}};
  for (auto& p : pairs) {
    auto a = ClipLibrary::synthesize(p[0]), b = ClipLibrary::synthesize(p[1]);
    ASSERT_TRUE(a && b);
    // Clips of different length also count as unequal, so a variant may differ in duration alone.
    EXPECT_FALSE(std::ranges::equal(a->samples(), b->samples())) << p[0] << " vs " << p[1];
  }
}

TEST(ClipLibraryTest, SynthesisIsDeterministic) {
  for (const char* name : {"zombie_taunt_2", "grenade_blast"}) {
    // Both clips are made in the same run, so noise seeded from the clock, or random state carried
    // from one call to the next, would make them differ.
    auto a = ClipLibrary::synthesize(name), b = ClipLibrary::synthesize(name);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::ranges::equal(a->samples(), b->samples())) << name;
  }
}

}  // namespace
}  // namespace ql

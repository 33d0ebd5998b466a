// The synthesized clip set and its on-disk cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

float rmsOf(std::span<const std::int16_t> s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)) / 32768.0) : 0.0f;
}

class ClipCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(QL_BINARY_DIR) / "test-tmp" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  ClipLibrary library() {
    return ClipLibrary(dir.string(), [this](std::string_view l) { log.emplace_back(l); });
  }
  fs::path dir;
  std::vector<std::string> log;
};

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
      EXPECT_GT(rmsOf(clip->samples(), 0, tenth), 0.01f);
      EXPECT_GT(rmsOf(clip->samples(), clip->frameCount() - tenth, clip->frameCount()), 0.01f);
    } else {
      EXPECT_GE(seconds, 0.05f);
      EXPECT_LE(seconds, 3.0f);
    }
    auto s = clip->samples();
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
    EXPECT_FALSE(std::ranges::equal(a->samples(), b->samples())) << p[0] << " vs " << p[1];
  }
}

TEST(ClipLibraryTest, SynthesisIsDeterministic) {
  for (const char* name : {"zombie_taunt_2", "grenade_blast"}) {
    auto a = ClipLibrary::synthesize(name), b = ClipLibrary::synthesize(name);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::ranges::equal(a->samples(), b->samples())) << name;
  }
}

TEST(ClipLibraryTest, UnknownNameGivesNoClipAndOneLine) {
  std::vector<std::string> log;
  ClipLibrary lib({}, [&](std::string_view l) { log.emplace_back(l); });
  EXPECT_EQ(lib.clip("gunshot_laser"), nullptr);
  EXPECT_EQ(lib.clip("gunshot_laser"), nullptr);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(ClipLibrary::synthesize("").has_value());
}

TEST_F(ClipCacheTest, ClipsAreCachedAndReadBack) {
  std::vector<std::int16_t> made;
  {
    ClipLibrary lib = library();
    auto clip = lib.clip("gunshot_shotgun");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(lib.clip("gunshot_shotgun"), clip);  // shared, made once
    EXPECT_EQ(lib.stats().synthesized, 1);
    made.assign(clip->samples().begin(), clip->samples().end());
    EXPECT_TRUE(fs::exists(lib.cachePath("gunshot_shotgun")));
  }
  ClipLibrary again = library();
  auto clip = again.clip("gunshot_shotgun");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(again.stats().loadedFromCache, 1);
  EXPECT_EQ(again.stats().synthesized, 0);
  EXPECT_TRUE(std::ranges::equal(clip->samples(), made));
  EXPECT_TRUE(log.empty());
}

TEST_F(ClipCacheTest, DamagedCacheFilesAreMadeAgain) {
  using Damage = void (*)(std::vector<char>&);
  const std::pair<const char*, Damage> damages[] = {
      {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"garbage header", [](std::vector<char>& b) { std::fill_n(b.begin(), 12, 'z'); }},
      {"flipped sample", [](std::vector<char>& b) { b[b.size() - 101] ^= 0x40; }},
      {"older version", [](std::vector<char>& b) { b[44] = static_cast<char>(b[44] + 1); }},
      {"huge chunk size", [](std::vector<char>& b) { b[40] = b[41] = b[42] = b[43] = '\xff'; }},
  };
  const std::string name = "empty_click";
  std::string path;
  std::vector<char> good;
  {
    ClipLibrary lib = library();
    ASSERT_NE(lib.clip(name), nullptr);
    path = lib.cachePath(name);
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 200u);
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    std::vector<char> bytes = good;
    damage(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    log.clear();
    ClipLibrary lib = library();
    auto clip = lib.clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(lib.stats().regenerated, 1);
    EXPECT_EQ(lib.stats().synthesized, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos);
    // The file is whole again.
    ClipLibrary reread = library();
    ASSERT_NE(reread.clip(name), nullptr);
    EXPECT_EQ(reread.stats().loadedFromCache, 1);
  }
}

TEST_F(ClipCacheTest, UnwritableCacheStillGivesClips) {
  fs::create_directories(dir.parent_path());
  std::ofstream(dir.string()) << "a file where the folder should be";
  ClipLibrary lib = library();
  EXPECT_NE(lib.clip("button_tap"), nullptr);
  EXPECT_NE(lib.clip("footstep_1"), nullptr);
  EXPECT_EQ(log.size(), 1u);
  fs::remove(dir);
}

TEST(WavFileTest, RoundTripKeepsEverySample) {
  std::vector<std::int16_t> pcm = {0, 1, -1, 32767, -32768, 1234};
  AudioClip clip("x", 22050, pcm);
  auto bytes = WavFile::encode(clip, 7);
  std::string error;
  auto wav = WavFile::decode(bytes, &error);
  ASSERT_TRUE(wav.has_value()) << error;
  EXPECT_EQ(wav->sampleRate, 22050);
  EXPECT_EQ(wav->samples, pcm);
  EXPECT_TRUE(wav->hasCheck);
  EXPECT_EQ(wav->version, 7u);
}

}  // namespace
}  // namespace ql

// The clip library over a catalogue of its own, and its on-disk cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioTestTools.h"
#include "platform/audio/ClipCatalogue.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SfxSynth.h"
#include "platform/audio/WavFile.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

// Registration runs during static initialisation, so the tests below find the catalogue filled
// without each calling it.
const bool kRegistered = test::registerTestClips();

// Gives each test a cache folder named after it and gathers the log lines of every library the
// test makes into one list.
class ClipCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(QL_BINARY_DIR) / "test-tmp" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an interrupted run would be read as cache hits and upset the counts the tests
    // check.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The callback captures the fixture, so a library made here must not outlive the test.
  ClipLibrary library() {
    return ClipLibrary(dir.string(), [this](std::string_view l) { log.emplace_back(l); });
  }
  fs::path dir;
  std::vector<std::string> log;
};

TEST(ClipLibraryTest, CatalogueNamesTheRecipesOnceAndSeedsByName) {
  ASSERT_TRUE(kRegistered);
  // A second "click" is not taken: the first recipe stays.
  ClipCatalogue::add({{"click", false, [](int, std::uint64_t) { return std::vector<float>(10, 0.5f); }}});
  EXPECT_EQ(ClipLibrary::names(), (std::vector<std::string>{"click", "tap", "step_1", "music"}));
  auto a = ClipLibrary::synthesize("click"), b = ClipLibrary::synthesize("click");
  ASSERT_TRUE(a && b);
  // More than ten frames shows that the clip does not come from the ten-sample recipe offered
  // above.
  EXPECT_GT(a->frameCount(), 10u);
  // Two separate syntheses of one name must agree sample for sample.
  EXPECT_TRUE(std::ranges::equal(a->samples(), b->samples()));
  EXPECT_FALSE(ClipLibrary::isMusic("click"));
  EXPECT_TRUE(ClipLibrary::isMusic("music"));
}

TEST(ClipLibraryTest, UnknownNameGivesNoClipAndOneLine) {
  std::vector<std::string> log;
  ClipLibrary lib({}, [&](std::string_view l) { log.emplace_back(l); });
  EXPECT_EQ(lib.clip("gunshot_laser"), nullptr);
  // Asking again for the same unknown name must not add a second log line.
  EXPECT_EQ(lib.clip("gunshot_laser"), nullptr);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(ClipLibrary::synthesize("").has_value());
}

TEST(ClipLibraryTest, FamiliesLeftOutGiveNoClipOthersStillDo) {
  ClipLibrary lib;
  ASSERT_TRUE(lib.clip("step_1"));
  // "step_" covers step_1 and "ta" covers tap; the empty entry would match every name if it were
  // treated as an ordinary prefix.
  lib.leaveOut({"step_", "", "ta"});
  EXPECT_FALSE(lib.clip("step_1")) << "even one made before";
  EXPECT_FALSE(lib.clip("tap"));
  EXPECT_TRUE(lib.clip("click")) << "an empty prefix leaves nothing out";
  // Each call replaces the earlier list, so an empty one brings the families back.
  lib.leaveOut({});
  EXPECT_TRUE(lib.clip("step_1"));
}

TEST_F(ClipCacheTest, ClipsAreCachedAndReadBack) {
  std::vector<std::int16_t> made;
  {
    ClipLibrary lib = library();
    auto clip = lib.clip("tap");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(lib.clip("tap"), clip);  // shared, made once
    EXPECT_EQ(lib.stats().synthesized, 1);
    // Copied out because the comparison comes after this library and its clip have gone out of
    // scope.
    made.assign(clip->samples().begin(), clip->samples().end());
    EXPECT_TRUE(fs::exists(lib.cachePath("tap")));
    // Each synthesizer version keeps a folder of its own, so two builds never remake each other's.
    EXPECT_EQ(fs::path(lib.cachePath("tap")),
              dir / ("v" + std::to_string(ClipLibrary::kSynthVersion)) / "tap.wav");
  }
  // A new library holds no clips in memory, so this one has to come from the file.
  ClipLibrary again = library();
  auto clip = again.clip("tap");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(again.stats().loadedFromCache, 1);
  EXPECT_EQ(again.stats().synthesized, 0);
  EXPECT_TRUE(std::ranges::equal(clip->samples(), made));
  EXPECT_TRUE(log.empty());
}

TEST_F(ClipCacheTest, DamagedCacheFilesAreMadeAgain) {
  using Damage = void (*)(std::vector<char>&);
  // Each entry damages a copy of a good file in place. The cases at bytes 40 to 44 use fixed
  // offsets, so a change to the layout that WavFile writes could make them hit other fields.
  const std::pair<const char*, Damage> damages[] = {
      {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"garbage header", [](std::vector<char>& b) { std::fill_n(b.begin(), 12, 'z'); }},
      {"flipped sample", [](std::vector<char>& b) { b[b.size() - 101] ^= 0x40; }},
      {"older version", [](std::vector<char>& b) { b[44] = static_cast<char>(b[44] + 1); }},
      {"huge chunk size", [](std::vector<char>& b) { b[40] = b[41] = b[42] = b[43] = '\xff'; }},
  };
  const std::string name = "click";
  std::string path;
  std::vector<char> good;
  {
    ClipLibrary lib = library();
    ASSERT_NE(lib.clip(name), nullptr);
    path = lib.cachePath(name);
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Keeps every offset used above in range, both the fixed ones up to 44 and the one counted back
  // 101 bytes from the end.
  ASSERT_GT(good.size(), 200u);
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    // Starts from the good bytes each time, so the damages do not add up.
    std::vector<char> bytes = good;
    damage(bytes);
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // library opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    log.clear();
    ClipLibrary lib = library();
    auto clip = lib.clip(name);
    ASSERT_NE(clip, nullptr);
    // A remade clip counts both as regenerated and as synthesized.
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
  // Opening a file for writing does not create its parent folders, and the fixture only removes
  // the folder itself.
  fs::create_directories(dir.parent_path());
  std::ofstream(dir.string()) << "a file where the folder should be";
  ClipLibrary lib = library();
  EXPECT_NE(lib.clip("tap"), nullptr);
  EXPECT_NE(lib.clip("step_1"), nullptr);
  // Two clips are made but the failing cache is reported once.
  EXPECT_EQ(log.size(), 1u);
  fs::remove(dir);
}

TEST(WavFileTest, RoundTripKeepsEverySample) {
  // Includes both ends of the 16-bit range; -32768 has no positive counterpart, so a symmetric
  // conversion would change it.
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

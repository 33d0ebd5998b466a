/*
 * Runs NavMeshBuilder::build with a cache directory on disk and checks when the mesh comes from a
 * file and when it is baked anew. A first build fills the cache; later builds are compared with it
 * through fromCache, the mesh bytes, the file and the collected log lines. Each call makes a new
 * builder, so a hit does not depend on what an earlier builder object held. A cache that is
 * damaged or cannot be written costs a log line and a bake, never the mesh.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "NavTestRoom.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"

namespace ql {
namespace {

using namespace navtest;
namespace fs = std::filesystem;

// Bakes the room through a builder that caches in a fresh directory and collects log lines.
class NavMeshCacheTest : public ::testing::Test {
 protected:
  // The random number and the test name keep tests that run side by side out of each other's
  // directory. The directory is not created here; the test with empty geometry relies on that.
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::path(QL_BINARY_DIR) / "test-tmp" /
           ("navcache-" + std::to_string(rd()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  NavBakeResult build(const NavGeometry& g = roomWithObstacle(), NavBakeSettings s = {}) {
    NavMeshBuilder b(s);
    b.setCacheDirectory(dir_);
    // The line is copied into a string, since a string_view does not keep its characters alive.
    // Lines pile up over several builds until a test clears them.
    b.setLog([this](std::string_view line) { log_.emplace_back(line); });
    return b.build(g);
  }
  // Has the same defaults as build(), so that both called without arguments mean the same file.
  fs::path cacheFile(const NavGeometry& g = roomWithObstacle(), NavBakeSettings s = {}) const {
    return NavMeshCache(dir_, nullptr).pathFor(NavMeshCache::key(g, s));
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

TEST_F(NavMeshCacheTest, SecondLoadOfTheSameGeometryIsACacheHit) {
  NavBakeResult first = build();
  ASSERT_TRUE(first.ok) << first.message;
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(fs::is_regular_file(cacheFile()));

  NavBakeResult second = build();
  ASSERT_TRUE(second.ok) << second.message;
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.mesh->data(), first.mesh->data());
  // Neither the miss nor the hit is logged: a file that does not exist yet is not a damaged one.
  EXPECT_TRUE(log_.empty());
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsBakeAgain) {
  ASSERT_TRUE(build().ok);
  NavBakeSettings wider;
  wider.agentRadius = 0.6f;
  NavBakeResult moved = build(roomWithObstacle({0, 0, 1}));
  NavBakeResult otherAgent = build(roomWithObstacle(), wider);
  ASSERT_TRUE(moved.ok && otherAgent.ok);
  EXPECT_FALSE(moved.fromCache);
  EXPECT_FALSE(otherAgent.fromCache);
  // Other geometry or settings lead to another file name, so the variants lie side by side and do
  // not overwrite each other.
  EXPECT_NE(cacheFile(roomWithObstacle({0, 0, 1})), cacheFile());
  EXPECT_NE(cacheFile(roomWithObstacle(), wider), cacheFile());
  EXPECT_TRUE(build(roomWithObstacle(), wider).fromCache);
}

TEST_F(NavMeshCacheTest, DamagedFileIsLoggedOnceRebakedAndRewritten) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<char>&);
  };
  // The flipped bytes keep the file's length, so only a look at the content can find them. The
  // grown tail leaves all the original bytes intact, so the length has to be checked as well.
  const Case cases[] = {
      {"emptied", [](std::vector<char>& f) { f.clear(); }},
      {"truncated", [](std::vector<char>& f) { f.resize(f.size() / 2); }},
      {"a flipped byte in the mesh", [](std::vector<char>& f) { f[f.size() - 7] ^= 0x10; }},
      {"another file's header", [](std::vector<char>& f) { f[0] = 'X'; }},
      {"a wrong key", [](std::vector<char>& f) { f[16] ^= 1; }},
      {"a grown tail", [](std::vector<char>& f) { f.insert(f.end(), 64, '\0'); }},
  };
  ASSERT_TRUE(build().ok);
  const fs::path file = cacheFile();
  std::vector<char> good(fs::file_size(file));
  std::ifstream(file, std::ios::binary).read(good.data(), static_cast<std::streamsize>(good.size()));

  for (const Case& c : cases) {
    std::vector<char> bytes = good;
    c.damage(bytes);
    // The temporary stream is closed at the end of this statement, so the damaged bytes are on
    // file before build() reads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Drops the lines of earlier cases; the check for exactly one line below depends on it.
    log_.clear();

    NavBakeResult r = build();
    ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
    EXPECT_FALSE(r.fromCache) << c.name;
    ASSERT_EQ(log_.size(), 1u) << c.name;
    EXPECT_NE(log_[0].find("damaged"), std::string::npos) << log_[0];
    EXPECT_EQ(fs::file_size(file), good.size()) << c.name << ": rewritten";
    // Matching size alone would not prove a good file; a hit on the next build does.
    EXPECT_TRUE(build().fromCache) << c.name;
  }
}

TEST_F(NavMeshCacheTest, UnwritableCacheStillGivesAMeshAndSaysWhy) {
  // An ofstream does not create folders, so the parent must exist before the blocking file can be
  // put at dir_.
  fs::create_directories(dir_.parent_path());
  std::ofstream(dir_) << "a file where the cache directory should be";
  NavBakeResult r = build();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(r.fromCache);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("could not write"), std::string::npos) << log_[0];
}

TEST_F(NavMeshCacheTest, EmptyGeometryIsAnErrorAndWritesNothing) {
  NavBakeResult r = build(NavGeometry{});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("empty"), std::string::npos) << r.message;
  // SetUp left no directory behind, so one found here would have been made by build().
  EXPECT_FALSE(fs::exists(dir_));
}

}  // namespace
}  // namespace ql

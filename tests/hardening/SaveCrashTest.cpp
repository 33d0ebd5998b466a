// Saved progress against the worst a phone does to a game: killed at any moment while it saves,
// and a save file that came back truncated, zeroed or overwritten.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/progress/PrefKeys.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

// Owns one scratch directory for the length of a test and deletes it with all its contents at the
// end. Copying is deleted because two owners would remove the same directory, the first while the
// other still used it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ql-hardening-XXXXXX").string();
    // mkdtemp fills in the X's inside the string's own buffer, so `pattern` then holds the real
    // name. On failure `path_` stays empty, which the destructor takes as nothing to remove.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Gives "ok" for a sound database, the first line of SQLite's report for a damaged one, and
// "cannot open" when the open or the query itself fails. Opening read-only means the check never
// creates a file that is absent.
std::string integrityOf(const std::string& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  // Runs after a failed open as well, since SQLite can hand back a handle that still needs
  // closing; closing null does nothing.
  sqlite3_close(db);
  return result;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The keys a game frame writes: every fixed one and the per-gun keys of three guns.
const std::vector<std::string>& progressKeys() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> v;
    for (std::string_view key : {keys::TotalCoins, keys::TotalGold, keys::CurrentLevel, keys::OpenLevels,
                                 keys::Healthkit, keys::Grenade, keys::currActiveGun, keys::SpinCounter,
                                 keys::wAmmo12, keys::wAmmo13, keys::Music, keys::Sound, keys::Graphics})
      v.emplace_back(key);
    for (int gun : {0, 7, 41})
      for (std::string_view s : {keys::Damage, keys::Accuracy, keys::Reload, keys::Magzine, keys::Amoo})
        v.push_back(keys::gunKey(gun, s));
    return v;
  }();
  return k;
}

// Written in the same commit as the frame's other keys, so the number read back tells which values
// all of them must hold.
constexpr const char* kFrameKey = "hardeningFrame";
// Key k in frame f; k stays below 64, so the value also says which key it was written for.
int valueOf(int frame, size_t k) { return frame * 64 + static_cast<int>(k); }
// Eighths are exact in a float, so the value read back can be compared with plain equality.
// Neighbouring frames differ; the values repeat after 1000 frames.
float sensitivityOf(int frame) { return static_cast<float>(frame % 1000) / 8.0f; }

// A frame's worth of progress, committed as the engine does at the end of a frame. Every fifth
// frame starts over from nothing first, as "clear game data" does.
[[noreturn]] void saveUntilKilled(const std::string& dir, std::atomic<int>* committed) {
  // If the test process dies first, the kernel kills this child too, so no stray writer goes on
  // saving into the directory.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  PrefsStore store(makeSqlitePrefsBackend(dir, {}));
  // Numbering goes on from the last saved frame, which is how the parent can compare counts across
  // rounds.
  int frame = store.getInt(kFrameKey);
  while (std::chrono::steady_clock::now() < giveUp) {
    ++frame;
    // The wipe and the rewrite belong to one commit. If a kill could land between them on disk,
    // the parent would read frame 0 after a later one had been reported, and fail.
    if (frame % 5 == 0) store.deleteAll();
    const std::vector<std::string>& ks = progressKeys();
    for (size_t k = 0; k < ks.size(); ++k) store.setInt(ks[k], valueOf(frame, k));
    store.setFloat(keys::Senstivity, sensitivityOf(frame));
    store.setInt(kFrameKey, frame);
    store.commit();
    if (store.dirty()) _exit(3);
    // Reported only once the commit has returned, so the count may lag the file by one frame but
    // must not run ahead of it.
    committed->store(frame);
  }
  // _exit leaves without running the exit handlers and static destructors this child inherited
  // from the test process.
  _exit(2);
}

TEST(SaveCrash, AWriterKilledAtRandomMomentsAlwaysLeavesAWholeFrame) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  // The counter must live in a shared mapping made before fork; in an ordinary variable the child
  // would update its own private copy and the parent would see no progress.
  void* mem =
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* committed = new (mem) std::atomic<int>(0);
  std::mt19937 rng(11);
  // Short bursts. Three rounds in four let the writer save a frame first, so the kill lands among
  // commits; the fourth may kill it while it opens the store.
  std::uniform_int_distribution<int> burstUs(0, 3000);
  const std::vector<std::string>& ks = progressKeys();
  int frame = 0;
  int killedWhileSaving = 0;
  // `./qline test --long` sets QL_LONG=1 for the full loop.
  const char* longRun = std::getenv("QL_LONG");
  const int kRounds = longRun && std::string(longRun) == "1" ? 2000 : 220;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Sets the baseline for this round: a count still equal to `frame` means the new writer has
    // committed nothing yet.
    committed->store(frame);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) saveUntilKilled(tmp.path(), committed);
    if (round % 4 != 0) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (committed->load() == frame && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(burstUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the child to be gone ensures that no writer is active when the parent opens the
    // file. The status check then rules out a writer that ended by itself with code 2 (time ran
    // out) or 3 (commit failed).
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself: " << status;
    const int reported = committed->load();
    killedWhileSaving += reported > frame;

    // Killed before it made the file: nothing to check yet but that the store starts empty.
    if (fs::exists(tmp.file("prefs.sqlite3"))) {
      // Checked before the store is opened, because opening a damaged file moves it aside and
      // starts a fresh one, which would hide the damage.
      ASSERT_EQ(integrityOf(tmp.file("prefs.sqlite3")), "ok");
    }
    std::vector<std::string> log;
    PrefsStore store(makeSqlitePrefsBackend(tmp.path(), [&](std::string_view l) { log.emplace_back(l); }));
    ASSERT_TRUE(log.empty()) << "a killed writer damaged the file: " << log.front();
    const int saved = store.getInt(kFrameKey);
    // With 41 reported, 41 on disk is the plain case and 42 means the kill fell between the commit
    // and the report. Less than 41 is a lost frame.
    ASSERT_TRUE(saved == reported || saved == reported + 1) << "saved " << saved << ", reported " << reported;
    // Saved 0 means no frame was ever committed, so the keys must be absent and give the default
    // of -1.
    for (size_t k = 0; k < ks.size(); ++k)
      ASSERT_EQ(store.getInt(ks[k], -1), saved == 0 ? -1 : valueOf(saved, k)) << ks[k];
    ASSERT_EQ(store.getFloat(keys::Senstivity, -1.0f), saved == 0 ? -1.0f : sensitivityOf(saved));
    frame = saved;
  }
  // The 165 of 220 rounds that wait for a first commit should count here, well above the 110
  // needed.
  EXPECT_GT(killedWhileSaving, kRounds / 2) << "too few kills landed while frames were being saved";
  committed->~atomic();
  munmap(mem, sizeof(std::atomic<int>));
}

// ---- the real program over a damaged save file

struct GameRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs the built program through the shell and collects its output. The scratch directory is
// separate from the data directory, so the output files do not mix with the save under test. An
// exit code of -1 means the program did not exit normally.
GameRun runGame(const std::string& dataDir, const std::string& scratch) {
  const std::string outFile = scratch + "/stdout.txt", errFile = scratch + "/stderr.txt";
  const std::string cmd = std::string("'") + QL_BINARY_DIR +
                          "/qline' --headless --scene MM --frames 30 --data-dir '" + dataDir + "' >'" +
                          outFile + "' 2>'" + errFile + "'";
  GameRun r;
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = contents(outFile);
  r.err = contents(errFile);
  return r;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& needle) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(needle) != std::string::npos) found.push_back(line);
  return found;
}

enum class Damage { Truncated, Zeroed, Garbage, HeaderOnly };

struct DamageCase {
  const char* name;
  Damage damage;
};

class DamagedSave : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSave, TheGameStartsLogsOneLineKeepsTheFileAndPlays) {
  TempDir data, scratch;
  const std::string file = data.file("prefs.sqlite3");
  {
    // The inner scope closes the store before the file is read and damaged as raw bytes.
    PrefsStore store(makeSqlitePrefsBackend(data.path(), {}));
    for (int i = 0; i < 400; ++i) store.setInt("filler" + std::to_string(i), i);  // a file of several pages
    store.setInt(keys::TotalCoins, 12345);
    store.commit();
  }
  ASSERT_EQ(integrityOf(file), "ok");
  std::string bytes = contents(file);
  ASSERT_GT(bytes.size(), 8192u);
  std::mt19937 rng(7);
  switch (GetParam().damage) {
    case Damage::Truncated:
      // Half the file plus 100 bytes ends inside a page: 12288 bytes become 6244.
      bytes.resize(bytes.size() / 2 + 100);
      break;
    case Damage::Zeroed:
      bytes.assign(bytes.size(), '\0');
      break;
    case Damage::Garbage:
      for (char& c : bytes) c = static_cast<char>(rng());
      break;
    case Damage::HeaderOnly:
      // SQLite's file header is 100 bytes long, so the header survives intact with no page content
      // behind it.
      bytes.resize(100);
      break;
  }
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

  const GameRun first = runGame(data.path(), scratch.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(linesWith(first.out, "RESULT ").size(), 1u) << first.out;
  const std::vector<std::string> said = linesWith(first.err, "prefs:");
  ASSERT_EQ(said.size(), 1u) << first.err;
  EXPECT_NE(said[0].find("kept it as"), std::string::npos) << said[0];
  EXPECT_EQ(contents(data.file("prefs.sqlite3.bad-1")), bytes) << "the damaged file was not kept as it was";

  // The fresh store holds what this run saved (the menu's first-run gifts) and opens quietly.
  EXPECT_EQ(integrityOf(file), "ok");
  {
    PrefsStore store(makeSqlitePrefsBackend(data.path(), {}));
    // The old balance of 12345 must be gone, and -1 shows the key is absent rather than stored as
    // 0.
    EXPECT_EQ(store.getInt(keys::TotalCoins, -1), -1) << "old progress came back from a damaged file";
    EXPECT_EQ(store.getInt(keys::Healthkit), 2);
  }
  // The second run meets the healthy store left by the first, so it must neither log a "prefs:"
  // line nor set another file aside.
  const GameRun second = runGame(data.path(), scratch.path());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(linesWith(second.err, "prefs:").empty()) << second.err;
  EXPECT_FALSE(fs::exists(data.file("prefs.sqlite3.bad-2")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSave,
    ::testing::Values(DamageCase{"Truncated", Damage::Truncated}, DamageCase{"Zeroed", Damage::Zeroed},
                      DamageCase{"Garbage", Damage::Garbage}, DamageCase{"HeaderOnly", Damage::HeaderOnly}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ql

// Saved progress across real processes: a clean restart, and a writer killed with SIGKILL at
// random moments while it commits frame after frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

constexpr const char* kChildEnv = "QL_PREFS_RESTART_CHILD_DIR";

// The restarted program: when started with kChildEnv set, it checks what the first run saved,
// saves its own values and exits before any test runs.
const bool restartedChildRan = [] {
  const char* dir = std::getenv(kChildEnv);
  if (!dir) return false;
  int code = 0;
  {
    PrefsStore store(makeSqlitePrefsBackend(dir, {}));
    if (store.getInt("parent") != 41 || store.getFloat("parentFloat") != 0.25f) code = 3;
    store.setInt("child", 42);
    store.setFloat("childFloat", -std::numeric_limits<float>::infinity());
    store.commit();
    if (store.dirty()) code = 4;
  }
  std::_Exit(code);
}();

TEST(PrefsProcess, ValuesSurviveARestartOfTheProgram) {
  ASSERT_FALSE(restartedChildRan);
  TempDir tmp;
  {
    PrefsStore store(makeSqlitePrefsBackend(tmp.path(), {}));
    store.setInt("parent", 41);
    store.setFloat("parentFloat", 0.25f);
    store.commit();
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv(kChildEnv, tmp.path().c_str(), 1);
    execl("/proc/self/exe", "/proc/self/exe", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "3: the child did not read our values; 4: its commit failed";
  PrefsStore store(makeSqlitePrefsBackend(tmp.path(), {}));
  EXPECT_EQ(store.getInt("child"), 42);
  EXPECT_EQ(store.getFloat("childFloat"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getInt("parent"), 41);
}

constexpr int kKeys = 40;

std::string intKey(int k) { return "gun" + std::to_string(k) + "Amoo"; }
std::string floatKey(int k) { return "f" + std::to_string(k); }
int intFor(int frame, int k) { return frame * 1000 + k; }
float floatFor(int frame, int k) { return static_cast<float>(frame) + static_cast<float>(k) / 64; }

// Frame F writes every key from F. Even frames first delete everything (so a torn clear would
// lose keys); odd frames also write "odd".
[[noreturn]] void writeFramesUntilKilled(const std::string& dir, std::atomic<int>* committed) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  PrefsStore store(makeSqlitePrefsBackend(dir, {}));
  int frame = store.getInt("frame");
  while (std::chrono::steady_clock::now() < giveUp) {
    ++frame;
    if (frame % 2 == 0) store.deleteAll();
    for (int k = 0; k < kKeys; ++k) {
      store.setInt(intKey(k), intFor(frame, k));
      store.setFloat(floatKey(k), floatFor(frame, k));
    }
    if (frame % 2 == 1) store.setInt("odd", frame);
    store.setInt("frame", frame);
    store.commit();
    if (store.dirty()) _exit(3);
    committed->store(frame);
  }
  _exit(2);
}

TEST(PrefsProcess, KilledWriterLeavesAWholeFrame) {
  TempDir tmp;
  void* mem =
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* committed = new (mem) std::atomic<int>(0);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 15000);
  int frame = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    committed->store(frame);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writeFramesUntilKilled(tmp.path(), committed);
    // Most rounds let the writer get going first; every third one may kill it while it opens.
    if (round % 3 != 0) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (committed->load() == frame && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    const int reported = committed->load();

    const std::string file = tmp.file("prefs.sqlite3");
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      sqlite3_stmt* st = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
      EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
      sqlite3_finalize(st);
      sqlite3_close(db);
    }
    std::vector<std::string> log;
    PrefsStore store(makeSqlitePrefsBackend(tmp.path(), [&](std::string_view l) { log.emplace_back(l); }));
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
    const int saved = store.getInt("frame");
    // The last frame the writer saw committed, or the one it was committing when it died.
    EXPECT_TRUE(saved == reported || saved == reported + 1) << "saved " << saved << ", reported " << reported;
    EXPECT_GE(saved, frame);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store.getInt(intKey(k), -1), saved == 0 ? -1 : intFor(saved, k)) << k;
      ASSERT_EQ(store.getFloat(floatKey(k), -1), saved == 0 ? -1 : floatFor(saved, k)) << k;
    }
    EXPECT_EQ(store.getInt("odd", -1), saved % 2 == 1 ? saved : -1);
    frame = saved;
  }
  EXPECT_GT(frame, 12) << "the writer hardly ran; the rounds tested little";
  committed->~atomic();
  munmap(mem, sizeof(std::atomic<int>));
}

}  // namespace
}  // namespace ql

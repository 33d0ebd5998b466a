// Saved progress as the program meets it on a player's machine: a second copy of the game on the
// same folder, a store that cannot be used or can only be read, a final save that fails, and the
// program copied or installed away from the source tree. Each run states its exit status and the
// line it must print.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ProgramRun.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Bitmap.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

const std::string kQline = QL_BINARY_DIR "/qline";

bool has(const e2e::Exit& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

// A shell line, standard error folded in; QL_ASSETS_DIR is cleared so the program finds its own.
e2e::Exit shell(const std::string& line) {
  e2e::Exit r;
  const std::string cmd = "env -u QL_ASSETS_DIR sh -c '" + line + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

void storeCoins(const std::string& dir, int coins) {
  PrefsStore store(makeSqlitePrefsBackend(dir, {}));
  store.setInt("TotalCoins", coins);
  ASSERT_TRUE(store.commit());
}

TEST(SavedProgress, ASecondCopyOnTheSameFolderIsRefusedAndTheFirstPlaysOn) {
  const std::string dir = e2e::freshDir("e2e-saves", "two");
  // The first copy holds the folder until it is stopped; the second starts once the lock is there.
  const e2e::Exit r =
      shell(kQline + " --headless --scene MM --seconds 86400 --data-dir " + dir + " >" + dir +
            "/first.out 2>&1 & first=$!; "
            "n=0; while ! grep -q progress: " +
            dir +
            "/first.out && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; "
            "sleep 0.5; " +
            kQline + " --headless --scene MM --frames 1 --data-dir " + dir +
            "; echo second=$?; kill -TERM $first; wait $first; echo first=$?; cat " + dir + "/first.out");
  EXPECT_TRUE(has(r, "another Quarantine Line is already running on " + dir)) << r.out;
  EXPECT_TRUE(has(r, "second=1")) << r.out;
  EXPECT_TRUE(has(r, "first=0")) << r.out;
  // A run stopped by a signal says so, rather than passing for a run that reached its time.
  EXPECT_TRUE(has(r, "RESULT level=0 outcome=interrupted")) << r.out;
}

TEST(SavedProgress, AStoreThatCannotBeUsedIsLeftAloneAndSaysWhy) {
  struct Case {
    const char* name;
    void (*make)(const std::string& file);
    const char* says;
  } cases[] = {
      {"a link to an unmounted drive",
       [](const std::string& f) { fs::create_symlink("/no/such/drive/prefs.sqlite3", f); },
       "No such file or directory"},
      {"a named pipe", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
       "it is not a regular file"},
      {"a folder", [](const std::string& f) { fs::create_directory(f); }, "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e::freshDir("e2e-saves", "unusable");
    const std::string file = dir + "/prefs.sqlite3";
    c.make(file);
    const e2e::Exit r = shell(kQline + " --headless --level 0 --frames 30 --data-dir " + dir);
    EXPECT_TRUE(has(r, "cannot use " + file)) << r.out;
    EXPECT_TRUE(has(r, c.says)) << r.out;
    // The level changed progress that had nowhere to go: told, and not a success.
    EXPECT_TRUE(has(r, "progress of this session could not be saved")) << r.out;
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".bad-1"))) << "nothing was renamed aside";
    EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
  }
}

// In a window the same news is a line across the top of the screen (amber on a dark strip).
TEST(SavedProgress, AWindowShowsWhyProgressWillNotBeSaved) {
  auto topStrip = [](const std::string& dir) {
    const std::string shot = dir + "/shot.png";
    const e2e::Exit r = shell("SDL_VIDEODRIVER=offscreen " + kQline + " --scene MM --screenshot " + shot +
                              " --data-dir " + dir);
    std::string error;
    std::optional<Bitmap> img = Bitmap::load(shot, error);
    EXPECT_TRUE(img) << error << r.out;
    if (!img) return 0.0f;
    const Bitmap::Mean m = img->mean(0, 0, img->width(), img->height() / 20);
    return m.r - m.b;
  };
  const std::string good = e2e::freshDir("e2e-saves", "window-good");
  const std::string bad = e2e::freshDir("e2e-saves", "window-bad");
  fs::create_directory(bad + "/prefs.sqlite3");
  EXPECT_GT(topStrip(bad), topStrip(good) + 3.0f);
}

TEST(SavedProgress, ALockedStoreFailsTheFinalSaveWithTheBackendsReason) {
  const std::string dir = e2e::freshDir("e2e-saves", "locked");
  storeCoins(dir, 1025);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const e2e::Exit r = shell(kQline + " --headless --level 0 --frames 30 --data-dir " + dir);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(has(r, "RESULT level=0")) << r.out;
  EXPECT_TRUE(has(r, "progress of this session could not be saved: database is locked")) << r.out;
  EXPECT_EQ(r.code, 1) << r.out;
}

TEST(SavedProgress, AReadOnlyFolderIsPlayedAndSaysChangesWillNotBeSaved) {
  const std::string dir = e2e::freshDir("e2e-saves", "readonly");
  storeCoins(dir, 1025);
  // A read-only mount of the folder, in a mount namespace of the run's own.
  const e2e::Exit probe = shell("unshare -m true");
  if (probe.code != 0) GTEST_SKIP() << "no mount namespaces here: " << probe.out;
  const e2e::Exit r =
      shell("unshare -m sh -c \"mount --bind " + dir + " " + dir + " && mount -o remount,bind,ro " + dir +
            " " + dir + " && " + kQline + " --headless --level 0 --frames 30 --data-dir " + dir + "\"");
  EXPECT_TRUE(has(r, "can only be read")) << r.out;
  EXPECT_TRUE(has(r, "changes will not be saved")) << r.out;
  EXPECT_TRUE(has(r, "progress of this session could not be saved: the store can only be read")) << r.out;
  EXPECT_EQ(r.code, 1) << r.out;
  PrefsStore after(makeSqlitePrefsBackend(dir, {}));
  EXPECT_EQ(after.getInt("TotalCoins"), 1025);
}

TEST(SavedProgress, WithoutHomeTheRunSaysWhereProgressGoes) {
  const std::string dir = e2e::freshDir("e2e-saves", "nohome");
  const e2e::Exit r =
      shell("cd " + dir + " && env -u HOME -u XDG_DATA_HOME " + kQline + " --headless --scene MM --frames 1");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r, "saving progress in " + dir + "/quarantine-line-data")) << r.out;
}

TEST(SavedProgress, TheSoundCacheIsTheUsersNotEachDataFolders) {
  const std::string root = e2e::freshDir("e2e-saves", "caches");
  const std::string cache = root + "/xdg-cache", first = root + "/first", second = root + "/second";
  for (const std::string& data : {first, second}) {
    const e2e::Exit r = shell("XDG_CACHE_HOME=" + cache + " " + kQline +
                              " --headless --scene MM --frames 1 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists(data + "/clips")) << data;
  }
  // A folder per synthesizer version, so two builds side by side keep a cache each.
  EXPECT_TRUE(fs::exists(cache + "/quarantine-line/sounds/v" + std::to_string(ClipLibrary::kSynthVersion) +
                         "/music_menu.wav"));
}

TEST(SavedProgress, TheProgramFindsTheAssetsBesideItself) {
  const std::string root = e2e::freshDir("e2e-saves", "install");
  const std::string data = e2e::freshDir("e2e-saves", "install-data");
  // An install: <prefix>/bin/qline and <prefix>/share/quarantine-line; a hard link stands for a
  // copy of the program (it is the program's own name that counts).
  fs::create_directories(root + "/prefix/bin");
  fs::create_directories(root + "/prefix/share");
  fs::create_directories(root + "/lonely");
  std::error_code ec;
  fs::create_hard_link(kQline, root + "/prefix/bin/qline", ec);
  if (ec) GTEST_SKIP() << "cannot link the program: " << ec.message();
  fs::create_hard_link(kQline, root + "/lonely/qline", ec);
  fs::create_directory_symlink(fs::path(QL_SOURCE_DIR) / "assets", root + "/prefix/share/quarantine-line");

  const e2e::Exit installed =
      shell(root + "/prefix/bin/qline --headless --scene MM --frames 2 --data-dir " + data);
  EXPECT_EQ(installed.code, 0) << installed.out;
  EXPECT_TRUE(has(installed, "RESULT level=0 outcome=timeout")) << installed.out;

  const e2e::Exit lonely = shell(root + "/lonely/qline --headless --scene MM --frames 2 --data-dir " + data);
  EXPECT_EQ(lonely.code, 1) << lonely.out;
  EXPECT_TRUE(has(lonely, "cannot find the game's assets")) << lonely.out;
  EXPECT_TRUE(has(lonely, "QL_ASSETS_DIR")) << lonely.out;

  const e2e::Exit overridden = shell("QL_ASSETS_DIR=" + std::string(QL_SOURCE_DIR) + "/assets " + root +
                                     "/lonely/qline --headless --scene MM --frames 2 --data-dir " + data);
  EXPECT_EQ(overridden.code, 0) << overridden.out;
}

}  // namespace
}  // namespace ql

// The gun and level tables as a level meets them: a stored gun outside the arsenal still gives a
// level that can be won, and a table that cannot be read ends the run with one line and status 1,
// as a damaged scene does, rather than play a level that can never be won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "game/progress/PrefKeys.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

bool has(const e2e::Exit& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

TEST(ContentTables, AStoredGunOutsideTheArsenalStillWinsTheLevel) {
  const std::string dir = e2e::freshDir("e2e-content", "gun");
  {
    PrefsStore store(makeSqlitePrefsBackend(dir, {}));
    store.setInt(keys::currActiveGun, 999);
    store.setInt(keys::OpenLevels, 5);
    ASSERT_TRUE(store.commit());
  }
  const e2e::Exit r = e2e::qline("--headless --level 5 --bot --seed 3 --data-dir " + dir, true);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r, "RESULT level=5 outcome=complete")) << r.out;
  EXPECT_TRUE(has(r, "stored currActiveGun 999 is no arsenal entry; using entry 0")) << r.out;
}

TEST(ContentTables, ATableThatCannotBeReadEndsTheRunInOneLine) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"guns.json cut short",
       [](const fs::path& config) {
         std::ifstream in(config / "guns.json");
         const std::string text((std::istreambuf_iterator<char>(in)), {});
         std::ofstream(config / "guns.json", std::ios::trunc) << text.substr(0, text.size() / 2);
       }},
      {"guns.json missing", [](const fs::path& config) { fs::remove(config / "guns.json"); }},
      {"levels.json missing", [](const fs::path& config) { fs::remove(config / "levels.json"); }},
      {"levels.json not JSON",
       [](const fs::path& config) { std::ofstream(config / "levels.json") << "\x01zz"; }},
  };
  const std::string data = e2e::freshDir("e2e-content", "data");
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    const std::string assets = e2e::freshDir("e2e-content", "assets");
    fs::copy(fs::path(QL_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    damage(fs::path(assets) / "config");
    const std::string cmd = "QL_ASSETS_DIR=" + assets + " " + std::string(QL_BINARY_DIR) +
                            "/qline --headless " + "--level 5 --frames 30 --data-dir " + data + " 2>&1";
    e2e::Exit run;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
    const int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(run.code, 1) << run.out;
    const std::string file = std::string(name).substr(0, std::string(name).find(' '));
    EXPECT_TRUE(has(run, "qline: ")) << run.out;
    EXPECT_TRUE(has(run, file)) << run.out;
    EXPECT_FALSE(has(run, "RESULT")) << "nothing was played: " << run.out;
  }
}

// A font cut short is refused in one line and the window draws without text; a headless run
// reads no font at all, so it plays the same without one.
TEST(ContentTables, AFontCutShortOrMissingIsNoCrash) {
  const std::string assets = e2e::freshDir("e2e-content", "font-assets");
  const std::string data = e2e::freshDir("e2e-content", "font-data");
  fs::copy(fs::path(QL_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path font = fs::path(assets) / "fonts" / "DejaVuSans.ttf";
  fs::resize_file(font, 5000);
  auto run = [&](const std::string& args) {
    e2e::Exit r;
    const std::string cmd = "QL_ASSETS_DIR=" + assets + " " + std::string(QL_BINARY_DIR) + "/qline " + args +
                            " --data-dir " + data + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  };
  const e2e::Exit shot = run("--scene MM --screenshot " + data + "/shot.png");
  EXPECT_EQ(shot.code, 0) << shot.out;
  EXPECT_TRUE(has(shot, "DejaVuSans.ttf cannot be used")) << shot.out;
  EXPECT_TRUE(fs::exists(data + "/shot.png"));
  fs::remove(font);
  const e2e::Exit quiet = run("--headless --level 5 --frames 60");
  EXPECT_EQ(quiet.code, 0) << quiet.out;
  EXPECT_FALSE(has(quiet, "font")) << quiet.out;
}

}  // namespace
}  // namespace ql

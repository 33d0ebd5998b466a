/*
 * Checks how the data and cache folders are chosen from environment variables. Each case holds its
 * variables in a small map and hands resolveUserFolders a lookup function, so the process's own
 * environment need not be changed. The result carries both folders and a note, which stays empty
 * unless the working folder had to be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/UserFolders.h"

namespace ql {
namespace {

struct FolderCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string data, cache;  // empty data: the working folder's fallback
};

TEST(UserFolders, FollowTheBaseDirectoriesAndSayWhenThereIsNoHome) {
  // Depends on where the test is run, so it is worked out here rather than written into the table.
  const std::string here = (std::filesystem::current_path() / "quarantine-line-data").string();
  const FolderCase cases[] = {
      {"home only",
       {{"HOME", "/home/ann"}},
       "/home/ann/.local/share/quarantine-line",
       "/home/ann/.cache/quarantine-line"},
      {"xdg both",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}},
       "/d/quarantine-line",
       "/c/quarantine-line"},
      {"relative or empty xdg ignored",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "d"}, {"XDG_CACHE_HOME", ""}},
       "/home/ann/.local/share/quarantine-line",
       "/home/ann/.cache/quarantine-line"},
      {"only the data folder given",
       {{"XDG_DATA_HOME", "/d"}},
       "/d/quarantine-line",
       "/d/quarantine-line/cache"},
      {"relative HOME", {{"HOME", "ann"}}, "", ""},
      {"no home at all", {}, "", ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto env = [&](const char* n) -> const char* {
      auto it = c.env.find(n);
      // Null stands for an unset variable, as with getenv, and stays distinct from one set to an
      // empty string. The returned pointer remains valid because c outlives the call.
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const UserFolders f = resolveUserFolders(env);
    if (c.data.empty()) {
      EXPECT_EQ(f.data, here);
      EXPECT_EQ(f.cache, here + "/cache");
      EXPECT_NE(f.fallbackNote.find(here), std::string::npos) << f.fallbackNote;
    } else {
      EXPECT_EQ(f.data, c.data);
      EXPECT_EQ(f.cache, c.cache);
      EXPECT_EQ(f.fallbackNote, "");
    }
  }
}

}  // namespace
}  // namespace ql

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/UserFolders.h"

namespace ql {
namespace {

struct FolderCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string accountHome;
  std::string data, cache;
  bool note;
};

TEST(UserFolders, FollowTheBaseDirectoriesAndSayWhenThereIsNoHome) {
  const FolderCase cases[] = {
      {"home only",
       {{"HOME", "/home/ann"}},
       "/home/x",
       "/home/ann/.local/share/quarantine-line",
       "/home/ann/.cache/quarantine-line",
       false},
      {"xdg both",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}},
       "",
       "/d/quarantine-line",
       "/c/quarantine-line",
       false},
      {"relative xdg ignored",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "d"}, {"XDG_CACHE_HOME", ""}},
       "",
       "/home/ann/.local/share/quarantine-line",
       "/home/ann/.cache/quarantine-line",
       false},
      {"no HOME: the account's home",
       {},
       "/home/acct",
       "/home/acct/.local/share/quarantine-line",
       "/home/acct/.cache/quarantine-line",
       false},
      {"relative HOME: the account's home",
       {{"HOME", "ann"}},
       "/home/acct",
       "/home/acct/.local/share/quarantine-line",
       "/home/acct/.cache/quarantine-line",
       false},
      {"no home at all", {}, "", "quarantine-line-data", "quarantine-line-data/cache", true},
      {"only the data folder given",
       {{"XDG_DATA_HOME", "/d"}},
       "",
       "/d/quarantine-line",
       "/d/quarantine-line/cache",
       false},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto env = [&](const char* n) -> const char* {
      auto it = c.env.find(n);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const UserFolders f = resolveUserFolders(env, c.accountHome);
    EXPECT_EQ(f.data, c.data);
    EXPECT_EQ(f.cache, c.cache);
    EXPECT_EQ(!f.fallbackNote.empty(), c.note) << f.fallbackNote;
    if (c.note) {
      EXPECT_NE(f.fallbackNote.find("quarantine-line-data"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ql

/*
 * Feeds good and bad web addresses to Application, and good and bad content names to the asset
 * path functions. A recorder takes the place of the real URL opener, so no browser starts and the
 * test can compare exactly what was handed on.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/WebAddress.h"

namespace ql {

TEST(Application, OpensOnlyPlainWebAddressesAndHandsThemOnAsOneArgument) {
  Application app;
  std::vector<std::string> handed;
  app.setURLOpener([&](const std::string& u) { handed.push_back(u); });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/game?id=1", true},
      {"HTTP://example.org", true},
      {"file:///etc/passwd", false},
      {"https://example.org/a b", false},
      {"https://example.org/\";rm -rf ~", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"", false},
  };
  for (auto c : cases) EXPECT_EQ(app.openURL(c.url), c.opens) << c.url;
  // Accepted addresses arrive unchanged and in order: the scheme is matched without regard to
  // case, but HTTP keeps its capitals.
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/game?id=1", "HTTP://example.org"}));
  // Six of the eight cases are refused, the empty address among them.
  EXPECT_EQ(app.refusedURLs().size(), 6u);
}

}  // namespace ql

#include "platform/core/AssetPath.h"

namespace ql {

TEST(AssetPath, ContentNamesStayInsideTheAssetsFolder) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"config/guns.json", true},
      {"arsenal/icons/minigun", true},
      {"Zombie", true},
      {"../secrets", false},
      {"config/../../etc/passwd", false},
      {"/etc/passwd", false},
      {"a//b", false},
      {"a\\b", false},
      {"", false},
      {"./x", false},
      {"x\n", false},
  };
  for (auto c : cases) EXPECT_EQ(isSafeAssetPath(c.path), c.safe) << c.path;
  // A refused name gives an empty string instead of a path, so a caller has to check for that.
  EXPECT_EQ(assetFile("/a", "../b"), "");
  EXPECT_EQ(assetFile("/a", "config/b.json"), "/a/config/b.json");
}

}  // namespace ql

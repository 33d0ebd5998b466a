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
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/game?id=1", "HTTP://example.org"}));
  EXPECT_EQ(app.refusedURLs().size(), 6u);
}

}  // namespace ql

#pragma once
// Application services the game asks for: target frame rate, screen sleep time-out, opening an
// external address, quitting. The app layer plugs in the real address opener.
#include <functional>
#include <string>
#include <vector>

namespace ql {

class Application {
 public:
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystem = -2;

  int targetFrameRate = -1;
  int sleepTimeout = kSleepSystem;

  // Opens a plain http/https address (see WebAddress.h); anything else is refused (false).
  bool openURL(const std::string& url);
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  const std::vector<std::string>& openedURLs() const { return opened_; }
  const std::vector<std::string>& refusedURLs() const { return refused_; }
  void setURLOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  bool quitRequested_ = false;
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
  std::function<void(const std::string&)> opener_;
};

}  // namespace ql

#include "platform/core/Application.h"

#include "platform/core/WebAddress.h"

namespace ql {

bool Application::openURL(const std::string& url) {
  // The one safe path out: whatever a caller checked, nothing but a plain web address reaches the
  // system's opener, and the opener takes it as one argument, never through a shell.
  if (!isSafeWebAddress(url)) {
    refused_.push_back(url);
    return false;
  }
  opened_.push_back(url);
  if (opener_) opener_(url);
  return true;
}

}  // namespace ql

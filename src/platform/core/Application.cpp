#include "platform/core/Application.h"

namespace ql {

void Application::openURL(const std::string& url) {
  opened_.push_back(url);
  if (opener_) opener_(url);
}

}  // namespace ql

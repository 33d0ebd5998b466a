#pragma once
// The loading screen's animation: while the animator on this object has `parameter` set, the
// slider on this object fills from where it stands to its maximum in `duration` seconds of
// unscaled time (a level left at time scale 0 must not stall the loading bar).
#include <string>

#include "platform/core/Component.h"

namespace ql {

class LoadingBarAnimation : public Component {
 public:
  std::string parameter = "IsLoading";
  float duration = 2.5f;  // seconds for a full bar [Limit: >= 0; 0 fills at once]

  void Update() override;
};

}  // namespace ql

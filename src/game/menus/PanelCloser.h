#pragma once
// A close button for a notice panel (the video reward's congratulation): hides `panel`, or this
// object when no panel is set.
#include "platform/core/Component.h"

namespace ql {

class PanelCloser : public Component {
 public:
  Ref<GameObject> panel;

  void close_fn();
};

}  // namespace ql

#pragma once
// Relay on the spin reel: the end of the reel's spin calls it, and it passes the news up the tree
// as "SpinCopmleted", where the spinner picks it up.
#include "platform/core/Component.h"

namespace ql {

class SendMessage : public Component {
 public:
  void sendMessageUpwords();
};

}  // namespace ql

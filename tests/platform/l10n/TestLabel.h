#pragma once
// A stand-in text widget: the localisation layer knows widgets only by their reflected fields.
#include <string>

#include "platform/core/Component.h"

namespace ql::test {

class TestLabel : public Component {
 public:
  std::string text;
  int fontSize = 36;
};

// Has a "text" field of the wrong kind.
class NumberLabel : public Component {
 public:
  int text = 0;
};

}  // namespace ql::test

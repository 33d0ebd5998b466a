#pragma once
// A text widget: what it says, how big, its colour and alignment. The renderer draws it; a
// localised text widget sets `text` from the chosen language.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Component {
 public:
  std::string text;
  int fontSize = 36;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::Center;
};

}  // namespace ql

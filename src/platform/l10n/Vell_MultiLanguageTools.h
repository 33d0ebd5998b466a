#pragma once
// Applies a language entry to a text widget.
//
// The widgets build on this folder, so it cannot name their C++ types; it reaches a text widget
// through the engine's reflection instead: any component registered with a string field "text"
// (and, for the size, an int field "fontSize") takes an entry.
#include "platform/l10n/Vell_Language.h"

namespace ql {

class Component;

class Vell_MultiLanguageTools {
 public:
  // Sets the widget's text to the entry's text and, when the entry's size is above 0, its font
  // size. Nothing happens without a widget or an entry; false also when the widget has no
  // reflected "text" field.
  static bool SetLanguage(Component* widget, const Vell_Language* entry);
  // Whether `c` is something SetLanguage can write to.
  static bool isTextWidget(const Component& c);
  // The widget's font size; 0 when it has none.
  static int fontSizeOf(Component& widget);
};

}  // namespace ql

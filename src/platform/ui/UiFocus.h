#pragma once
// The keyboard's and the controller's way through the widgets: one focused button that moves
// up, down, left or right to the nearest button in that direction, a press that clicks it, and
// a back that clicks the screen's back button.
//
// Only buttons a finger could press take the focus: interactable, on screen, and the widget a tap
// at their middle would reach (so a dialog over a screen keeps the focus inside the dialog). The
// focus shows only once a key or the controller moved it; the mouse or a finger hides it again.
#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace ql {

class Button;

enum class FocusMove { Up, Down, Left, Right };

class UiFocus {
 public:
  // Moves the focus; without one shown, shows it on the screen's first button instead (the
  // button marked defaultFocus, else the first in reading order). False when no button can
  // take the focus.
  bool move(FocusMove direction, const UiLayout& layout);
  // Clicks the focused button; without one shown, shows it as move does. False when nothing
  // was pressed or shown.
  bool press(const UiLayout& layout);
  // Clicks the back button among those that can take the focus; false when the screen has none.
  static bool back(const UiLayout& layout);
  // The pointer took over: the focus is no longer drawn (and the next key starts afresh).
  void hide();

  // The focused button, while it is shown and can still take the focus.
  Button* focused(const UiLayout& layout) const;
  // Whether `n` is a button that can take the focus.
  static bool canFocus(const UiNode& n, const UiLayout& layout);

 private:
  bool showFirst(const UiLayout& layout);
  void focus(Button& b, const UiNode& at);
  Ref<Button> button_;
  Rect at_;  // window pixels: where the focused button was when it took the focus
};

}  // namespace ql

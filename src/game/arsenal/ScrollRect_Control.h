#pragma once
// The arsenal's endless gun carousel. While the player drags, the row moves freely; otherwise it
// glides until the button nearest the centre sits there. A button that drifts more than 450 units
// to one side of the centre is moved to the other end of the row, so the row never runs out.
// Sits on the same object as the arsenal controller `Guns`, which starts it.
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class Button;
class Guns;
class RectTransform;

class ScrollRect_Control : public Component {
 public:
  static constexpr int kButtons = 14;          // one per base gun
  static constexpr float kWrapDistance = 450;  // canvas units from the centre
  static constexpr float kStartStep = 300;     // panel offset per start button

  Ref<Guns> _gunsInScrollRect;
  Ref<RectTransform> _panel;  // the content panel that moves horizontally
  std::vector<Ref<Button>> _buttons;
  Ref<RectTransform> _center;  // reference point at the centre of the view
  int _startButton = 0;
  std::vector<float> _distance;
  std::vector<float> _disReposition;  // centre minus button, signed
  bool _dragging = false;
  int _btnDistance = 0;
  int _minBtnNum = 0;

  void Update() override;

  void InitScrollRect();
  void StartDrag();
  void EndDrag();
  void ButtonClicked(int number);
  void LerpToBtn(float pos);

  // Horizontal position of a widget's pivot on the 1920x1080 canvas, through its parents' layout.
  static float canvasX(const GameObject& widget);
};

}  // namespace ql

#pragma once
// A picture or a flat colour rectangle. `sprite` names a picture of the assets (empty: colour only);
// `fillAmount` 0..1 crops it horizontally (bars and loading fills).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class Image : public Component {
 public:
  std::string sprite;
  Color color{1, 1, 1, 1};
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = true;

  // Sizes the widget's rectangle to the picture's own size (the renderer knows picture sizes).
  void SetNativeSize() { nativeSizeRequested = true; }
  bool nativeSizeRequested = false;
};

}  // namespace ql

#pragma once
// The widgets of one arsenal list entry; the entry's `Gun` writes them.
#include "platform/core/Component.h"

namespace ql {

class Image;
class Text;

class GunUIRefrences : public Component {
 public:
  Ref<Image> imgGunActiveImage;  // selection highlight
  Ref<Image> imgGunIcon;         // small icon
  Ref<Image> imgGunNameActive;   // highlight behind the name
  Ref<Text> txtGunEquiped;       // the equipped mark
  Ref<Text> txtGunName;
};

}  // namespace ql

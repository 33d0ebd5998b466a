/*
 * Lists the Image fields that reflection can reach by name; nativeSizeRequested is not among them.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

QL_REFLECT(Image) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("fillAmount", &Image::fillAmount);
  t.field("preserveAspect", &Image::preserveAspect);
  t.field("raycastTarget", &Image::raycastTarget);
}

}  // namespace ql

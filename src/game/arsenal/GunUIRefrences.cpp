/*
 * Registers the five widget references of a list entry under their member names, so that the type
 * registry can reach them by name.
 */
#include "game/arsenal/GunUIRefrences.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql {

QL_REFLECT(GunUIRefrences) {
  t.field("imgGunActiveImage", &GunUIRefrences::imgGunActiveImage);
  t.field("imgGunIcon", &GunUIRefrences::imgGunIcon);
  t.field("imgGunNameActive", &GunUIRefrences::imgGunNameActive);
  t.field("txtGunEquiped", &GunUIRefrences::txtGunEquiped);
  t.field("txtGunName", &GunUIRefrences::txtGunName);
}

}  // namespace ql

/*
 * Registers each public field of the scene look with the type registry under a string name,
 * separate from the C++ member, so renaming a member leaves the registered name as it was until
 * its string is changed too.
 */
#include "platform/render/SceneLook.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

QL_REFLECT(SceneLook) {
  t.field("ambient", &SceneLook::ambient);
  t.field("fog", &SceneLook::fog);
  t.field("fogColor", &SceneLook::fogColor);
  t.field("fogStart", &SceneLook::fogStart);
  t.field("fogEnd", &SceneLook::fogEnd);
  t.field("skyTop", &SceneLook::skyTop);
  t.field("skyHorizon", &SceneLook::skyHorizon);
  t.field("sunDirection", &SceneLook::sunDirection);
  t.field("sunColor", &SceneLook::sunColor);
  t.field("sunIntensity", &SceneLook::sunIntensity);
  t.field("occlusion", &SceneLook::occlusion);
  t.field("occlusionOrigin", &SceneLook::occlusionOrigin);
  t.field("occlusionCell", &SceneLook::occlusionCell);
}

}  // namespace ql

/*
 * Places a renderer's mesh in the world and names its fields to the reflection system.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Mat4 MeshRenderer::worldMatrix() const {
  // Read from the right: size, then center, then the object's transform. With size 2 and center 1,
  // a box's top at 0.5 goes to 2 in object space.
  return transform().localToWorld() * Mat4::trs(center, Quat::identity(), size);
}

QL_REFLECT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("color", &MeshRenderer::color);
  t.field("texture", &MeshRenderer::texture);
  t.field("normalMap", &MeshRenderer::normalMap);
  t.field("mapping", &MeshRenderer::mapping);
  t.field("uvScale", &MeshRenderer::uvScale);
  t.field("unlit", &MeshRenderer::unlit);
  t.field("emissive", &MeshRenderer::emissive);
  t.field("center", &MeshRenderer::center);
  t.field("size", &MeshRenderer::size);
  t.field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace ql

/*
 * Switches the linked model object on or off and records the requested state even when no model is
 * linked.
 */
#include "platform/kit/PlayerModel.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

void PlayerModel::Show(bool on) {
  visible = on;
  if (GameObject* m = model.get()) m->setActive(on);
}

QL_REFLECT(PlayerModel) {
  t.field("model", &PlayerModel::model);
  t.field("visible", &PlayerModel::visible);
  t.method("Show", &PlayerModel::Show);
}

}  // namespace ql

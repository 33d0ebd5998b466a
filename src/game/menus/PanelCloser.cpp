/*
 * Deactivates the panel it is given, or its own object when that reference yields nothing.
 */
#include "game/menus/PanelCloser.h"

#include "platform/core/TypeRegistry.h"

namespace ql {

void PanelCloser::close_fn() {
  GameObject* p = panel.get();
  (p ? *p : gameObject()).setActive(false);
}

QL_REFLECT(PanelCloser) {
  t.field("panel", &PanelCloser::panel);
  t.method("close_fn", &PanelCloser::close_fn);
}

}  // namespace ql

/*
 * Shows the panel while the stored FirstTime count is 0 and hides it once closing has raised that
 * count.
 */
#include "game/menus/LanguageSwitcher.h"

#include "game/progress/PrefKeys.h"
#include "game/progress/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

void LanguageSwitcher::Start() {
  if (prefs().getInt(keys::FirstTime) == 0) gameObject().setActive(true);
}

void LanguageSwitcher::Update() {
  if (prefs().getInt(keys::FirstTime) >= 1) gameObject().setActive(false);
}

// Only the count changes here; Update does the hiding when it next reads 1 or more.
void LanguageSwitcher::touch_cancel_fn() {
  prefs().setInt(keys::FirstTime, saturatingAdd(prefs().getInt(keys::FirstTime), 1));
}

QL_REFLECT(LanguageSwitcher) { t.method("touch_cancel_fn", &LanguageSwitcher::touch_cancel_fn); }

}  // namespace ql

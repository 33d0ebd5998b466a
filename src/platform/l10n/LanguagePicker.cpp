/*
 * Passes a pressed language code to the LanguageService and shows the mark that matches the
 * language then in use.
 */
#include "platform/l10n/LanguagePicker.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LanguageService.h"

namespace ql {

void LanguagePicker::OnEnable() { showMarks(); }

void LanguagePicker::pick_fn(std::string code) {
  LanguageService::of(engine()).setLanguage(code);
  // Refreshed even after a refused code, because the marks follow the service's language and not
  // the button pressed.
  showMarks();
}

void LanguagePicker::showMarks() {
  const std::string_view current = languageCode(LanguageService::of(engine()).language());
  for (size_t i = 0; i < marks.size(); ++i) {
    GameObject* mark = marks[i].get();
    if (!mark) continue;
    // A mark with no language at its index stays hidden.
    mark->setActive(i < languages.size() && languages[i] == current);
  }
}

QL_REFLECT(LanguagePicker) {
  t.field("languages", &LanguagePicker::languages);
  t.field("marks", &LanguagePicker::marks);
  t.method("pick_fn", &LanguagePicker::pick_fn);
}

}  // namespace ql

#include "platform/l10n/LocalizedText.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LanguageService.h"
#include "platform/l10n/Vell_MultiLanguageTools.h"

namespace ql {

void LocalizedText::OnEnable() { apply(); }

void LocalizedText::LateUpdate() {
  if (!applied_ || LanguageService::of(engine()).revision() != appliedRevision_) apply();
}

bool LocalizedText::apply() {
  Component* widget = nullptr;
  for (const auto& c : gameObject().components())
    if (c.get() != this && Vell_MultiLanguageTools::isTextWidget(*c)) {
      widget = c.get();
      break;
    }
  LanguageService& lang = LanguageService::of(engine());
  appliedRevision_ = lang.revision();
  applied_ = true;
  if (!widget) {
    if (!reportedNoWidget_) logLine("LocalizedText on " + gameObject().path() + ": no text widget to fill");
    reportedNoWidget_ = true;
    return false;
  }
  // Remembered before any language changes it, so a language that keeps the widget's size
  // puts back the scene's size after one that set its own.
  if (sceneFontSize_ <= 0) sceneFontSize_ = Vell_MultiLanguageTools::fontSizeOf(*widget);
  Vell_Language e = lang.entry(key);
  if (e.fontSize <= 0) e.fontSize = sceneFontSize_;
  return Vell_MultiLanguageTools::SetLanguage(widget, &e);
}

QL_REFLECT(LocalizedText) { t.field("key", &LocalizedText::key); }

}  // namespace ql

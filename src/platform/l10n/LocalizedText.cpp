/*
 * Keeps a text widget showing its key's text in the chosen language. Enabling the component, a
 * changed language revision and show() each lead to apply(), which finds the widget, looks up the
 * entry, fills in the arguments and writes the result through Vell_MultiLanguageTools. The
 * revision of the last apply() is stored and compared in LateUpdate, so a language switch is
 * picked up by polling.
 */
#include "platform/l10n/LocalizedText.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LanguageService.h"
#include "platform/l10n/Vell_MultiLanguageTools.h"

namespace ql {

void LocalizedText::OnEnable() { apply(); }

void LocalizedText::LateUpdate() {
  // applied_ forces the first pass even when the service's revision equals the initial 0. A direct
  // change to key or args is not noticed here; its author has to call apply().
  if (!applied_ || LanguageService::of(engine()).revision() != appliedRevision_) apply();
}

std::string LocalizedText::fill(const std::string& text, const std::vector<std::string>& args) {
  if (args.empty()) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    // One or two characters fit between the braces: for "{12}" close - i is 3. "{}" and "{123}"
    // are copied as written, and n stays at 99 or below.
    if (close != std::string::npos && close > i + 1 && close - i <= 3) {
      size_t n = 0;
      bool digits = true;
      for (size_t j = i + 1; j < close; ++j) {
        digits = digits && text[j] >= '0' && text[j] <= '9';
        if (digits) n = n * 10 + static_cast<size_t>(text[j] - '0');
      }
      if (digits && n < args.size()) {
        // The argument goes straight to the output and i jumps to the closing brace, so braces
        // inside an argument are not expanded again.
        out += args[n];
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool LocalizedText::apply() {
  Component* widget = nullptr;
  for (const auto& c : gameObject().components())
    if (c.get() != this && Vell_MultiLanguageTools::isTextWidget(*c)) {
      widget = c.get();
      break;
    }
  LanguageService& lang = LanguageService::of(engine());
  // Recorded before the widget check, so an object without a widget is tried again at the next
  // revision change, not every frame.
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
  Vell_Language e(lang.language(), {}, 0);
  // Without a fallback even an unknown key goes to entry(), and whatever that returns is shown. An
  // empty key skips both branches and leaves the text empty.
  if (!key.empty() && (fallback.empty() || lang.has(key)))
    e = lang.entry(key);
  else if (!key.empty())
    e.languageText = fallback;
  e.languageText = fill(e.languageText, args);
  // With a scene size of 40, a language that asks for 72 gets 72, and a later one with 0 brings
  // back 40.
  if (e.fontSize <= 0) e.fontSize = sceneFontSize_;
  return Vell_MultiLanguageTools::SetLanguage(widget, &e);
}

void LocalizedText::show(Component& textWidget, std::string key, std::vector<std::string> args,
                         std::string fallback) {
  GameObject& o = textWidget.gameObject();
  LocalizedText* l = o.getComponent<LocalizedText>();
  if (!l) l = o.addComponent<LocalizedText>();
  if (!l) return;
  l->key = std::move(key);
  l->args = std::move(args);
  l->fallback = std::move(fallback);
  // Applied at once because the revision check in LateUpdate would not see a new key.
  l->apply();
}

QL_REFLECT(LocalizedText) {
  t.field("key", &LocalizedText::key);
  t.field("args", &LocalizedText::args);
}

}  // namespace ql

#pragma once
// One text in one language, with the font size that language wants (0 or less: keep the
// widget's own size).
#include <string>
#include <utility>

#include "platform/l10n/SystemLanguage.h"

namespace ql {

struct Vell_Language {
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string languageText;
  int fontSize = 60;

  Vell_Language() = default;
  Vell_Language(SystemLanguage language, std::string text, int size)
      : systemLanguage(language), languageText(std::move(text)), fontSize(size) {}
};

}  // namespace ql

/*
 * Maps each language to its file code and native name through one table, and turns codes and
 * stored numbers back into languages.
 */
#include "platform/l10n/SystemLanguage.h"

#include <array>

namespace ql {

namespace {

struct LanguageRow {
  std::string_view code;
  std::string_view nativeName;
};

// Rows are indexed by the enum's number, so their order must match SystemLanguage: Russian is 3
// and "ru" sits at index 3.
constexpr std::array<LanguageRow, kSystemLanguageCount> kRows{{
    {"en", "English"},
    {"es", "Español"},
    {"fr", "Français"},
    {"ru", "Русский"},
    {"de", "Deutsch"},
    {"pt", "Português"},
}};

// A number outside the table, as from a bad cast, reads as the first row, English.
const LanguageRow& row(SystemLanguage language) {
  int i = static_cast<int>(language);
  return (i >= 0 && i < kSystemLanguageCount) ? kRows[static_cast<size_t>(i)] : kRows[0];
}

}  // namespace

std::string_view languageCode(SystemLanguage language) { return row(language).code; }
std::string_view languageNativeName(SystemLanguage language) { return row(language).nativeName; }

std::optional<SystemLanguage> languageFromCode(std::string_view code) {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].code == code) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

std::optional<SystemLanguage> languageFromNumber(int number) {
  // Unlike row(), this refuses a bad number, so the caller can tell 6 or -1 from English.
  if (number < 0 || number >= kSystemLanguageCount) return std::nullopt;
  return static_cast<SystemLanguage>(number);
}

}  // namespace ql

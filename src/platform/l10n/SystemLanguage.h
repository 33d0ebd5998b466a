#pragma once
// The languages a player can pick. The numbers are stored (the chosen language survives a
// restart), so new languages go at the end.
#include <optional>
#include <string_view>

namespace ql {

enum class SystemLanguage { English = 0, Spanish = 1, French = 2, Russian = 3, German = 4, Portuguese = 5 };

inline constexpr int kSystemLanguageCount = 6;

// "en", "es", "fr", "ru", "de", "pt": the name of the language's file in assets/lang/.
std::string_view languageCode(SystemLanguage language);
// The language's own name for itself ("Español"), as a picker shows it.
std::string_view languageNativeName(SystemLanguage language);
std::optional<SystemLanguage> languageFromCode(std::string_view code);
std::optional<SystemLanguage> languageFromNumber(int number);

}  // namespace ql

#pragma once
// The chosen language and its texts, one per engine (a platform service, so it outlives scene
// loads). English is always loaded as well: it stands in for a language whose file is missing or
// bad, and for a single text a translation lacks.
//
// The choice is kept in the preference store under the service's own key, so it survives a
// restart; the game itself never reads or writes that key.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/l10n/LanguageTable.h"

namespace ql {

class Engine;
class Log;
class PrefsStore;

class LanguageService {
 public:
  static constexpr std::string_view kPrefKey = "l10n.language";  // int: a SystemLanguage number

  // `langDir` holds <code>.json; `log` and `prefs` may be null (then nothing is said or kept).
  LanguageService(std::string langDir, Log* log, PrefsStore* prefs);

  // The engine's service, made on first use over <assets>/lang and the engine's log and store.
  static LanguageService& of(Engine& engine);

  SystemLanguage language() const { return language_; }
  // Switches language and keeps the choice. A language whose file is missing or bad is refused
  // with one message and English is used; returns whether the asked language is now in use.
  bool setLanguage(SystemLanguage language);
  // The same by file code ("ru"); an unknown code is one message and changes nothing.
  bool setLanguage(std::string_view code);

  // The entry for `key` in the chosen language. A key the chosen language lacks falls back to
  // English; a key no table has shows as the key itself. Each such key is reported once.
  Vell_Language entry(std::string_view key);
  std::string text(std::string_view key) { return entry(key).languageText; }
  // Whether English (and so every complete language) has a text for `key`.
  bool has(std::string_view key);

  // Moves on every change of language, so widgets know to apply their text again.
  uint64_t revision() const { return revision_; }

 private:
  void say(const std::string& line) const;
  std::optional<LanguageTable> loadTable(SystemLanguage language);
  void ensureEnglish();

  std::string dir_;
  Log* log_;
  PrefsStore* prefs_;
  SystemLanguage language_ = SystemLanguage::English;
  std::optional<LanguageTable> chosen_;  // empty while English is the choice
  std::optional<LanguageTable> english_;
  bool englishTried_ = false;
  std::set<std::string, std::less<>> reported_;  // "<code>:<key>" already reported
  uint64_t revision_ = 0;
};

}  // namespace ql

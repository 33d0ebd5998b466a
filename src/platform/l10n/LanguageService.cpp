/*
 * Holds the chosen language and answers text lookups from up to two tables. The constructor
 * restores the stored choice, and setLanguage replaces the table, stores the result and moves the
 * revision. A lookup tries the chosen table, then English, which is loaded on first need, and
 * finally returns the key itself. Problems go to the log and never stop a lookup.
 */
#include "platform/l10n/LanguageService.h"

#include <memory>

#include "platform/core/Engine.h"

namespace ql {

LanguageService::LanguageService(std::string langDir, Log* log, PrefsStore* prefs)
    : dir_(std::move(langDir)), log_(log), prefs_(prefs) {
  if (!prefs_) return;
  const int stored = prefs_->getInt(kPrefKey, 0);
  std::optional<SystemLanguage> lang = languageFromNumber(stored);
  if (!lang) {
    say("l10n: stored language " + std::to_string(stored) + " is unknown; using English");
    return;
  }
  if (*lang != SystemLanguage::English) {
    // If the file fails to load, English is used for this run but the stored number stays, so the
    // choice is tried again at the next start.
    chosen_ = loadTable(*lang);
    if (chosen_) language_ = *lang;
  }
}

LanguageService& LanguageService::of(Engine& engine) {
  if (LanguageService* s = engine.service<LanguageService>()) return *s;
  return engine.setService(
      std::make_shared<LanguageService>(engine.assetsDir() + "/lang", &engine.log(), &engine.prefs()));
}

void LanguageService::say(const std::string& line) const {
  if (log_) log_->write(line);
}

std::optional<LanguageTable> LanguageService::loadTable(SystemLanguage language) {
  std::string error;
  const std::string path = dir_ + "/" + std::string(languageCode(language)) + ".json";
  std::optional<LanguageTable> t = LanguageTable::load(path, language, &error);
  if (!t) say("l10n: " + error + (language == SystemLanguage::English ? "" : "; using English"));
  return t;
}

void LanguageService::ensureEnglish() {
  if (englishTried_) return;
  // Set before loading, so a missing English file is read and logged once, not on every lookup.
  englishTried_ = true;
  english_ = loadTable(SystemLanguage::English);
}

bool LanguageService::setLanguage(SystemLanguage language) {
  // An enum can carry a number that names no language when it was cast from an integer; such a
  // value changes nothing.
  if (!languageFromNumber(static_cast<int>(language))) {
    say("l10n: language " + std::to_string(static_cast<int>(language)) + " is unknown; keeping " +
        std::string(languageCode(language_)));
    return false;
  }
  std::optional<LanguageTable> table;
  if (language != SystemLanguage::English) table = loadTable(language);
  // English counts as a success without a table here, since its own file is loaded later by
  // ensureEnglish.
  const bool ok = language == SystemLanguage::English || table.has_value();
  chosen_ = std::move(table);
  language_ = ok ? language : SystemLanguage::English;
  // Stores the language really in use: after a failed load that is English, which replaces the
  // earlier choice.
  if (prefs_) prefs_->setInt(kPrefKey, static_cast<int>(language_));
  ++revision_;
  return ok;
}

bool LanguageService::setLanguage(std::string_view code) {
  std::optional<SystemLanguage> lang = languageFromCode(code);
  if (!lang) {
    say("l10n: no language has the code \"" + std::string(code) + "\"; keeping " +
        std::string(languageCode(language_)));
    return false;
  }
  return setLanguage(*lang);
}

bool LanguageService::has(std::string_view key) {
  ensureEnglish();
  // A key found only in the chosen table counts too.
  return (english_ && english_->find(key)) || (chosen_ && chosen_->find(key));
}

Vell_Language LanguageService::entry(std::string_view key) {
  if (chosen_)
    if (const Vell_Language* e = chosen_->find(key)) return *e;
  ensureEnglish();
  const Vell_Language* english = english_ ? english_->find(key) : nullptr;
  std::string seen = std::string(languageCode(language_)) + ":" + std::string(key);
  // With English chosen and the text found, nothing is reported. Otherwise insert succeeds only
  // the first time for a pair such as "ru:title", so a widget asking every frame logs one line,
  // and another language reports the key afresh.
  if ((chosen_ || !english) && reported_.insert(std::move(seen)).second) {
    if (english)
      say("l10n: no " + std::string(languageCode(language_)) + " text for \"" + std::string(key) +
          "\"; using English");
    else
      say("l10n: no text for \"" + std::string(key) + "\"; showing the key");
  }
  if (english) {
    // A copy, so marking it with the language in use leaves the English table as it was.
    Vell_Language e = *english;
    e.systemLanguage = language_;
    return e;
  }
  // The key itself, at the widget's own size.
  return Vell_Language(language_, std::string(key), 0);
}

}  // namespace ql

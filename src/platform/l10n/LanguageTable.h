#pragma once
// The texts of one language, read from assets/lang/<code>.json:
//
//   {"language": "ru",                 the file's own language code (must match its name)
//    "fontSize": 0,                    optional: size for every text of the language (0: keep)
//    "texts": {"menu.play": "ИГРАТЬ",  key -> text, or
//              "menu.title": {"text": "КАРАНТИН", "fontSize": 72}}}
//
// A file that breaks any of this is refused whole, with one message naming the file and what is
// wrong, so a half-translated table never reaches the screen.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/l10n/Vell_Language.h"

namespace ql {

class LanguageTable {
 public:
  // `label` names the source in messages; the language is what the file must declare.
  static std::optional<LanguageTable> parse(std::string_view json, std::string_view label,
                                            SystemLanguage language, std::string* error);
  static std::optional<LanguageTable> load(const std::string& path, SystemLanguage language,
                                           std::string* error);

  SystemLanguage language() const { return language_; }
  const Vell_Language* find(std::string_view key) const;
  size_t size() const { return entries_.size(); }

 private:
  SystemLanguage language_ = SystemLanguage::English;
  std::map<std::string, Vell_Language, std::less<>> entries_;
};

}  // namespace ql

/*
 * Reads one language file into a table of texts, strictly: the first thing wrong refuses the whole
 * file with a message that names it. load() fetches the bytes and hands them to parse(), which
 * checks the top level, then the declared language, then each text. Errors travel through the
 * optional error string, and the helpers return the failure value so a check can report and leave
 * in one statement.
 */
#include "platform/l10n/LanguageTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace ql {

namespace {

using json = nlohmann::json;

// Returns false every time, for use as a return value; a null error just drops the message.
bool fail(std::string* error, std::string_view label, const std::string& what) {
  if (error) *error = std::string(label) + ": " + what;
  return false;
}

// The same for functions that return an optional.
std::nullopt_t refuse(std::string* error, std::string_view label, const std::string& what) {
  fail(error, label, what);
  return std::nullopt;
}

// Font sizes above this are a typo, not a design.
constexpr int kMaxFontSize = 400;

bool readSize(const json& v, std::string_view label, const std::string& where, int& out, std::string* error) {
  // Refuses 12.5, 12.0 and "12" alike, as none of them is stored as a JSON integer.
  if (!v.is_number_integer()) return fail(error, label, where + " must be a whole number");
  // Read wide and checked before narrowing, so 5000000000 is refused instead of wrapping to some
  // valid size.
  long long n = v.get<long long>();
  if (n < 0 || n > kMaxFontSize)
    return fail(error, label, where + " must be 0 to " + std::to_string(kMaxFontSize));
  out = static_cast<int>(n);
  return true;
}

}  // namespace

std::optional<LanguageTable> LanguageTable::parse(std::string_view text, std::string_view label,
                                                  SystemLanguage language, std::string* error) {
  // The last argument turns exceptions off; bad input gives a discarded value, tested next.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return refuse(error, label, "not valid JSON");
  if (!doc.is_object()) return refuse(error, label, "the file must hold one object");
  // Unknown keys are errors, so a misspelt "fontsize" is reported instead of being silently
  // ignored.
  for (const auto& item : doc.items()) {
    const std::string& k = item.key();
    if (k != "language" && k != "fontSize" && k != "texts")
      return refuse(error, label, "unknown key \"" + k + "\"");
  }
  auto lang = doc.find("language");
  if (lang == doc.end() || !lang->is_string())
    return refuse(error, label, "\"language\" must name the language code");
  const std::string declared = lang->get<std::string>();
  // Catches a file saved under the wrong code, such as ru.json that declares "en".
  if (declared != languageCode(language))
    return refuse(error, label,
                  "declares language \"" + declared + "\" but should hold \"" +
                      std::string(languageCode(language)) + "\"");
  // Stays 0 when the file gives no size, which leaves the size to the widget.
  int defaultSize = 0;
  if (auto s = doc.find("fontSize");
      s != doc.end() && !readSize(*s, label, "\"fontSize\"", defaultSize, error))
    return std::nullopt;
  auto texts = doc.find("texts");
  if (texts == doc.end() || !texts->is_object())
    return refuse(error, label, "\"texts\" must be an object of key to text");

  // Filled locally and returned only at the end, so the caller gets a complete table or none.
  LanguageTable table;
  table.language_ = language;
  for (const auto& [key, v] : texts->items()) {
    const std::string where = "text \"" + key + "\"";
    if (key.empty()) return refuse(error, label, "a text has an empty key");
    // Starts with the file's size, which an entry may override: with 24 for the file, a plain
    // string gets 24 and an entry with its own 30 gets 30.
    Vell_Language entry(language, {}, defaultSize);
    if (v.is_string()) {
      entry.languageText = v.get<std::string>();
    } else if (v.is_object()) {
      auto t = v.find("text");
      // The text must be present, but an empty string is accepted.
      if (t == v.end() || !t->is_string()) return refuse(error, label, where + " needs a string \"text\"");
      entry.languageText = t->get<std::string>();
      for (const auto& [field, fv] : v.items()) {
        if (field == "text") continue;
        if (field != "fontSize") return refuse(error, label, where + ": unknown key \"" + field + "\"");
        if (!readSize(fv, label, where + " \"fontSize\"", entry.fontSize, error)) return std::nullopt;
      }
    } else {
      return refuse(error, label, where + " must be a string or {\"text\", \"fontSize\"}");
    }
    table.entries_.emplace(key, std::move(entry));
  }
  return table;
}

std::optional<LanguageTable> LanguageTable::load(const std::string& path, SystemLanguage language,
                                                 std::string* error) {
  // Binary mode keeps the bytes as they are in the file. An empty file opens well and is then
  // refused by parse() as invalid JSON.
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse(error, path, "cannot read the file");
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), path, language, error);
}

// The pointer leads into this table, so it must not be kept after the table is replaced or
// destroyed.
const Vell_Language* LanguageTable::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ql

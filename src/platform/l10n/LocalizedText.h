#pragma once
// Gives the text widget on the same object the text of `key` in the chosen language, when it is
// enabled and again whenever the language changes. A text with numbers in it names them by
// place: "{0} Gold" with args ["35"] reads "35 Gold", "35 oro", "35 золота".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class LocalizedText : public Component {
 public:
  std::string key;                // e.g. "menu.play"; the texts live in assets/lang/<code>.json
  std::vector<std::string> args;  // what {0}, {1}, ... stand for
  std::string fallback;           // shown as it is when no table has the key (content's own names)

  void OnEnable() override;
  void LateUpdate() override;

  // Applies the text now; false when the object has no text widget (reported once). An empty key
  // leaves the widget empty.
  bool apply();

  // For texts the code chooses: the widget shows `key` (with `args`) from now on, in every
  // language the player picks later too. `textWidget` is a text widget (SetLanguage's kind); an
  // empty key empties it; `fallback` stands in for a key no table has.
  static void show(Component& textWidget, std::string key, std::vector<std::string> args = {},
                   std::string fallback = {});

  // `text` with every {n} replaced by args[n]; a place with no argument stays as written.
  static std::string fill(const std::string& text, const std::vector<std::string>& args);

 private:
  uint64_t appliedRevision_ = 0;
  bool applied_ = false;
  bool reportedNoWidget_ = false;
  int sceneFontSize_ = 0;  // the widget's own size, for languages that keep it
};

}  // namespace ql

#pragma once
// Gives the text widget on the same object the text of `key` in the chosen language, when it is
// enabled and again whenever the language changes.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace ql {

class LocalizedText : public Component {
 public:
  std::string key;  // e.g. "menu.play"; the texts live in assets/lang/<code>.json

  void OnEnable() override;
  void LateUpdate() override;

  // Applies the text now; false when the object has no text widget (reported once).
  bool apply();

 private:
  uint64_t appliedRevision_ = 0;
  bool applied_ = false;
  bool reportedNoWidget_ = false;
  int sceneFontSize_ = 0;  // the widget's own size, for languages that keep it
};

}  // namespace ql

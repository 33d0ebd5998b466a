#pragma once
// A row of language buttons: each press calls pick_fn with a language code ("ru"); the mark of
// the language in use is shown, the others hidden.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ql {

class LanguagePicker : public Component {
 public:
  std::vector<std::string> languages;  // codes, in the order of `marks`
  std::vector<Ref<GameObject>> marks;  // selection mark of each language (may be shorter)

  void OnEnable() override;
  void pick_fn(std::string code);

  void showMarks();
};

}  // namespace ql

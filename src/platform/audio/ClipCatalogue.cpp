/*
 * Keeps the recipes in one process-wide list that is searched from the front.
 */
#include "platform/audio/ClipCatalogue.h"

#include <algorithm>
#include <string_view>

namespace ql {

namespace {

// Built on first use, so a static in another source file can register recipes whatever the
// initialization order.
std::vector<ClipRecipe>& table() {
  static std::vector<ClipRecipe> recipes;
  return recipes;
}

}  // namespace

bool ClipCatalogue::add(std::vector<ClipRecipe> recipes) {
  // The lookup sees recipes just added, so duplicates within one batch are dropped too. Growing
  // the list can move its elements, which invalidates pointers from find().
  for (ClipRecipe& r : recipes)
    if (!find(r.name)) table().push_back(std::move(r));
  return true;
}

const std::vector<ClipRecipe>& ClipCatalogue::recipes() { return table(); }

const ClipRecipe* ClipCatalogue::find(std::string_view name) {
  const auto& t = table();
  auto it = std::find_if(t.begin(), t.end(), [&](const ClipRecipe& r) { return r.name == name; });
  return it == t.end() ? nullptr : &*it;
}

}  // namespace ql

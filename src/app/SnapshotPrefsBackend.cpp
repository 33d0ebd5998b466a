/*
 * Serves preference rows from the wrapped backend or, without one, from a vector in memory. The
 * first loadAll also keeps a copy sorted by key, which later loads and commits leave unchanged.
 */
#include "app/SnapshotPrefsBackend.h"

#include <algorithm>

namespace ql {

SnapshotPrefsBackend::SnapshotPrefsBackend(std::unique_ptr<PrefsBackend> inner) : inner_(std::move(inner)) {}

SnapshotPrefsBackend::SnapshotPrefsBackend(std::vector<PrefRow> startRows) : memory_(std::move(startRows)) {}

std::vector<PrefRow> SnapshotPrefsBackend::loadAll() {
  std::vector<PrefRow> rows = inner_ ? inner_->loadAll() : memory_;
  if (!loaded_) {
    loaded_ = true;
    start_ = rows;
    std::sort(start_.begin(), start_.end(), [](const PrefRow& a, const PrefRow& b) { return a.key < b.key; });
  }
  return rows;
}

bool SnapshotPrefsBackend::commit(bool clearFirst, const std::vector<PrefRow>& rows) {
  if (inner_) {
    const bool ok = inner_->commit(clearFirst, rows);
    // A failed inner commit is not counted and its false goes back to the caller.
    if (ok) ++commits_;
    return ok;
  }
  ++commits_;
  if (clearFirst) memory_.clear();
  for (const PrefRow& r : rows) {
    // Replaces the value in place, so of two rows with the same key in one batch the later wins.
    auto it = std::find_if(memory_.begin(), memory_.end(), [&r](const PrefRow& m) { return m.key == r.key; });
    if (it != memory_.end())
      it->value = r.value;
    else
      memory_.push_back(r);
  }
  return true;
}

}  // namespace ql

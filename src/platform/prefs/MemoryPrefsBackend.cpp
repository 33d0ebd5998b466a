/*
 * Holds preference rows in a map sorted by key, which commit() updates and loadAll() copies out.
 */
#include "platform/prefs/MemoryPrefsBackend.h"

#include <utility>

namespace ql {

MemoryPrefsBackend::MemoryPrefsBackend(std::vector<PrefRow> initial) {
  // When a key repeats, the later row wins.
  for (PrefRow& row : initial) rows_.insert_or_assign(std::move(row.key), row.value);
}

std::vector<PrefRow> MemoryPrefsBackend::loadAll() {
  std::vector<PrefRow> out;
  out.reserve(rows_.size());
  for (const auto& [key, value] : rows_) out.push_back(PrefRow{key, value});
  return out;
}

bool MemoryPrefsBackend::commit(bool clearFirst, const std::vector<PrefRow>& rows) {
  ++commitCalls_;
  if (failCommits_) return false;
  // Clearing has to precede the loop, or it would delete the rows this batch just stored.
  if (clearFirst) rows_.clear();
  for (const PrefRow& row : rows) rows_.insert_or_assign(row.key, row.value);
  return true;
}

std::unique_ptr<PrefsBackend> makeMemoryPrefsBackend() { return std::make_unique<MemoryPrefsBackend>(); }

}  // namespace ql

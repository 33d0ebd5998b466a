#pragma once
// A store backend that remembers the saved progress a run started from, so a recording can
// carry it. Over another backend it passes everything through; without one it keeps the rows in
// memory, starting from the rows given (a replay plays on a copy and never touches the player's
// own store).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace ql {

class SnapshotPrefsBackend : public PrefsBackend {
 public:
  explicit SnapshotPrefsBackend(std::unique_ptr<PrefsBackend> inner);
  explicit SnapshotPrefsBackend(std::vector<PrefRow> startRows);

  std::vector<PrefRow> loadAll() override;
  bool commit(bool clearFirst, const std::vector<PrefRow>& rows) override;
  std::string failure() const override { return inner_ ? inner_->failure() : std::string(); }

  // The rows of the first loadAll(), in key order.
  const std::vector<PrefRow>& start() const { return start_; }
  // Batches stored so far (the browser writes its storage through after each).
  std::uint64_t commits() const { return commits_; }

 private:
  std::uint64_t commits_ = 0;
  std::unique_ptr<PrefsBackend> inner_;
  std::vector<PrefRow> memory_;
  std::vector<PrefRow> start_;
  bool loaded_ = false;
};

}  // namespace ql

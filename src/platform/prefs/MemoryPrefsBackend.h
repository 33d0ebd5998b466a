#pragma once
// Rows kept in memory, for tests and for runs that must not touch the disk. A test keeps a raw
// pointer to it after handing it to a PrefsStore, to look at what was committed or to make the
// next commits fail.
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace ql {

class MemoryPrefsBackend : public PrefsBackend {
 public:
  explicit MemoryPrefsBackend(std::vector<PrefRow> initial = {});

  std::vector<PrefRow> loadAll() override;
  bool commit(bool clearFirst, const std::vector<PrefRow>& rows) override;

  // While set, commit() changes nothing and returns false, as a full disk would.
  void setFailCommits(bool fail) { failCommits_ = fail; }
  // What a restart would load: the rows of every successful commit.
  const std::map<std::string, PrefValue, std::less<>>& rows() const { return rows_; }
  // Calls of commit(), successful or not.
  int commitCalls() const { return commitCalls_; }

 private:
  std::map<std::string, PrefValue, std::less<>> rows_;
  bool failCommits_ = false;
  int commitCalls_ = 0;
};

}  // namespace ql

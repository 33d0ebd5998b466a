#pragma once
// The persistent key-value store of saved progress: ints and floats under string keys.
// Reads come from memory. Writes change memory at once; commit() hands the changed keys to the
// backend in one transaction (the engine calls it at the end of every frame that wrote anything,
// and at once on scene load, pause and quit).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ql {

enum class PrefType { Int, Float };

struct PrefValue {
  PrefType type = PrefType::Int;
  int i = 0;
  float f = 0.0f;
  bool operator==(const PrefValue&) const = default;
};

struct PrefRow {
  std::string key;
  PrefValue value;
};

// One line of diagnostics for the engine's log (the store never prints on its own).
using PrefsLogFn = std::function<void(std::string_view)>;

// Where the rows live between runs. All calls come from the main thread.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  // Every stored row. Rows the backend cannot read are skipped (and logged by the backend).
  virtual std::vector<PrefRow> loadAll() = 0;
  // Applies one batch atomically: when clearFirst, every stored row is deleted first, then each
  // row of `rows` is inserted or replaced. Returns false when the batch could not be stored.
  virtual bool commit(bool clearFirst, const std::vector<PrefRow>& rows) = 0;
};

class PrefsStore {
 public:
  explicit PrefsStore(std::unique_ptr<PrefsBackend> backend, PrefsLogFn log = {});
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A missing key, or a key stored with the other type, reads as the default.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  // Deletes every key, the game's and any a platform package keeps.
  void deleteAll();

  bool dirty() const;
  // Sends the keys changed since the last commit to the backend in one batch. When the backend
  // refuses it, everything stays dirty and the next commit retries; the first failure of a run
  // and the recovery are logged, the failures between them are not.
  void commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<PrefsBackend> makeMemoryPrefsBackend();
// <dir>/prefs.sqlite3, created (with its folders) when missing. A damaged or foreign file is
// renamed aside (to prefs.sqlite3.bad-N), logged in one line, and replaced by a fresh store. When
// no file can be used at all, it says so once and every commit fails.
std::unique_ptr<PrefsBackend> makeSqlitePrefsBackend(const std::string& dir, PrefsLogFn log);

}  // namespace ql

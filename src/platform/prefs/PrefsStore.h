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
  // Why the last commit failed, in the system's words; empty when it did not.
  virtual std::string failure() const { return {}; }
};

// What a backend could make of the place its rows live.
enum class PrefsAccess {
  ReadWrite,  // progress is read and saved
  ReadOnly,   // the saved progress is read; changes stay in memory
  None,       // nothing could be read; the game plays from defaults and saves nothing
  InUse,      // another running copy of the game holds the folder; nothing was opened
};

struct PrefsOpening {
  PrefsAccess access = PrefsAccess::ReadWrite;
  // One line for the player when access is not ReadWrite, or when a damaged file was set aside.
  std::string message;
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
  // and the recovery are logged, the failures between them are not. False when changes are left
  // unsaved; failure() then says why.
  bool commit();
  std::string failure() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::unique_ptr<PrefsBackend> makeMemoryPrefsBackend();
// <dir>/prefs.sqlite3, created (with its folders) when missing. The folder is locked for as long
// as the backend lives (<dir>/prefs.lock): a second backend on the same folder, in this process or
// another, gets PrefsAccess::InUse and touches nothing. Only a file that is plainly damaged (not a
// database, a failed quick check, some other program's tables) is renamed aside (to
// prefs.sqlite3.bad-N), logged in one line, and replaced by a fresh store. A file that cannot be
// opened for any other reason (no permission, a dangling link, not a regular file, out of file
// descriptors) is left alone: it says why once and every commit fails. A file or folder that can
// only be read is read, and commits fail. `opening`, when given, says which of these happened.
std::unique_ptr<PrefsBackend> makeSqlitePrefsBackend(const std::string& dir, PrefsLogFn log,
                                                     PrefsOpening* opening = nullptr);

}  // namespace ql

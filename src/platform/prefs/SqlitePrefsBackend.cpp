// Saved progress in one SQLite file, <dir>/prefs.sqlite3, with a single plain table so a player
// can look at (or fix) their progress with the sqlite3 tool:
//   prefs(key TEXT PRIMARY KEY, type TEXT 'int' | 'float', value)
// WAL with synchronous=NORMAL: a commit is one append to the log with no fsync, so committing at
// the end of a frame is cheap, and a killed process loses at most the transaction in flight.
// Floats are stored as REAL, except NaN, which SQLite would turn into NULL: it is stored as the
// text 'nan' (and 'inf', '-inf' are read as well, for rows written by hand).
// In the browser the folder lives in memory and is copied to the browser's storage whole files at
// a time, between frames: there a rollback journal, which exists only inside a commit, keeps what
// is copied one consistent file.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/prefs/PrefsStore.h"

namespace ql {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 50;  // Only a sqlite3 tool holding the file open makes us wait.
constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK(type IN ('int','float')), "
    "value NOT NULL)";
// SQLite files that travel with the database file under its name plus these suffixes.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view columnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int n = sqlite3_column_bytes(st, col);
  return p && n > 0 ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}

// Reads one stored value as `type`; false when the row cannot stand for a value of that type.
bool readValue(sqlite3_stmt* st, int col, std::string_view type, PrefValue& out) {
  const int kind = sqlite3_column_type(st, col);
  if (type == "int") {
    if (kind != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(st, col);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = PrefValue{PrefType::Int, static_cast<int>(v), 0.0f};
    return true;
  }
  if (type != "float") return false;
  double d = 0.0;
  if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) {
    d = sqlite3_column_double(st, col);
  } else if (kind == SQLITE_TEXT) {
    const std::string_view t = columnText(st, col);
    if (equalsNoCase(t, "nan")) {
      d = std::numeric_limits<double>::quiet_NaN();
    } else if (equalsNoCase(t, "inf") || equalsNoCase(t, "+inf")) {
      d = std::numeric_limits<double>::infinity();
    } else if (equalsNoCase(t, "-inf")) {
      d = -std::numeric_limits<double>::infinity();
    } else {
      return false;
    }
  } else {
    return false;
  }
  // A finite double beyond float's range has no float to become.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  out = PrefValue{PrefType::Float, 0, static_cast<float>(d)};
  return true;
}

// The only answers that show the file itself is damaged; anything else (busy, out of memory or
// descriptors, no permission, an I/O error) says nothing about the file and leaves it alone.
bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string systemReason(int err) { return std::strerror(err); }

// A file: URI for `path`, so that flags can ride along with it.
std::string fileUri(const std::string& path, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

// Checked before SQLite sees the file: opening a file that is no database at all can still make
// SQLite tidy away a -wal beside it, which belongs with the kept copy.
bool hasForeignHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;  // Missing, or a folder: opening will tell.
  char header[16] = {};
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  if (got == 0) return false;                            // An empty file is an empty database.
  static constexpr char kMagic[16] = "SQLite format 3";  // 15 letters and the final NUL.
  return got < static_cast<std::streamsize>(sizeof header) ||
         !std::equal(header, header + sizeof header, kMagic);
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

// Reached only through makeSqlitePrefsBackend(), so SQLite stays out of every header.
class SqlitePrefsBackend : public PrefsBackend {
 public:
  SqlitePrefsBackend(const std::string& dir, PrefsLogFn log);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  std::vector<PrefRow> loadAll() override;
  bool commit(bool clearFirst, const std::vector<PrefRow>& rows) override;
  std::string failure() const override { return failure_; }

  const PrefsOpening& opening() const { return opening_; }

 private:
  enum class Open { Ok, Damaged, Unusable };

  // Takes the folder's lock; false (with opening_ set) when another backend holds it.
  bool lock(const std::string& dir);
  // What the file system says about path_ before SQLite sees it: Ok with readOnly_ set when only
  // reading is possible, Unusable with `why` when the file cannot be used at all.
  Open inspect(const std::string& dir, std::string& why);
  // Opens path_ and checks that it is our store (creating the table in an empty file).
  Open open(std::string& why);
  Open openReadOnly(std::string& why);
  Open checkContents(std::string& why);
  void close();
  // Renames the file (and its companions) to the first free <file>.bad-N; returns that name, or
  // an empty string with `error` set.
  std::string setAside(std::string& error);
  // No store this run: `line` for the log and the player, `reason` for each failed commit.
  void doWithout(const std::string& reason, const std::string& line);
  void say(const std::string& line) const;
  std::string lastError() const;
  static bool step(sqlite3_stmt* st);

  PrefsLogFn log_;
  std::string path_;
  PrefsOpening opening_;
  std::string failure_;
  int lockFd_ = -1;
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool failing_ = false;  // Logs the reason once per run of failed commits.
};

SqlitePrefsBackend::SqlitePrefsBackend(const std::string& dir, PrefsLogFn log) : log_(std::move(log)) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  path_ = (fs::path(dir) / kFileName).string();
  if (ec) {
    doWithout("cannot create " + dir + ": " + ec.message(),
              "prefs: cannot create " + dir + " (" + ec.message() + "); progress will not be saved");
    return;
  }
  if (!lock(dir)) return;
  std::string why;
  Open first = inspect(dir, why);
  if (first == Open::Ok) first = readOnly_ ? openReadOnly(why) : open(why);
  if (first == Open::Ok) {
    if (readOnly_) {
      opening_ = {PrefsAccess::ReadOnly, "prefs: " + path_ + " can only be read (" + why +
                                             "); playing the saved progress, but changes will not be saved"};
      failure_ = "the store can only be read (" + why + ")";
      say(opening_.message);
    }
    return;
  }
  close();
  if (first == Open::Unusable || !pathExists(path_)) {
    doWithout("cannot use " + path_ + ": " + why,
              "prefs: cannot use " + path_ + " (" + why + "); progress will not be saved");
    return;
  }
  std::string moveError;
  const std::string kept = setAside(moveError);
  if (kept.empty()) {
    doWithout(path_ + " is damaged and could not be moved aside: " + moveError,
              "prefs: " + path_ + " is damaged (" + why + ") and could not be moved aside (" + moveError +
                  "); progress will not be saved");
    return;
  }
  std::string whyFresh;
  if (open(whyFresh) != Open::Ok) {
    close();
    doWithout("a fresh store could not be made: " + whyFresh,
              "prefs: " + path_ + " was damaged (" + why + "), kept as " + kept +
                  ", but a fresh store could not be made (" + whyFresh + "); progress will not be saved");
    return;
  }
  opening_.message =
      "prefs: " + path_ + " was damaged (" + why + "); kept it as " + kept + " and started a fresh store";
  say(opening_.message);
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  close();
  if (lockFd_ >= 0) ::close(lockFd_);  // Closing drops the lock.
}

void SqlitePrefsBackend::say(const std::string& line) const {
  if (log_) log_(line);
}

void SqlitePrefsBackend::doWithout(const std::string& reason, const std::string& line) {
  opening_ = {PrefsAccess::None, line};
  failure_ = reason;
  say(line);
}

std::string SqlitePrefsBackend::lastError() const {
  return db_ ? std::string(sqlite3_errmsg(db_)) : std::string("no database");
}

bool SqlitePrefsBackend::lock(const std::string& dir) {
#ifdef __EMSCRIPTEN__
  // The page is the only process; the browser keeps a second tab out with its own lock.
  (void)dir;
  return true;
#else
  const std::string lockPath = (fs::path(dir) / "prefs.lock").string();
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that can only be read may still hold the lock file of a copy that could write.
  if (lockFd_ < 0) lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  // Without a lock file a read-only folder cannot be written by anyone; carry on without one.
  if (lockFd_ < 0) return true;
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  const int err = errno;
  ::close(lockFd_);
  lockFd_ = -1;
  if (err != EWOULDBLOCK) return true;  // A file system without locks: nothing to hold.
  opening_ = {PrefsAccess::InUse, "another Quarantine Line is already running on " + dir +
                                      " (its saved progress is in use); close it first"};
  failure_ = "another Quarantine Line holds " + dir;
  say("prefs: " + opening_.message);
  return false;
#endif
}

SqlitePrefsBackend::Open SqlitePrefsBackend::inspect(const std::string& dir, std::string& why) {
  struct stat link {};
  if (::lstat(path_.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      why = systemReason(errno);
      return Open::Unusable;
    }
    return Open::Ok;  // A fresh store, made by open().
  }
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    // A link to a file that is not there, as on a drive that is not mounted.
    why = "it links to " + fs::read_symlink(path_).string() + ": " + systemReason(errno);
    return Open::Unusable;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return Open::Unusable;
  }
  // Without blocking: the file was regular a moment ago, but a swap for a pipe must not hang us.
  int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    // SQLite keeps its log and journal beside the file, so the folder must take new files too.
    if (::access(dir.c_str(), W_OK) != 0) {
      readOnly_ = true;
      why = "the folder " + dir + ": " + systemReason(errno);
    }
    return Open::Ok;
  }
  const int err = errno;
  if (err != EACCES && err != EROFS && err != EPERM) {
    why = systemReason(err);
    return Open::Unusable;
  }
  fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = systemReason(errno);
    return Open::Unusable;
  }
  ::close(fd);
  readOnly_ = true;
  why = systemReason(err);
  return Open::Ok;
}

SqlitePrefsBackend::Open SqlitePrefsBackend::open(std::string& why) {
  if (hasForeignHeader(path_)) {
    why = "file is not a database";
    return Open::Damaged;
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return isDamage(rc) ? Open::Damaged : Open::Unusable;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (const Open checked = checkContents(why); checked != Open::Ok) return checked;

    // journal_mode answers with a row; the mode it names matters less than that the file works,
    // so any answer is accepted (some file systems cannot do WAL and stay in rollback mode).
#ifdef __EMSCRIPTEN__
  constexpr const char* kJournal = "PRAGMA journal_mode=DELETE";
#else
  constexpr const char* kJournal = "PRAGMA journal_mode=WAL";
#endif
  for (const char* sql : {kJournal, "PRAGMA synchronous=NORMAL", kCreateTable}) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      why = sqlite3_errmsg(db_);
      return isDamage(rc) ? Open::Damaged : Open::Unusable;
    }
  }

  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&selectAll_, "SELECT key, type, value FROM prefs"},
      {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [slot, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc != SQLITE_OK) {
      why = sqlite3_errmsg(db_);
      return Open::Unusable;
    }
  }
  return Open::Ok;
}

SqlitePrefsBackend::Open SqlitePrefsBackend::openReadOnly(std::string& whyReadOnly) {
  std::string why;
  if (hasForeignHeader(path_)) {
    // Damaged, but it cannot be moved aside either: leave it be.
    whyReadOnly = "it is not a database, and it can only be read";
    return Open::Unusable;
  }
  // A store in WAL mode needs its shared-memory file; where none can be made, the file is read as
  // it stands (the usual case after a clean exit, which folds the log into the file).
  Open result = Open::Unusable;
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    close();
    const std::string uri = fileUri(path_, query);
    const int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      continue;
    }
    result = checkContents(why);
    if (result == Open::Ok) break;
  }
  if (result != Open::Ok) {
    whyReadOnly = why + "; it can only be read";
    return Open::Unusable;  // Nothing is moved aside from a place we may not write.
  }
  // An empty file has no table yet: nothing to read.
  if (sqlite3_prepare_v3(db_, "SELECT key, type, value FROM prefs", -1, SQLITE_PREPARE_PERSISTENT,
                         &selectAll_, nullptr) != SQLITE_OK)
    selectAll_ = nullptr;
  return Open::Ok;
}

// The header, a quick check, and that only our table is in the file.
SqlitePrefsBackend::Open SqlitePrefsBackend::checkContents(std::string& why) {
  // Any query reads the header first, so this is also where "file is not a database" shows.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const std::string_view result = columnText(st, 0);
      if (result != "ok") {
        why = "quick_check: " + std::string(result.substr(0, 200));
        sqlite3_finalize(st);
        return Open::Damaged;
      }
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return isDamage(rc) ? Open::Damaged : Open::Unusable;
  }
  sqlite3_finalize(st);

  // Only our table (and the index of its primary key) may be in the file: anything else means
  // the name was taken by some other program's database, which we must not write into.
  bool havePrefs = false;
  rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string_view type = columnText(st, 0);
    const std::string_view name = columnText(st, 1);
    if (type == "table" && name == "prefs") {
      havePrefs = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
      why = "holds a foreign " + std::string(type) + " '" + std::string(name) + "'";
      sqlite3_finalize(st);
      return Open::Damaged;
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Open::Damaged : Open::Unusable;
  }
  if (!havePrefs) return Open::Ok;

  static constexpr std::string_view kColumns[] = {"key", "type", "value"};
  size_t count = 0;
  bool shapeOk = true;
  rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Columns: cid, name, type, notnull, dflt_value, pk.
    if (count >= std::size(kColumns) || columnText(st, 1) != kColumns[count] ||
        (sqlite3_column_int(st, 5) == 1) != (count == 0)) {
      shapeOk = false;
    }
    ++count;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Open::Damaged : Open::Unusable;
  }
  if (!shapeOk || count != std::size(kColumns)) {
    why = "its prefs table has other columns";
    return Open::Damaged;
  }
  return Open::Ok;
}

void SqlitePrefsBackend::close() {
  for (sqlite3_stmt** st : {&selectAll_, &upsert_, &deleteAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close_v2(db_);  // A null handle is a harmless no-op.
  db_ = nullptr;
}

std::string SqlitePrefsBackend::setAside(std::string& error) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string candidate = path_ + ".bad-" + std::to_string(n);
    bool taken = pathExists(candidate);
    for (const char* suffix : kCompanionSuffixes) taken = taken || pathExists(candidate + suffix);
    if (taken) continue;
    std::error_code ec;
    fs::rename(path_, candidate, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    // A log or journal left behind would be replayed into the fresh file, so each one must go
    // with the kept copy, or at least go.
    for (const char* suffix : kCompanionSuffixes) {
      const std::string companion = path_ + suffix;
      if (!pathExists(companion)) continue;
      fs::rename(companion, candidate + suffix, ec);
      if (ec) fs::remove(companion, ec);
      if (ec) {
        error = "cannot move or remove " + companion + ": " + ec.message();
        return {};
      }
    }
    return candidate;
  }
  error = "no free name for the copy";
  return {};
}

std::vector<PrefRow> SqlitePrefsBackend::loadAll() {
  std::vector<PrefRow> rows;
  if (!selectAll_) return rows;
  int skipped = 0;
  std::string firstSkipped;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    PrefValue value;
    const std::string_view key = columnText(selectAll_, 0);
    const bool keyOk = sqlite3_column_type(selectAll_, 0) == SQLITE_TEXT;
    const std::string_view type =
        sqlite3_column_type(selectAll_, 1) == SQLITE_TEXT ? columnText(selectAll_, 1) : "";
    if (keyOk && readValue(selectAll_, 2, type, value)) {
      rows.push_back(PrefRow{std::string(key), value});
    } else if (skipped++ == 0) {
      firstSkipped = std::string(key.substr(0, 80));
    }
  }
  if (rc != SQLITE_DONE) {
    say("prefs: reading " + path_ + " stopped early (" + lastError() + "); loaded " +
        std::to_string(rows.size()) + " keys");
  }
  sqlite3_reset(selectAll_);
  if (skipped > 0) {
    say("prefs: skipped " + std::to_string(skipped) + " unreadable row(s) in " + path_ + " (first: key '" +
        firstSkipped + "')");
  }
  return rows;
}

bool SqlitePrefsBackend::step(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

bool SqlitePrefsBackend::commit(bool clearFirst, const std::vector<PrefRow>& rows) {
  if (!db_ || readOnly_) return false;
  bool ok = step(begin_) && (!clearFirst || step(deleteAll_));
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    const PrefRow& row = rows[i];
    sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    if (row.value.type == PrefType::Int) {
      sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int(upsert_, 3, row.value.i);
    } else {
      sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
      if (std::isnan(row.value.f)) {
        sqlite3_bind_text(upsert_, 3, "nan", 3, SQLITE_STATIC);
      } else {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(row.value.f));
      }
    }
    ok = step(upsert_);
  }
  // The key was bound without a copy; drop it before the row it points into can go away.
  sqlite3_clear_bindings(upsert_);
  ok = ok && step(commit_);
  if (!ok) {
    const std::string why = lastError();
    failure_ = why;
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    if (!failing_) say("prefs: commit to " + path_ + " failed (" + why + ")");
    failing_ = true;
    return false;
  }
  failing_ = false;
  failure_.clear();
  return true;
}

std::unique_ptr<PrefsBackend> makeSqlitePrefsBackend(const std::string& dir, PrefsLogFn log,
                                                     PrefsOpening* opening) {
  auto backend = std::make_unique<SqlitePrefsBackend>(dir, std::move(log));
  if (opening) *opening = backend->opening();
  return backend;
}

}  // namespace ql

// The SQLite store on a real file: values across reopening, the file's look from the sqlite3
// tool, damaged and foreign files, rows it cannot read, and a locked file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

namespace fs = std::filesystem;

// A store opened on a folder together with everything it logs. The backend and the store write to
// the same list, so the tests' line counts cover both. The callbacks hold this object's address,
// so it must stay where it was built. Destroying it closes the store, which is how the tests
// reopen a folder.
struct Opened {
  explicit Opened(const std::string& dir) {
    store = std::make_unique<PrefsStore>(
        makeSqlitePrefsBackend(dir, [this](std::string_view l) { log.emplace_back(l); }),
        [this](std::string_view l) { log.emplace_back(l); });
  }
  // Declared before the store so that it is destroyed after it: a line logged while the store
  // closes still has a live list to land in.
  std::vector<std::string> log;
  std::unique_ptr<PrefsStore> store;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike to the caller.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are in the file before the caller's next line.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on its own connection, as the sqlite3 tool would; returns the first column of every
// row, or "error: ..." when the statement fails.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Opening creates a missing database, which the foreign-file cases rely on to make theirs.
  // SQLite reads the file lazily, so one that is no database usually fails only at the exec below.
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // SQLite normally hands back a connection even when opening fails: it carries the message and
    // still has to be closed.
    out.push_back(std::string("error: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return out;
  }
  char* err = nullptr;
  // Called once for each row. It captures nothing, so that it converts to the plain function
  // pointer SQLite takes; the result list comes in through p. Returning anything but 0 would stop
  // the query.
  auto collect = [](void* p, int n, char** cols, char**) {
    // An SQL NULL arrives as a null pointer, from which no string may be built, so it is spelled
    // out as a word.
    static_cast<std::vector<std::string>*>(p)->push_back(n > 0 && cols[0] ? cols[0] : "NULL");
    return 0;
  };
  // Runs all the statements in the text. Rows collected before a failure stay in the result, with
  // the error as the last entry.
  if (sqlite3_exec(db, sql.c_str(), collect, &out, &err) != SQLITE_OK) {
    out.push_back(std::string("error: ") + (err ? err : "?"));
  }
  sqlite3_free(err);
  sqlite3_close(db);
  return out;
}

// A prefs table of the right shape, so that in the case using it only the extra table beside it
// makes the file foreign.
constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL "
    "CHECK(type IN ('int','float')), value NOT NULL);";

TEST(SqlitePrefs, ValuesSurviveReopening) {
  TempDir tmp;
  const float inf = std::numeric_limits<float>::infinity();
  // The length is given because a plain literal would end at the zero byte and leave just "a".
  const std::string nulKey("a\0b", 3);
  struct Value {
    std::string key;
    PrefValue v;
  };
  // Limits, signed zero, values that are not finite, and keys that are empty, quoted, Cyrillic or
  // hold a zero byte. The field that does not match the type stays 0.
  const std::vector<Value> values = {
      {"TotalCoins", {PrefType::Int, 1250, 0}},
      {"min", {PrefType::Int, std::numeric_limits<int>::min(), 0}},
      {"max", {PrefType::Int, std::numeric_limits<int>::max(), 0}},
      {"Senstivity", {PrefType::Float, 0, 1.7f}},
      {"tiny", {PrefType::Float, 0, std::numeric_limits<float>::denorm_min()}},
      {"big", {PrefType::Float, 0, std::numeric_limits<float>::max()}},
      {"negzero", {PrefType::Float, 0, -0.0f}},
      {"inf", {PrefType::Float, 0, inf}},
      {"-inf", {PrefType::Float, 0, -inf}},
      {"nan", {PrefType::Float, 0, std::numeric_limits<float>::quiet_NaN()}},
      {"", {PrefType::Int, 7, 0}},
      {"skin3'desert\"", {PrefType::Int, 400, 0}},
      {"\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87", {PrefType::Int, -1, 0}},
      {nulKey, {PrefType::Int, 3, 0}},
  };
  {
    // The block closes this store before the next one opens, so the values checked below come from
    // the file and not from memory.
    Opened o(tmp.path());
    for (const Value& x : values) {
      if (x.v.type == PrefType::Int)
        o.store->setInt(x.key, x.v.i);
      else
        o.store->setFloat(x.key, x.v.f);
    }
    o.store->commit();
    EXPECT_FALSE(o.store->dirty());
    EXPECT_TRUE(o.log.empty());
  }
  Opened o(tmp.path());
  EXPECT_TRUE(o.log.empty());
  for (const Value& x : values) {
    SCOPED_TRACE(x.key);
    if (x.v.type == PrefType::Int) {
      EXPECT_EQ(o.store->getInt(x.key, 99), x.v.i);
      // Asking for a value as the other type gives the caller's default, not a conversion.
      EXPECT_EQ(o.store->getFloat(x.key, 99.0f), 99.0f);
    } else if (std::isnan(x.v.f)) {
      // NaN compares unequal even to itself, so it needs its own check.
      EXPECT_TRUE(std::isnan(o.store->getFloat(x.key, 99.0f)));
    } else {
      const float got = o.store->getFloat(x.key, 99.0f);
      EXPECT_EQ(got, x.v.f);
      // -0.0f equals 0.0f, so only the sign bit shows that the minus survived.
      EXPECT_EQ(std::signbit(got), std::signbit(x.v.f));
      EXPECT_EQ(o.store->getInt(x.key, 99), 99);
    }
  }
  // The file reads plainly in the sqlite3 tool.
  const std::string file = tmp.file("prefs.sqlite3");
  EXPECT_EQ(query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // Capitals sort before small letters, so the order is Senstivity, TotalCoins, nan. 1.7f widened
  // to a double is 1.70000004768..., printed to 15 digits. NaN is kept as text because SQLite
  // turns a NaN number into NULL, which a NOT NULL column refuses.
  EXPECT_EQ(query(file,
                  "SELECT type || ' ' || typeof(value) || ' ' || value FROM prefs "
                  "WHERE key IN ('TotalCoins', 'Senstivity', 'nan') ORDER BY key"),
            (std::vector<std::string>{"float real 1.70000004768372", "int integer 1250", "float text nan"}));
}

TEST(SqlitePrefs, DeleteAllAndRetypingSurviveReopening) {
  TempDir tmp;
  {
    Opened o(tmp.path());
    o.store->setInt("TotalCoins", 900);
    o.store->setInt("k", 1);
    o.store->commit();
  }
  {
    Opened o(tmp.path());
    o.store->deleteAll();
    // Set after deleteAll in the same commit, and with another type than the stored int: the
    // clearing must not take the new value with it, nor the old type stay.
    o.store->setFloat("k", 2.5f);
    o.store->commit();
  }
  {
    Opened o(tmp.path());
    EXPECT_EQ(o.store->getInt("TotalCoins", -1), -1);
    EXPECT_EQ(o.store->getFloat("k"), 2.5f);
    // A commit with nothing but the clearing in it must still empty the table.
    o.store->deleteAll();
    o.store->commit();
  }
  EXPECT_EQ(query(tmp.file("prefs.sqlite3"), "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
}

TEST(SqlitePrefs, CreatesMissingFolders) {
  TempDir tmp;
  const std::string dir = tmp.file("a/b/quarantine-line");
  {
    Opened o(dir);
    o.store->setInt("OpenLevels", 4);
    o.store->commit();
    EXPECT_TRUE(o.log.empty());
  }
  // The temporary store lives until the end of the full expression, long enough for the read.
  EXPECT_EQ(Opened(dir).store->getInt("OpenLevels"), 4);
}

TEST(SqlitePrefs, UnusableFolderStillGivesAWorkingStore) {
  TempDir tmp;
  writeBytes(tmp.file("file"), "x");
  Opened o(tmp.file("file/sub"));  // A folder inside a plain file cannot be made.
  // Stops the test here if nothing was logged, since the next line indexes the log.
  ASSERT_EQ(o.log.size(), 1u);
  EXPECT_NE(o.log[0].find("file/sub"), std::string::npos) << o.log[0];
  o.store->setInt("a", 1);
  o.store->commit();
  EXPECT_EQ(o.store->getInt("a"), 1);
  // One line came from opening and one more from the calls since; the value itself is still served
  // from memory.
  EXPECT_EQ(o.log.size(), 2u);
}

// One way to spoil the store's file, and how to tell that the copy set aside still holds what was
// there.
struct DamageCase {
  const char* name;
  // Gets the path the store will use and runs before the store under test is opened.
  std::function<void(const std::string& file)> make;
  // For a kept database, a query and its answer that show the data is still there; otherwise the
  // copy must be byte for byte what was found.
  const char* keptQuery;
  const char* keptAnswer;
  // A key the old file held, which must read as absent in the new store; null when there is none
  // to ask for.
  const char* keyThatWasThere;
};

TEST(SqlitePrefs, DamagedOrForeignFileIsKeptAsideAndReplaced) {
  const std::vector<DamageCase> cases = {
      {"garbage bytes",
       [](const std::string& f) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeBytes(f, bytes);
       },
       nullptr, nullptr, nullptr},
      {"zero-filled", [](const std::string& f) { writeBytes(f, std::string(8192, '\0')); }, nullptr, nullptr,
       nullptr},
      {"truncated half way",
       [](const std::string& f) {
         {
           // Builds a real store through the backend. The block closes it before the bytes are
           // read, because SQLite may hold recent changes in a separate log until the last
           // connection closes.
           Opened o(fs::path(f).parent_path().string());
           for (int i = 0; i < 2000; ++i) o.store->setInt("key" + std::to_string(i), i);
           o.store->commit();
         }
         const std::string bytes = readBytes(f);
         // Makes sure half the file is still more than 4096 bytes, so the cut leaves the start of
         // a real database. A failure here leaves only this lambda, not the whole test.
         ASSERT_GT(bytes.size(), 8192u);
         writeBytes(f, bytes.substr(0, bytes.size() / 2));
       },
       nullptr, nullptr, "key1"},
      {"foreign database",
       [](const std::string& f) {
         query(f, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
       },
       "SELECT name FROM scores", "a", nullptr},
      {"our table beside a foreign one",
       [](const std::string& f) {
         query(f, std::string(kOurTable) +
                      "INSERT INTO prefs VALUES('TotalCoins', 'int', 5);"
                      "CREATE TABLE scores(name TEXT);");
       },
       "SELECT value FROM prefs", "5", "TotalCoins"},
      {"prefs table of another shape",
       [](const std::string& f) {
         // The table has the expected name but other columns, so the name alone must not be enough
         // to accept the file.
         query(f,
               "CREATE TABLE prefs(name TEXT PRIMARY KEY, score INTEGER);"
               "INSERT INTO prefs VALUES('TotalCoins', 5);");
       },
       "SELECT score FROM prefs", "5", "TotalCoins"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string file = tmp.file("prefs.sqlite3");
    const std::string kept = file + ".bad-1";
    c.make(file);
    // Taken after the damage and before the store opens, as the reference for the byte comparison.
    const std::string before = readBytes(file);
    {
      Opened o(tmp.path());
      ASSERT_EQ(o.log.size(), 1u);
      EXPECT_NE(o.log[0].find(kept), std::string::npos) << o.log[0];
      if (c.keyThatWasThere) {
        EXPECT_EQ(o.store->getInt(c.keyThatWasThere, -1), -1);
      }
      o.store->setInt("Grenade", 2);
      o.store->commit();
      EXPECT_FALSE(o.store->dirty());
      EXPECT_EQ(o.log.size(), 1u);
    }
    // Must come before the query, which would otherwise create an empty database under this name.
    ASSERT_TRUE(fs::exists(kept));
    if (c.keptQuery) {
      EXPECT_EQ(query(kept, c.keptQuery), std::vector<std::string>{c.keptAnswer});
    } else {
      EXPECT_EQ(readBytes(kept), before) << "the kept copy is untouched";
    }
    // The replacement is an ordinary store: it opens without a word and holds what was saved after
    // the move.
    Opened again(tmp.path());
    EXPECT_TRUE(again.log.empty());
    EXPECT_EQ(again.store->getInt("Grenade"), 2);
  }
}

// Only plain damage moves a store aside; a file that merely cannot be opened keeps the player's
// progress where it is and the run goes on without saving.
TEST(SqlitePrefs, AFileThatCannotBeOpenedIsLeftWhereItIs) {
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
      {"a dangling link",
       [](const std::string& f) { fs::create_symlink("/no/such/drive/prefs.sqlite3", f); }},
      {"a named pipe", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
      {"a folder", [](const std::string& f) { fs::create_directory(f); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TempDir tmp;
    const std::string file = tmp.file("prefs.sqlite3");
    make(file);
    PrefsOpening opening;
    std::vector<std::string> log;
    PrefsStore store(makeSqlitePrefsBackend(
        tmp.path(), [&](std::string_view l) { log.emplace_back(l); }, &opening));
    // The backend reports through this out parameter that it can neither read nor write the file,
    // while the store on top still accepts values.
    EXPECT_EQ(opening.access, PrefsAccess::None);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot use " + file), std::string::npos) << log[0];
    store.setInt("a", 1);
    EXPECT_FALSE(store.commit());
    EXPECT_NE(store.failure().find(file), std::string::npos) << store.failure();
    // Looks at the entry itself without following links; a dangling link moved to this name would
    // otherwise count as missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".bad-1")));
  }
}

TEST(SqlitePrefs, ASecondBackendOnTheFolderFindsItInUse) {
  TempDir tmp;
  Opened first(tmp.path());
  first.store->setInt("TotalCoins", 1025);
  ASSERT_TRUE(first.store->commit());
  PrefsOpening opening;
  // The first store is still open on the folder, so this backend must load nothing and refuse to
  // commit.
  auto second = makeSqlitePrefsBackend(tmp.path(), {}, &opening);
  EXPECT_EQ(opening.access, PrefsAccess::InUse);
  EXPECT_TRUE(second->loadAll().empty());
  EXPECT_FALSE(second->commit(true, {}));
  second.reset();
  EXPECT_EQ(first.store->getInt("TotalCoins"), 1025);
  // Closing the first store lets go of the folder. The next one then gets full access and finds
  // 1025 in the file.
  first.store.reset();
  PrefsOpening later;
  EXPECT_EQ(PrefsStore(makeSqlitePrefsBackend(tmp.path(), {}, &later)).getInt("TotalCoins"), 1025);
  EXPECT_EQ(later.access, PrefsAccess::ReadWrite) << "the lock goes with the backend";
}

// An immutable file and folder (root may write anything else) stand for a read-only store.
TEST(SqlitePrefs, AReadOnlyStoreIsReadAndRefusesChanges) {
  TempDir tmp;
  {
    Opened o(tmp.path());
    o.store->setInt("TotalCoins", 1025);
    o.store->setFloat("Sensitivity", 2.5f);
    ASSERT_TRUE(o.store->commit());
  }
  const std::string file = tmp.file("prefs.sqlite3");
  // The folder is frozen too, so no file can be added beside the database. Where chattr fails, for
  // want of rights or support, the test is skipped.
  if (std::system(("chattr +i '" + file + "' '" + tmp.path() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no immutable files here";
  PrefsOpening opening;
  std::vector<std::string> log;
  {
    PrefsStore store(makeSqlitePrefsBackend(
        tmp.path(), [&](std::string_view l) { log.emplace_back(l); }, &opening));
    EXPECT_EQ(store.getInt("TotalCoins"), 1025);
    EXPECT_EQ(store.getFloat("Sensitivity"), 2.5f);
    store.setInt("TotalCoins", 2000);
    EXPECT_FALSE(store.commit());
    EXPECT_EQ(store.getInt("TotalCoins"), 2000) << "play goes on in memory";
  }
  // Undone before the ASSERT below can end the test early, since an immutable folder could not be
  // removed by TempDir.
  std::system(("chattr -i '" + file + "' '" + tmp.path() + "'").c_str());
  EXPECT_EQ(opening.access, PrefsAccess::ReadOnly);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log[0].find("changes will not be saved"), std::string::npos) << log[0];
  // The refused 2000 never reached the file.
  EXPECT_EQ(Opened(tmp.path()).store->getInt("TotalCoins"), 1025);
}

TEST(SqlitePrefs, KeptCopyTakesTheFirstFreeNameAndItsLog) {
  TempDir tmp;
  const std::string file = tmp.file("prefs.sqlite3");
  writeBytes(file, "not a database, not at all");
  writeBytes(file + "-wal", "stale log");
  writeBytes(file + ".bad-1", "an older copy");
  // Only a log has this number, yet the number counts as taken: the stale log moves along with the
  // database and would land on this one. The first free name is therefore .bad-3.
  writeBytes(file + ".bad-2-wal", "the log of an older copy");
  {
    Opened o(tmp.path());
    ASSERT_EQ(o.log.size(), 1u);
    EXPECT_NE(o.log[0].find(file + ".bad-3"), std::string::npos) << o.log[0];
    o.store->setInt("a", 1);
    o.store->commit();
  }
  EXPECT_EQ(readBytes(file + ".bad-1"), "an older copy");
  EXPECT_EQ(readBytes(file + ".bad-3"), "not a database, not at all");
  EXPECT_EQ(readBytes(file + ".bad-3-wal"), "stale log");
  EXPECT_EQ(Opened(tmp.path()).store->getInt("a"), 1);
}

TEST(SqlitePrefs, UnreadableRowsAreSkippedWithOneLine) {
  TempDir tmp;
  // Same columns as ours but without the type check, as a hand edit might leave it.
  query(tmp.file("prefs.sqlite3"),
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);"
        "INSERT INTO prefs VALUES"
        "('good', 'int', 5), ('goodf', 'float', 2.5), ('whole', 'float', 3),"
        "('minusinf', 'float', '-INF'),"
        "('string', 'string', 'hello'), ('nulltype', NULL, 1), ('null', 'int', NULL),"
        "('text', 'int', '12'), ('real', 'int', 1.5), ('huge', 'int', 4294967296),"
        "('hugef', 'float', 1e300), ('word', 'float', 'fast'), ('blob', 'int', x'01');");
  Opened o(tmp.path());
  ASSERT_EQ(o.log.size(), 1u);
  // Of the 13 rows four are readable: good, goodf, whole and minusinf. The other nine share a
  // single line.
  EXPECT_NE(o.log[0].find("skipped 9"), std::string::npos) << o.log[0];
  EXPECT_EQ(o.store->getInt("good"), 5);
  EXPECT_EQ(o.store->getFloat("goodf"), 2.5f);
  // A whole number in a float row is accepted, and so is infinity in capitals.
  EXPECT_EQ(o.store->getFloat("whole"), 3.0f);
  EXPECT_EQ(o.store->getFloat("minusinf"), -std::numeric_limits<float>::infinity());
  // 4294967296 is 2^32, which would become 0 if cut to 32 bits. '12' stays text because the value
  // column has no declared type to convert it.
  for (const char* k : {"string", "nulltype", "null", "text", "real", "huge", "blob"}) {
    EXPECT_EQ(o.store->getInt(k, -7), -7) << k;
  }
  // 1e300 is far beyond the largest float, about 3.4e38.
  for (const char* k : {"hugef", "word"}) EXPECT_EQ(o.store->getFloat(k, -7.0f), -7.0f) << k;
  // Writing a skipped key replaces the bad row.
  o.store->setInt("text", 12);
  o.store->commit();
  EXPECT_EQ(query(tmp.file("prefs.sqlite3"), "SELECT typeof(value) FROM prefs WHERE key='text'"),
            std::vector<std::string>{"integer"});
}

TEST(SqlitePrefs, LockedFileFailsTheCommitAndTheNextOneRetries) {
  TempDir tmp;
  Opened o(tmp.path());
  o.store->setInt("before", 1);
  o.store->commit();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(tmp.file("prefs.sqlite3").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once instead of at the first write, so the store's commit is
  // sure to meet it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  o.store->deleteAll();
  o.store->setInt("during", 2);
  o.store->commit();
  EXPECT_TRUE(o.store->dirty());
  EXPECT_EQ(o.log.size(), 2u) << "the backend's reason and the store's line";
  o.store->commit();
  // A repeated failure for the same reason adds no lines, so retrying does not flood the log.
  EXPECT_EQ(o.log.size(), 2u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The retry must carry the earlier deleteAll as well as the new value; otherwise "before" would
  // come back on reopening.
  o.store->commit();
  EXPECT_FALSE(o.store->dirty());
  // Closed first, because a second store on the same folder would find it in use.
  o.store.reset();
  Opened again(tmp.path());
  EXPECT_EQ(again.store->getInt("before", -1), -1);
  EXPECT_EQ(again.store->getInt("during"), 2);
}

}  // namespace
}  // namespace ql

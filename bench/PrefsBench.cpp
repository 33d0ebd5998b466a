// Saved progress: what a read and a write cost next to a bare hash map, and what the end-of-frame
// commit costs next to the least SQLite can do for the same rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace {

// Times one workload of 1000 named settings against a std::unordered_map, a ql::PrefsStore and a
// bare SQLite table. keys() and order() build their lists on the first call and return the same
// ones afterwards. The read and write pairs keep the store on a memory backend and visit keys in
// the same shuffled order, so the key lookup costs both sides the same. The commit pair works on
// files in a TempDir and rewrites the first keys of the list in each iteration.
constexpr int kKeyCount = 1000;

// The arsenal's per-gun keys, then filler up to kKeyCount.
const std::vector<std::string>& keys() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> k;
    const char* suffixes[] = {"Damage",  "Accuracy",        "Reload", "Magzine",
                              "Upgrade", "FirstTimeActive", "Amoo",   "FirstTimeAmoo"};
    // Eight suffixed keys plus a price and an upgrade key make ten per gun, 420 for the 42 guns.
    for (int gun = 0; gun < 42; ++gun) {
      for (const char* s : suffixes) k.push_back(std::to_string(gun) + s);
      k.push_back("price" + std::to_string(gun));
      k.push_back("upgrade" + std::to_string(gun));
    }
    // The bound is the list's size, not i: after the 420 gun keys this adds extra0 to extra579.
    for (int i = 0; static_cast<int>(k.size()) < kKeyCount; ++i) {
      k.push_back("extra" + std::to_string(i));
    }
    return k;
  }();
  return all;
}

// A fixed shuffled order of key indexes, so neither side reads its table in memory order.
const std::vector<int>& order() {
  static const std::vector<int> o = [] {
    std::vector<int> v(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) v[static_cast<size_t>(i)] = i;
    // The fixed seed repeats the same order in every run of one build, so timings stay comparable.
    std::shuffle(v.begin(), v.end(), std::mt19937(42));
    return v;
  }();
  return o;
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X's in place, so it needs a writable buffer; path_ stays empty if it
    // fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "ql-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_MapRead(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kKeyCount; ++i) map[keys()[static_cast<size_t>(i)]] = i;
  size_t n = 0;
  for (auto _ : state) {
    // n runs on without limit and the remainder wraps it, so the walk starts again after 1000
    // reads.
    const std::string& key = keys()[static_cast<size_t>(order()[n++ % kKeyCount])];
    auto it = map.find(key);
    // Using the value here stops the compiler from dropping the lookup.
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
  }
}
BENCHMARK(BM_MapRead);

void BM_StoreRead(benchmark::State& state) {
  ql::PrefsStore store(ql::makeMemoryPrefsBackend());
  for (int i = 0; i < kKeyCount; ++i) store.setInt(keys()[static_cast<size_t>(i)], i);
  // Commits the setup's writes, so the timed reads start with nothing pending.
  store.commit();
  size_t n = 0;
  for (auto _ : state) {
    const std::string& key = keys()[static_cast<size_t>(order()[n++ % kKeyCount])];
    benchmark::DoNotOptimize(store.getInt(key));
  }
}
BENCHMARK(BM_StoreRead);

void BM_MapWrite(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kKeyCount; ++i) map[keys()[static_cast<size_t>(i)]] = i;
  size_t n = 0;
  for (auto _ : state) {
    const std::string& key = keys()[static_cast<size_t>(order()[n % kKeyCount])];
    // n advances here, after picking the key above. A key written with 3 gets 1003 on the next
    // pass, so repeated writes keep changing the value.
    map[key] = static_cast<int>(n++);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapWrite);

void BM_StoreWrite(benchmark::State& state) {
  ql::PrefsStore store(ql::makeMemoryPrefsBackend());
  for (int i = 0; i < kKeyCount; ++i) store.setInt(keys()[static_cast<size_t>(i)], i);
  // The loop never commits, so after this only the cost of setInt is timed.
  store.commit();
  size_t n = 0;
  for (auto _ : state) {
    const std::string& key = keys()[static_cast<size_t>(order()[n % kKeyCount])];
    store.setInt(key, static_cast<int>(n++));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StoreWrite);

// Arg: changed keys per commit. Each iteration is one frame: change them, commit.
void BM_StoreCommitSqlite(benchmark::State& state) {
  // Declared before the store, so it is destroyed after it and the directory outlives the store
  // that uses it.
  TempDir dir;
  ql::PrefsStore store(ql::makeSqlitePrefsBackend(dir.path(), {}));
  for (int i = 0; i < kKeyCount; ++i) store.setInt(keys()[static_cast<size_t>(i)], i);
  store.commit();
  const int changed = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // From the second frame on, each value differs from the one last committed. With an argument
    // of 10 the keys are exactly those of gun 0, from 0Damage to upgrade0.
    for (int i = 0; i < changed; ++i) store.setInt(keys()[static_cast<size_t>(i)], frame);
    store.commit();
  }
  if (store.dirty()) state.SkipWithError("commit failed");
  state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_StoreCommitSqlite)->Arg(10)->Arg(1000);

// The floor: the same rows through one prepared INSERT OR REPLACE in one transaction, on a file
// set up like the store's.
void BM_RawSqliteCommit(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  const std::string file = dir.path() + "/raw.sqlite3";
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL "
                   "CHECK(type IN ('int','float')), value NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot set up the database");
    // A failed sqlite3_open can still hand back a handle that needs closing, and closing a null
    // one does nothing.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'int', ?2)", -1, &upsert,
                     nullptr);
  // Runs one transaction over the first rows keys. Each statement is reset after its step so that
  // it can run again, and the result is that of COMMIT.
  auto write = [&](int rows, int value) {
    sqlite3_step(begin);
    sqlite3_reset(begin);
    for (int i = 0; i < rows; ++i) {
      const std::string& key = keys()[static_cast<size_t>(i)];
      // SQLITE_STATIC makes SQLite use the string without copying it, which holds because keys()
      // lives until the program ends.
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, value);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    }
    const bool ok = sqlite3_step(commit) == SQLITE_DONE;
    sqlite3_reset(commit);
    return ok;
  };
  // Fills the table before timing, so the loop replaces existing rows instead of growing the
  // table.
  write(kKeyCount, 0);
  const int changed = static_cast<int>(state.range(0));
  int frame = 0;
  bool ok = true;
  // write stands before ok in the condition, so a failed frame is remembered but later frames
  // still run.
  for (auto _ : state) ok = write(changed, ++frame) && ok;
  if (!ok) state.SkipWithError("commit failed");
  state.SetItemsProcessed(state.iterations() * changed);
  // Statements go before the connection: sqlite3_close refuses to close while any is still open.
  sqlite3_finalize(begin);
  sqlite3_finalize(commit);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteCommit)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();

/*
 * Drives PrefsStore over an in-memory backend to pin down what reads return, when a write counts
 * as a change and what a commit sends. Two tables cover plain reads and short write sequences; the
 * tests after them cover longer histories, such as failure, retry and recovery. Most go through
 * MemoryStore, which gives the backend to the store but keeps a raw pointer to it, so a test can
 * compare the store's view with the backend's rows, count commit calls and switch failures on.
 * Writes reach the backend only through commit(), so checks on its rows come after that call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsBackend.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {
namespace {

// The number field that the type does not use is set to zero here and in floatRow. The write table
// compares both fields of a row, so an int 3 left behind in i after "k" becomes a float would fail
// the test.
PrefRow intRow(std::string key, int v) { return PrefRow{std::move(key), {PrefType::Int, v, 0.0f}}; }
PrefRow floatRow(std::string key, float v) { return PrefRow{std::move(key), {PrefType::Float, 0, v}}; }

// A store over a memory backend whose commits the test can watch and break.
struct MemoryStore {
  // The log callback captures this, so a MemoryStore must stay where it was built: a moved one
  // would still log into the old object.
  explicit MemoryStore(std::vector<PrefRow> initial = {}) {
    auto be = std::make_unique<MemoryPrefsBackend>(std::move(initial));
    // Taken before the move below, which leaves be null. The pointer is for looking only; the
    // store owns the backend.
    backend = be.get();
    store = std::make_unique<PrefsStore>(std::move(be), [this](std::string_view l) { log.emplace_back(l); });
  }
  MemoryPrefsBackend* backend = nullptr;
  std::vector<std::string> log;
  // Declared last so that it is destroyed first, while the log its callback writes to still
  // exists.
  std::unique_ptr<PrefsStore> store;
};

// One read against preset rows. Defaults and expected values are doubles so that one field serves
// both types: a double holds every 32-bit int and every float exactly, so the casts back lose
// nothing, even at the limits.
struct ReadCase {
  const char* name;
  std::vector<PrefRow> stored;
  const char* key;
  PrefType readAs;
  double defaultValue;
  double expected;
};

TEST(PrefsStore, ReadsTable) {
  const float big = std::numeric_limits<float>::max();
  const std::vector<ReadCase> cases = {
      {"missing int reads the default", {}, "TotalCoins", PrefType::Int, 250, 250},
      {"missing float reads the default", {}, "Senstivity", PrefType::Float, 3.0, 3.0},
      {"stored int", {intRow("OpenLevels", 30)}, "OpenLevels", PrefType::Int, 0, 30},
      {"stored int at the limit",
       {intRow("k", std::numeric_limits<int>::min())},
       "k",
       PrefType::Int,
       0,
       std::numeric_limits<int>::min()},
      {"stored float", {floatRow("Senstivity", 1.25f)}, "Senstivity", PrefType::Float, 0, 1.25},
      {"stored float at the limit", {floatRow("f", big)}, "f", PrefType::Float, 0, big},
      {"float read as int is the default", {floatRow("Music", 1.0f)}, "Music", PrefType::Int, 9, 9},
      {"int read as float is the default",
       {intRow("Senstivity", 2)},
       "Senstivity",
       PrefType::Float,
       0.5,
       0.5},
      {"key match is exact, not a prefix", {intRow("13Damage", 80)}, "3Damage", PrefType::Int, 0, 0},
      {"key match is case-sensitive", {intRow("IsFirstTIme", 1)}, "IsFirstTime", PrefType::Int, 0, 0},
      {"the empty key is a key", {intRow("", 5)}, "", PrefType::Int, 0, 5},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore m(c.stored);
    // The getter follows readAs, not the type of the stored row, which is what lets a case read a
    // float as an int and expect the default.
    if (c.readAs == PrefType::Int) {
      EXPECT_EQ(m.store->getInt(c.key, static_cast<int>(c.defaultValue)), static_cast<int>(c.expected));
    } else {
      EXPECT_EQ(m.store->getFloat(c.key, static_cast<float>(c.defaultValue)), static_cast<float>(c.expected));
    }
    EXPECT_FALSE(m.store->dirty()) << "loading is not a change";
  }
  // With the default argument left out, a missing key reads as zero.
  MemoryStore empty;
  EXPECT_EQ(empty.store->getInt("x"), 0);
  EXPECT_EQ(empty.store->getFloat("x"), 0.0f);
}

// What a sequence of writes leaves in memory and, after commit(), in the backend.
struct WriteCase {
  const char* name;
  std::vector<PrefRow> stored;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they work only
  // on the store passed in.
  void (*act)(PrefsStore&);
  std::vector<PrefRow> expectedRows;  // Backend rows after the commit, in key order.
  bool expectDirty;                   // Before the commit.
};

TEST(PrefsStore, WritesAndCommitsTable) {
  const std::vector<WriteCase> cases = {
      {"new key", {}, [](PrefsStore& s) { s.setInt("Grenade", 2); }, {intRow("Grenade", 2)}, true},
      {"overwrite",
       {intRow("Grenade", 2)},
       [](PrefsStore& s) { s.setInt("Grenade", 1); },
       {intRow("Grenade", 1)},
       true},
      {"writing the stored value is no change",
       {intRow("Music", 1)},
       [](PrefsStore& s) { s.setInt("Music", 1); },
       {intRow("Music", 1)},
       false},
      {"a write then its undo still commits the final value",
       {intRow("Music", 0)},
       [](PrefsStore& s) {
         // The value goes 0, 1, 0 and ends equal to the stored one, yet the store stays dirty: a
         // change is judged against the current value at each write, not against the last commit.
         s.setInt("Music", 1);
         s.setInt("Music", 0);
       },
       {intRow("Music", 0)},
       true},
      {"int overwritten by float changes the type",
       {intRow("k", 3)},
       [](PrefsStore& s) { s.setFloat("k", 3.0f); },
       {floatRow("k", 3.0f)},
       true},
      {"0.0 to -0.0 is a change",
       {floatRow("f", 0.0f)},
       [](PrefsStore& s) { s.setFloat("f", -0.0f); },
       {floatRow("f", -0.0f)},
       true},
      {"deleteAll clears every key, ours and others'",
       {intRow("TotalCoins", 900), intRow("sdk.consent", 1)},
       [](PrefsStore& s) { s.deleteAll(); },
       {},
       true},
      {"deleteAll then write keeps only the new write",
       {intRow("TotalCoins", 900), intRow("OpenLevels", 4)},
       [](PrefsStore& s) {
         // This write comes before the clear and must vanish with it, so OpenLevels is expected in
         // neither its old value 4 nor its new value 5.
         s.setInt("OpenLevels", 5);
         s.deleteAll();
         s.setInt("TotalCoins", 10);
       },
       {intRow("TotalCoins", 10)},
       true},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore m(c.stored);
    c.act(*m.store);
    EXPECT_EQ(m.store->dirty(), c.expectDirty);
    m.store->commit();
    EXPECT_FALSE(m.store->dirty());
    // A clean store must not call the backend at all, so expectDirty also predicts the number of
    // calls.
    EXPECT_EQ(m.backend->commitCalls(), c.expectDirty ? 1 : 0);
    std::vector<PrefRow> rows;
    for (const auto& [k, v] : m.backend->rows()) rows.push_back(PrefRow{k, v});
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(rows.size(), c.expectedRows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].key, c.expectedRows[i].key);
      EXPECT_EQ(rows[i].value.type, c.expectedRows[i].value.type);
      EXPECT_EQ(rows[i].value.i, c.expectedRows[i].value.i);
      // 0.0f == -0.0f is true, so the value comparison below cannot tell them apart; the sign bit
      // can.
      EXPECT_EQ(std::signbit(rows[i].value.f), std::signbit(c.expectedRows[i].value.f));
      EXPECT_EQ(rows[i].value.f, c.expectedRows[i].value.f);
    }
    // Reads agree with what was committed.
    for (const PrefRow& r : c.expectedRows) {
      if (r.value.type == PrefType::Int) {
        // No expected row holds -1, so a key missing from memory cannot pass by returning the
        // default.
        EXPECT_EQ(m.store->getInt(r.key, -1), r.value.i);
      } else {
        EXPECT_EQ(m.store->getFloat(r.key, -1), r.value.f);
      }
    }
    EXPECT_TRUE(m.log.empty());
  }
}

TEST(PrefsStore, OnlyChangedKeysAreSent) {
  MemoryStore m({intRow("a", 1), intRow("b", 2), intRow("c", 3)});
  m.store->setInt("b", 20);
  m.store->commit();
  // Wipe the backend behind the store's back: a commit that resent everything would show.
  m.backend->commit(true, {});
  m.store->setInt("c", 30);
  m.store->commit();
  ASSERT_EQ(m.backend->rows().size(), 1u);
  EXPECT_EQ(m.backend->rows().begin()->first, "c");
  m.store->commit();  // Nothing changed: the backend is not asked.
  // Three calls: the store's commits of "b" and "c", and the direct wipe between them.
  EXPECT_EQ(m.backend->commitCalls(), 3);
}

// Follows one store through failure, repeated failure, recovery and a new failure. The pending
// clear and writes must survive until a commit succeeds, and the log grows only when the outcome
// changes: 1, still 1, 2, then 3 lines.
TEST(PrefsStore, FailedCommitKeepsChangesAndRetries) {
  MemoryStore m({intRow("TotalCoins", 100), intRow("OpenLevels", 3)});
  m.store->deleteAll();
  m.store->setInt("TotalCoins", 5);
  m.backend->setFailCommits(true);
  m.store->commit();
  EXPECT_TRUE(m.store->dirty());
  EXPECT_EQ(m.log.size(), 1u) << "a failed commit is logged";
  EXPECT_EQ(m.store->getInt("TotalCoins"), 5) << "memory keeps the write";

  m.store->setInt("Grenade", 2);
  m.store->commit();
  // No write precedes this commit, but the changes still pending make it try the backend again,
  // giving the third call.
  m.store->commit();
  EXPECT_EQ(m.backend->commitCalls(), 3);
  EXPECT_EQ(m.log.size(), 1u) << "a run of failures is logged once, not once per frame";
  EXPECT_EQ(m.backend->rows().at("OpenLevels").i, 3) << "failed commits changed nothing";

  m.backend->setFailCommits(false);
  m.store->commit();
  EXPECT_FALSE(m.store->dirty());
  ASSERT_EQ(m.log.size(), 2u) << "recovery is logged";
  // The retry carried the clear and both writes, the one before and the one after the failure.
  const auto& rows = m.backend->rows();
  // OpenLevels is gone, which shows that the clear was retried too; had only the writes been kept,
  // there would be three rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at("TotalCoins").i, 5);
  EXPECT_EQ(rows.at("Grenade").i, 2);

  // The next failure is news again.
  m.backend->setFailCommits(true);
  // The value must differ from the committed 2. Writing 2 again would leave the store clean, and
  // the commit would neither reach the backend nor fail.
  m.store->setInt("Grenade", 1);
  m.store->commit();
  EXPECT_EQ(m.log.size(), 3u);
}

TEST(PrefsStore, WithoutBackendWorksInMemoryAndSaysSo) {
  // Declared before the store, whose callback holds a reference to it, so it outlives the store.
  std::vector<std::string> log;
  PrefsStore store(nullptr, [&](std::string_view l) { log.emplace_back(l); });
  store.setInt("a", 1);
  store.commit();
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(log.size(), 2u);  // No backend; first failed commit.
}

TEST(PrefsStore, MemoryFactoryStartsEmpty) {
  PrefsStore store(makeMemoryPrefsBackend());
  store.setFloat("Senstivity", 2.5f);
  store.commit();
  // No log callback is passed here, so the cleared flag is the sign that the commit succeeded;
  // without a backend it stays set, as the test above shows.
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.getFloat("Senstivity"), 2.5f);
}

}  // namespace
}  // namespace ql

#include "platform/prefs/PrefsStore.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace ql {

namespace {

// Lets the map be searched with a string_view, so reads never build a std::string.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Floats compare by bits: 0.0 -> -0.0 is a change worth saving, and NaN -> NaN is not.
bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.type != b.type) return false;
  if (a.type == PrefType::Int) return a.i == b.i;
  std::uint32_t x = 0, y = 0;
  std::memcpy(&x, &a.f, sizeof x);
  std::memcpy(&y, &b.f, sizeof y);
  return x == y;
}

struct Entry {
  PrefValue value;
  bool dirty = false;
};

}  // namespace

struct PrefsStore::Impl {
  std::unique_ptr<PrefsBackend> backend;
  PrefsLogFn log;
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  Map values;
  // Entries changed since the last good commit. Map nodes never move, so these stay valid until
  // an entry is erased, which only deleteAll() does (and it clears this list too).
  std::vector<Map::value_type*> dirtyKeys;
  bool clearFirst = false;
  // Consecutive failed commits; only the first of a run is logged, so a full disk does not flood
  // the log once per frame.
  int failedCommits = 0;

  void say(std::string_view line) const {
    if (log) log(line);
  }

  const PrefValue* find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second.value;
  }

  void set(std::string_view key, const PrefValue& v) {
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), Entry{v, false}).first;
    } else if (sameValue(it->second.value, v)) {
      return;
    } else {
      it->second.value = v;
    }
    if (!it->second.dirty) {
      it->second.dirty = true;
      dirtyKeys.push_back(&*it);
    }
  }
};

PrefsStore::PrefsStore(std::unique_ptr<PrefsBackend> backend, PrefsLogFn log)
    : impl_(std::make_unique<Impl>()) {
  impl_->backend = std::move(backend);
  impl_->log = std::move(log);
  if (!impl_->backend) {
    impl_->say("prefs: no storage backend; progress will not be saved");
    return;
  }
  for (PrefRow& row : impl_->backend->loadAll()) {
    // A backend should not hand out a key twice; if it does, the last row wins, as it would have
    // on disk.
    impl_->values.insert_or_assign(std::move(row.key), Entry{row.value, false});
  }
}

PrefsStore::~PrefsStore() = default;

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  const PrefValue* v = impl_->find(key);
  return v && v->type == PrefType::Int ? v->i : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  const PrefValue* v = impl_->find(key);
  return v && v->type == PrefType::Float ? v->f : defaultValue;
}

void PrefsStore::setInt(std::string_view key, int value) {
  impl_->set(key, PrefValue{PrefType::Int, value, 0.0f});
}

void PrefsStore::setFloat(std::string_view key, float value) {
  impl_->set(key, PrefValue{PrefType::Float, 0, value});
}

void PrefsStore::deleteAll() {
  impl_->values.clear();
  impl_->dirtyKeys.clear();
  impl_->clearFirst = true;
}

bool PrefsStore::dirty() const { return impl_->clearFirst || !impl_->dirtyKeys.empty(); }

std::string PrefsStore::failure() const {
  if (!impl_->backend) return "no storage";
  const std::string why = impl_->backend->failure();
  return why.empty() ? std::string("the store refused the changes") : why;
}

bool PrefsStore::commit() {
  Impl& m = *impl_;
  if (!dirty()) return true;
  std::vector<PrefRow> rows;
  rows.reserve(m.dirtyKeys.size());
  for (const Impl::Map::value_type* e : m.dirtyKeys) rows.push_back(PrefRow{e->first, e->second.value});
  const bool ok = m.backend && m.backend->commit(m.clearFirst, rows);
  if (!ok) {
    // Everything stays dirty; the next commit sends it again together with newer changes.
    if (m.failedCommits++ == 0) {
      m.say("prefs: saving " + std::to_string(rows.size()) +
            " changed key(s) failed; keeping them and retrying on the next commit");
    }
    return false;
  }
  if (m.failedCommits > 0) {
    m.say("prefs: saved again after " + std::to_string(m.failedCommits) + " failed commits");
    m.failedCommits = 0;
  }
  for (Impl::Map::value_type* e : m.dirtyKeys) e->second.dirty = false;
  m.dirtyKeys.clear();
  m.clearFirst = false;
  return true;
}

}  // namespace ql

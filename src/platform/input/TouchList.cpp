/*
 * Keeps two parallel arrays, touches_ for readers and tracking_ for bookkeeping, which grow and
 * shrink together so that one index serves both. Between two beginFrame calls, raw events arrive
 * through down, move and up, which look the finger up with findLive. Lifts, cancels and lost lifts
 * all meet in end, which marks the entry but leaves it in place; a later beginFrame removes it.
 * The time given to beginFrame is also the clock for tap counting.
 */
#include "platform/input/TouchList.h"

namespace ql {

void TouchList::beginFrame(float now) {
  now_ = now;
  // Compacts both arrays in place with the same index, so the survivors keep the order in which
  // they came down.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    TouchPhase p = touches_[i].phase;
    bool finished = (p == TouchPhase::Ended || p == TouchPhase::Canceled) && !tracking_[i].heldBackEnd;
    if (finished) continue;
    touches_[keep] = touches_[i];
    tracking_[keep] = tracking_[i];
    ++keep;
  }
  touches_.resize(keep);
  tracking_.resize(keep);
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    Tracking& k = tracking_[i];
    t.deltaPosition = {};
    // Deltas are measured from here, so several moves in one frame report their total rather than
    // the last step.
    k.frameStart = t.position;
    if (k.heldBackEnd) {
      t.phase = *k.heldBackEnd;
      k.heldBackEnd.reset();
    } else {
      t.phase = TouchPhase::Stationary;
    }
  }
}

// A lifted finger may still be listed but no longer matches, so its raw id can come down again in
// the same frame as a new entry.
int TouchList::findLive(std::int64_t raw) const {
  for (std::size_t i = 0; i < tracking_.size(); ++i)
    if (tracking_[i].down && tracking_[i].raw == raw) return static_cast<int>(i);
  return -1;
}

// Lifted touches that are still listed keep their ids reserved. With 0 and 2 in use this returns
// 1; the loop ends because the list is finite.
int TouchList::freeId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Touch& t : touches_) used = used || t.fingerId == id;
    if (!used) return id;
  }
}

std::optional<int> TouchList::idOf(std::int64_t raw) const {
  int i = findLive(raw);
  if (i < 0) return std::nullopt;
  return touches_[static_cast<std::size_t>(i)].fingerId;
}

std::optional<int> TouchList::down(std::int64_t raw, Vec2 pos) {
  // A second down for a finger we think is still down means its lift was lost: end it first.
  if (int old = findLive(raw); old >= 0) end(static_cast<std::size_t>(old), pos, true);
  int live = 0;
  for (const Tracking& k : tracking_) live += k.down ? 1 : 0;
  if (live >= kMaxTouches) return std::nullopt;

  Touch t;
  t.fingerId = freeId();
  t.position = pos;
  t.phase = TouchPhase::Began;
  // The gap runs from the last tap's lift to this press: lifted at 1.0 s and pressed at 1.2 s is
  // within the default 0.3 s.
  bool series = now_ - lastTapAt_ <= tapInterval && (pos - lastTapPos_).length() <= tapRadius;
  t.tapCount = series ? lastTapCount_ + 1 : 1;
  Tracking k;
  k.raw = raw;
  k.frameStart = pos;
  k.beganAt = now_;
  touches_.push_back(t);
  tracking_.push_back(k);
  return t.fingerId;
}

std::optional<int> TouchList::move(std::int64_t raw, Vec2 pos) {
  int found = findLive(raw);
  if (found < 0) return std::nullopt;
  auto i = static_cast<std::size_t>(found);
  Touch& t = touches_[i];
  t.position = pos;
  // A touch that began this frame stays Began with a zero delta; only its position follows the
  // finger.
  if (t.phase != TouchPhase::Began) {
    t.deltaPosition = pos - tracking_[i].frameStart;
    t.phase = TouchPhase::Moved;
  }
  return t.fingerId;
}

void TouchList::end(std::size_t i, Vec2 pos, bool canceled) {
  Touch& t = touches_[i];
  Tracking& k = tracking_[i];
  TouchPhase endPhase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  k.down = false;
  if (t.phase == TouchPhase::Began) {
    // Lifted in the frame it came down: let readers see it begin, then end next frame.
    t.position = pos;
    k.heldBackEnd = endPhase;
  } else {
    t.position = pos;
    t.deltaPosition = pos - k.frameStart;
    t.phase = endPhase;
  }
  if (!canceled && now_ - k.beganAt <= tapInterval) {
    lastTapAt_ = now_;
    lastTapPos_ = pos;
    lastTapCount_ = t.tapCount;
  } else {
    // A long press or a cancel breaks the series, so the next press counts as tap 1.
    lastTapCount_ = 0;
    lastTapAt_ = -1e9f;
  }
}

std::optional<int> TouchList::up(std::int64_t raw, Vec2 pos, bool canceled) {
  int found = findLive(raw);
  if (found < 0) return std::nullopt;
  auto i = static_cast<std::size_t>(found);
  if (canceled) pos = touches_[i].position;  // a cancel carries no position of its own
  end(i, pos, canceled);
  return touches_[i].fingerId;
}

void TouchList::cancelAll() {
  for (std::size_t i = 0; i < touches_.size(); ++i)
    if (tracking_[i].down) end(i, touches_[i].position, true);
}

}  // namespace ql

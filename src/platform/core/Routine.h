#pragma once
// Timed routines: C++20 coroutines owned by the engine. A routine body is a member function
// returning Routine that co_awaits one of the waits below:
//   co_await waitSeconds(1.5f);          game time (stands still at time scale 0)
//   co_await waitSecondsRealtime(0.5f);  unscaled time
//   co_await nextFrame();
//   co_await StartCoroutine(Other());    until that routine has finished or was stopped
// A routine never resumes in the frame in which it suspended.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace ql {

class RoutineScheduler;

enum class RoutineWait : uint8_t { None, GameSeconds, RealSeconds, Frame, Routine };

struct WaitSeconds {
  float seconds;
};
struct WaitSecondsRealtime {
  float seconds;
};
struct NextFrame {};
inline WaitSeconds waitSeconds(float s) { return {s}; }
inline WaitSecondsRealtime waitSecondsRealtime(float s) { return {s}; }
inline NextFrame nextFrame() { return {}; }

// Names a started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  bool running() const;
  explicit operator bool() const { return id != 0; }
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float waitAmount = 0;
    uint64_t waitFor = 0;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    co::suspend_always await_transform(WaitSeconds w) {
      wait = RoutineWait::GameSeconds;
      waitAmount = w.seconds;
      return {};
    }
    co::suspend_always await_transform(WaitSecondsRealtime w) {
      wait = RoutineWait::RealSeconds;
      waitAmount = w.seconds;
      return {};
    }
    co::suspend_always await_transform(NextFrame) {
      wait = RoutineWait::Frame;
      return {};
    }
    struct RoutineAwaiter {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(co::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    RoutineAwaiter await_transform(RoutineHandle h) {
      bool done = !h.running();
      if (!done) {
        wait = RoutineWait::Routine;
        waitFor = h.id;
      }
      return {done};
    }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

}  // namespace ql

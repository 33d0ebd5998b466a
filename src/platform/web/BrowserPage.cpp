#include "platform/web/BrowserPage.h"

#include <cstdlib>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

// The page's side lives in the shell's script (web/pre.js): it mounts the data folder on the
// browser's storage before main, coalesces the writes, and reports hiding and closing.
// The bodies below are JavaScript that the C preprocessor carries: no formatter may touch them
// (it would split "!==").
// clang-format off
EM_JS(char*, ql_page_query, (), {
  var s = location.search ? location.search.substring(1) : "";
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(char*, ql_storage_problem, (), {
  var s = Module.qlStorageProblem || "";
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
EM_JS(void, ql_save_storage, (int now), {
  if (Module.qlSaveStorage) Module.qlSaveStorage(!!now);
});
EM_JS(void, ql_announce_end, (int code), {
  if (Module.qlEnded) Module.qlEnded(code);
});
EM_JS(int, ql_touch_screen, (), {
  return (typeof matchMedia == "function" && matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
EM_JS(int, ql_pointer_locked, (), { return document.pointerLockElement ? 1 : 0; });
EM_JS(int, ql_page_width, (), { return window.innerWidth | 0; });
EM_JS(int, ql_page_height, (), { return window.innerHeight | 0; });
// clang-format on
#endif

namespace ql::browser {

namespace {

struct Visibility {
  std::function<void()> hidden, shown;
  std::function<std::string(const std::string&)> probe;
  std::string answer;  // the last probe's, alive until the next
};

Visibility& visibility() {
  static Visibility v;
  return v;
}

#ifdef __EMSCRIPTEN__
std::string taken(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

struct FrameLoop {
  std::function<bool()> frame;
  std::function<void()> done;
};

void runOne(void* arg) {
  auto* loop = static_cast<FrameLoop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<FrameLoop> owned(loop);
  if (owned->done) owned->done();
}
#endif

}  // namespace

bool inBrowser() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

std::string pageQuery() {
#ifdef __EMSCRIPTEN__
  return taken(ql_page_query());
#else
  return {};
#endif
}

void runFrames(std::function<bool()> frame, std::function<void()> done,
               [[maybe_unused]] bool asFastAsPossible) {
#ifdef __EMSCRIPTEN__
  auto* loop = new FrameLoop{std::move(frame), std::move(done)};
  emscripten_set_main_loop_arg(runOne, loop, 0, 0);
  // Headless runs are not tied to the display: the browser's immediate timing runs them back to
  // back while still letting the page breathe between turns.
  if (asFastAsPossible) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
#else
  while (frame()) {
  }
  if (done) done();
#endif
}

void announceEnd([[maybe_unused]] int code) {
#ifdef __EMSCRIPTEN__
  ql_announce_end(code);
#endif
}

std::string dataDir() { return "/save"; }

std::string storageProblem() {
#ifdef __EMSCRIPTEN__
  return taken(ql_storage_problem());
#else
  return {};
#endif
}

void saveStorage([[maybe_unused]] bool now) {
#ifdef __EMSCRIPTEN__
  ql_save_storage(now ? 1 : 0);
#endif
}

void onVisibility(std::function<void()> onHidden, std::function<void()> onShown) {
  visibility().hidden = std::move(onHidden);
  visibility().shown = std::move(onShown);
}

void setProbe(std::function<std::string(const std::string&)> probe) { visibility().probe = std::move(probe); }

bool touchScreen() {
#ifdef __EMSCRIPTEN__
  return ql_touch_screen() != 0;
#else
  return false;
#endif
}

bool pointerLocked() {
#ifdef __EMSCRIPTEN__
  return ql_pointer_locked() != 0;
#else
  return false;
#endif
}

double devicePixelRatio() {
#ifdef __EMSCRIPTEN__
  return emscripten_get_device_pixel_ratio();
#else
  return 1.0;
#endif
}

void pageSize(int& width, int& height) {
#ifdef __EMSCRIPTEN__
  width = ql_page_width();
  height = ql_page_height();
#else
  width = height = 0;
#endif
}

}  // namespace ql::browser

#ifdef __EMSCRIPTEN__
// Called by the page's script.
extern "C" EMSCRIPTEN_KEEPALIVE void ql_page_hidden() {
  if (auto& f = ql::browser::visibility().hidden) f();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* ql_probe(const char* request) {
  auto& v = ql::browser::visibility();
  v.answer = v.probe ? v.probe(request ? request : "") : std::string("{\"error\":\"not running\"}");
  return v.answer.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE void ql_page_shown() {
  if (auto& f = ql::browser::visibility().shown) f();
}
#endif

/*
 * Answers text requests about the running game with small JSON strings. probeGame() picks the
 * answer by the request's wording; the helpers above it read the engine, the interface nodes of
 * the window's scene and the recent frame times. Without a window there are no widgets to report,
 * while state, stored values and timings still work.
 */
#include "app/PageProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AdsOverlay.h"
#include "app/WindowLoop.h"
#include "game/level/GamePlayUIManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace ql {

namespace {

// Quotes and backslashes are escaped and control characters dropped, so the result stays a valid
// JSON string.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  char buf[48];
  // JSON has no NaN or infinity, so such a value is written as 0.
  std::snprintf(buf, sizeof buf, "%.4f", std::isfinite(v) ? v : 0.0);
  return buf;
}

constexpr const char* kAdClose = "Ad/Close";

bool adUp(Engine& engine) {
  const AdsSdk* sdk = engine.service<AdsSdk>();
  return sdk && sdk->screen().fullScreen.has_value();
}

// The widget's centre in the page's units (CSS pixels), where a finger would land on it. A
// full-screen advert's close control answers as "Ad/Close".
std::string widget(Engine& engine, WindowLoop* window, const std::string& path) {
  if (!window) return "{\"found\":false}";
  const int iw = window->scene().renderer().width(), ih = window->scene().renderer().height();
  const float pw = static_cast<float>(iw), ph = static_cast<float>(ih);
  // Layout is in the renderer's pixels, the answer in the window's units. With a renderer 2560
  // wide and a window 1280 wide the factor is 0.5, so a centre at 1200 is reported as 600. An
  // empty renderer falls back to 1.
  const float sx = pw > 0 ? static_cast<float>(window->window().width()) / pw : 1.0f;
  const float sy = ph > 0 ? static_cast<float>(window->window().height()) / ph : 1.0f;
  // The advert's close control is no node of the scene's interface, so its place is worked out
  // from the overlay's own rectangle.
  if (path == kAdClose) {
    if (!adUp(engine)) return "{\"found\":false}";
    const ScreenRect r = AdsOverlay::closeRect(iw, ih);
    return "{\"found\":true,\"x\":" + number((r.x + r.w / 2) * sx) +
           ",\"y\":" + number((r.y + r.h / 2) * sy) + ",\"interactable\":true}";
  }
  for (const UiNode& n : window->scene().ui().nodes()) {
    // The whole path must match, and the first node that has it answers.
    if (n.object->path() != path) continue;
    const float x = (n.windowRect.x + n.windowRect.w / 2) * sx,
                y = (n.windowRect.y + n.windowRect.h / 2) * sy;
    return "{\"found\":true,\"x\":" + number(x) + ",\"y\":" + number(y) +
           ",\"interactable\":" + (n.interactable ? "true" : "false") + "}";
  }
  return "{\"found\":false}";
}

// Every widget laid out in the last drawn frame that takes taps, by path.
std::string widgets(Engine& engine, WindowLoop* window) {
  std::string s = "[";
  // Listed first, so the size test below sees more than the bracket and puts a comma before the
  // next path.
  if (window && adUp(engine)) s += quoted(kAdClose);
  if (window)
    for (const UiNode& n : window->scene().ui().nodes()) {
      // A widget counts as tappable only when it is interactable and also blocks raycasts.
      if (!n.interactable || !n.blocksRaycasts) continue;
      if (s.size() > 1) s += ",";
      s += quoted(n.object->path());
    }
  return s + "]";
}

std::string state(Engine& engine) {
  std::string s = "{\"scene\":" + quoted(engine.activeSceneName()) +
                  ",\"level\":" + std::to_string(engine.prefs().getInt(keys::CurrentLevel, 0)) +
                  ",\"time\":" + number(engine.time().time) +
                  ",\"timeScale\":" + number(engine.time().timeScale);
  const GamePlayUIManager* m = GamePlayUIManager::instance.get();
  s += std::string(",\"inLevel\":") + (m && m->isActiveAndEnabled() ? "true" : "false");
  int zombies = 0;
  if (NpcRoster* r = NpcRoster::find(engine))
    for (const Ref<NpcAgent>& a : r->Npcs)
      if (a.get()) ++zombies;
  s += ",\"zombies\":" + std::to_string(zombies);
  s += std::string(",\"touchControls\":") +
       (InputFrame::of(engine).touch().touchControlsActive() ? "true" : "false");
  if (const Camera* cam = Camera::main(engine)) {
    const Vec3 p = cam->transform().position();
    const Vec3 f = cam->transform().rotation() * Vec3::forward();
    // Yaw is measured from +z towards +x, in degrees: looking along +z gives 0, along +x gives 90.
    s += ",\"camera\":{\"x\":" + number(p.x) + ",\"y\":" + number(p.y) + ",\"z\":" + number(p.z) +
         ",\"yaw\":" + number(std::atan2(f.x, f.z) * 57.29577951308232) + "}";
  }
  return s + "}";
}

std::string perf(const FrameTimes& t) {
  // The times sit in a ring of kKept slots. After 10 turns the first 10 slots are read, after 300
  // all 240; their order does not matter for a mean and a maximum.
  const long n = std::min<long>(t.count, FrameTimes::kKept);
  double sum = 0, worst = 0;
  for (long i = 0; i < n; ++i) {
    sum += t.ms[i];
    worst = std::max(worst, t.ms[i]);
  }
  return "{\"turns\":" + std::to_string(t.count) + ",\"meanMs\":" + number(n ? sum / n : 0) +
         ",\"worstMs\":" + number(worst) + "}";
}

}  // namespace

std::string probeGame(Engine& engine, WindowLoop* window, const FrameTimes& times,
                      const std::string& request) {
  if (request == "perf") return perf(times);
  // The trailing space keeps "widgets" from matching here; the path is whatever follows the 7
  // characters.
  if (request.rfind("widget ", 0) == 0) return widget(engine, window, request.substr(7));
  if (request == "state") return state(engine);
  if (request == "widgets") return widgets(engine, window);
  // Read as a whole number with -1 as the fallback, so a stored -1 looks the same as a missing
  // key.
  if (request.rfind("pref ", 0) == 0)
    return "{\"value\":" + std::to_string(engine.prefs().getInt(request.substr(5), -1)) + "}";
  return "{\"error\":\"unknown request\"}";
}

}  // namespace ql

#pragma once
// The built-in player. Each frame it looks at the world as the last frame left it (what a person
// sees on screen and hears) and answers with input events for this frame: mouse motion to turn
// and aim, the left button to fire, keys to move, reload and pick the grenade, and finger taps on
// the HUD's buttons (the health kit, the briefing's continue button, the finished-level panels).
// It never writes game or kit state; everything it does goes through the input layer, so a
// recording of its events replays the same game.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"

namespace ql {

class Engine;
class GameObject;
class DISystem;
class LookControl;
class NpcAgent;
class UiLayout;

struct BotOptions {
  uint64_t seed = 1;
  float aimErrorDegrees = 0.35f;  // radius of the aim wobble around the point aimed at
  float keepDistance = 6.0f;      // m; a zombie closer than this makes the bot back away
  float healthKitBelow = 60.0f;   // hit points under which a kit is used
  float reactionSeconds = 0.35f;  // from a button showing up to the tap on it
  bool attract = false;           // after an outcome, leave the panel and start the next level
};

class Bot {
 public:
  explicit Bot(const BotOptions& options);

  // One frame of play. `ui` is the widget layout of this frame in a window of width x height
  // pixels; taps are sent as normalised finger positions over that window.
  void think(Engine& engine, const UiLayout& ui, int width, int height, std::vector<InputEvent>& out);
  // The same, with the layout asked for only in a frame the bot may tap a button: laying out
  // every widget each frame is most of a headless frame's cost otherwise.
  using LayoutSource = std::function<const UiLayout&()>;
  void think(Engine& engine, const LayoutSource& ui, int width, int height, std::vector<InputEvent>& out);
  // The same, laying the widgets out into `scratch` only when the bot may tap, at most once.
  void think(Engine& engine, UiLayout& scratch, int width, int height, std::vector<InputEvent>& out);

  // Counters for the progress line.
  int shotsHeld() const { return fireFrames_; }
  int grenadesThrown() const { return grenades_; }
  int kitsUsed() const { return kits_; }
  int taps() const { return taps_; }

 private:
  struct Sight {
    NpcAgent* agent = nullptr;
    Vec3 aimPoint{};
    float distance = 0;
    bool head = false;
  };
  enum class GrenadeStep { None, Drawing, Thrown };

  void releaseAll(std::vector<InputEvent>& out);
  void setKey(Key k, bool down, std::vector<InputEvent>& out);
  void setFire(bool down, std::vector<InputEvent>& out);
  bool tapButton(const LayoutSource& ui, const char* handler, double now, int width, int height,
                 std::vector<InputEvent>& out);
  // Mouse motion that turns the view toward `point`; returns the angle left to go, degrees.
  float turnToward(Engine& engine, Vec3 eye, Vec3 forward, Vec3 point, float pitchOffset,
                   std::vector<InputEvent>& out);
  void play(Engine& engine, const LayoutSource& ui, int width, int height, std::vector<InputEvent>& out);
  bool findGroup(Engine& engine, Vec3 eye, Vec3& centre) const;

  Vec2 degreesPerPixel(Engine& engine);

  BotOptions options_;
  Ref<LookControl> look_;  // found once per scene
  Ref<DISystem> indicators_;
  Random random_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool fire_ = false;
  bool fingerDown_ = false;
  Vec2 fingerAt_{};
  // The button waited for and since when (unscaled seconds), so taps come after a human pause.
  const void* seenButton_ = nullptr;
  double seenSince_ = 0;
  double lastTap_ = -100;
  // Aim wobble, renewed now and then.
  Vec2 aimError_{};
  double aimErrorUntil_ = -1;
  const NpcAgent* lastTarget_ = nullptr;
  double lastSeen_ = -100;
  double strafeUntil_ = -1;
  int strafe_ = 0;
  GrenadeStep grenade_ = GrenadeStep::None;
  double grenadeSince_ = 0;
  double grenadeReady_ = 0;  // game time of the next grenade allowed
  Vec3 grenadeAt_{};
  double kitReady_ = 0;
  int fireFrames_ = 0, grenades_ = 0, kits_ = 0, taps_ = 0;
};

}  // namespace ql

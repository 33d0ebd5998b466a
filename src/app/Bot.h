#pragma once
// The built-in player. Each frame it looks at the world as the last frame left it (what a person
// sees on screen and hears) and answers with input events for this frame: mouse motion to turn
// and aim, the left button to fire, keys to move, reload and pick the grenade, and finger taps on
// the HUD's buttons (the health kit, the briefing's continue button, the finished-level panels).
// It never writes game or kit state; everything it does goes through the input layer, so a
// recording of its events replays the same game. How well it sees, turns and aims is its skill
// table (BotSkill.h): the sharp test bot or a human-like player.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/BotSkill.h"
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
class WeaponUnit;

struct BotOptions {
  uint64_t seed = 1;
  BotSkill skill = BotSkill::sharp();
  float keepDistance = 6.0f;      // m; a zombie closer than this makes the bot back away
  float healthKitBelow = 60.0f;   // hit points under which a kit is used
  float reactionSeconds = 0.35f;  // from a button showing up to the tap on it
  bool attract = false;           // after an outcome, leave the panel and start the next level
  // Only starts the level: taps through the first level's briefing, then keeps its hands off
  // (the level bench's --god run, where the waves come on with nobody playing).
  bool briefingOnly = false;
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
    Vec3 headAt{}, bodyAt{};
    bool headClear = false, bodyClear = false;
    float distance = 0;
  };
  // What the bot knows this frame: the zombie to shoot at, and the nearest one seen or heard.
  struct Picture {
    Sight best;
    const NpcAgent* nearest = nullptr;
    float nearestDist = 1e9f;
  };
  // A zombie seen lately: when it was first seen, when last, and how long before acting on it.
  struct Noticed {
    Ref<NpcAgent> agent;
    double since = 0, last = 0;
    float delay = 0;
  };
  struct View {
    Vec3 eye{}, forward{};
  };
  enum class GrenadeStep { None, Drawing, Thrown };

  void releaseAll(std::vector<InputEvent>& out);
  void setKey(Key k, bool down, std::vector<InputEvent>& out);
  void setFire(bool down, std::vector<InputEvent>& out);
  void closeAdvert(double now, int width, int height, std::vector<InputEvent>& out);
  bool tapButton(const LayoutSource& ui, const char* handler, double now, int width, int height,
                 std::vector<InputEvent>& out);
  // Mouse motion that turns the view toward `point`; returns the angle left to go, degrees.
  float turnToward(Engine& engine, const View& v, Vec3 point, float pitchOffset,
                   std::vector<InputEvent>& out);
  void play(Engine& engine, const LayoutSource& ui, int width, int height, std::vector<InputEvent>& out);
  // The steps of a frame of play, in the order play() takes them.
  bool useHealthKit(Engine& engine, const LayoutSource& ui, int width, int height,
                    std::vector<InputEvent>& out);
  Picture perceive(Engine& engine, const View& v, const WeaponUnit* gun);
  bool acted(NpcAgent& a, double now);  // seen long enough to act on (and noted as seen)
  // A person who has seen and heard nothing for a while goes looking (toward the nearest zombie:
  // the stand-in for knowing the map's layout and where the shooting is).
  bool exploring(double t) const;
  const NpcAgent* nearestZombie(Engine& engine, Vec3 eye) const;
  void keepDistance(const Picture& p, double t, std::vector<InputEvent>& out);
  bool throwGrenade(Engine& engine, const View& v, std::vector<InputEvent>& out);
  void engage(Engine& engine, const View& v, const Sight& s, WeaponUnit* gun, std::vector<InputEvent>& out);
  void search(Engine& engine, const View& v, const Picture& p, WeaponUnit* gun, std::vector<InputEvent>& out);
  void reload(std::vector<InputEvent>& out);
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
  double adSince_ = -1;  // since when a full-screen advert has been up (unscaled seconds)
  // Aim wobble, renewed now and then: a direction and (for a settling aim) its size.
  Vec2 aimError_{};
  double aimErrorUntil_ = -1;
  float aimErrorSize_ = 0;
  bool aimHead_ = true;
  Vec2 targetAngles_{};  // yaw, pitch of the target last frame, for its angular speed
  const NpcAgent* lastTarget_ = nullptr;
  std::vector<Noticed> noticed_;
  double lastKnown_ = -100;  // game time anything was last seen or heard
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

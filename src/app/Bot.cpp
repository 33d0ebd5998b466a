#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/AdsOverlay.h"
#include "game/level/DISystem.h"
#include "game/level/DamageIndicator.h"
#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelHandler.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/LookControl.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

namespace ql {

namespace {

constexpr std::int64_t kTapFinger = 7001;  // far from the ids real screens hand out
constexpr double kAdLookSeconds = 2.0;     // an advert is looked at this long before closing it
constexpr float kStepsPerSecond = 60.0f;   // the game's fixed steps: turn speeds are per step
constexpr float kGrenadeSpeed = 14.0f;     // m/s forward, as the kit throws
constexpr float kGrenadeLift = 2.0f;       // m/s up added to the throw
constexpr float kGravity = 9.81f;

float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }
float pitchOf(Vec3 d) {
  const float len = d.length();
  return len > 1e-6f ? std::asin(clampf(d.y / len, -1.0f, 1.0f)) * kRad2Deg : 0.0f;
}
float wrap180(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

bool alive(const NpcAgent& a) { return NpcAgent::hostile(1, a.factionNum) && a.standing(); }

// The head zone below an object (the first active hit zone with a head-shot sound, in the order
// getComponentsInChildren lists them), if it has one. Asked for every zombie every frame, so it
// walks the tree without gathering lists.
const GameObject* headBelow(const GameObject& g) {
  if (!g.activeInHierarchy()) return nullptr;
  for (const auto& c : g.components())
    if (const HitZone* z = ComponentClass::cast<HitZone>(c.get()); z && !z->headShot.empty()) return &g;
  for (const Transform* child : g.transform().children())
    if (const GameObject* head = headBelow(child->gameObject())) return head;
  return nullptr;
}

const GameObject* headOf(const NpcAgent& a) { return headBelow(a.gameObject()); }

// The agent a ray hit belongs to.
const NpcAgent* agentHit(GameObject* g) {
  if (!g) return nullptr;
  if (HitZone* z = g->getComponent<HitZone>()) return z->agent();
  return g->getComponentInParent<NpcAgent>();
}

bool briefingShows(const LevelHandler& lh) {
  const GameObject* panel = lh.objectivepanel.get();
  return panel && panel->activeInHierarchy();
}

bool clearShot(Engine& e, Vec3 eye, Vec3 point, const NpcAgent& a) {
  auto hit = Physics::Linecast(e, eye, point);
  return !hit || agentHit(hit->gameObject()) == &a;
}

}  // namespace

// Degrees of view turn per pixel of mouse motion, from the settings a person would have set.
Vec2 Bot::degreesPerPixel(Engine& e) {
  float perPixel = 0.1f, speed = 1.0f;
  bool invert = false;
  if (const TouchInput* t = e.service<TouchInput>()) {
    perPixel = t->tuning().mousePerPixel;
    speed = t->lookSensitivity() / TouchInput::kDefaultSensitivity;
    invert = t->invertY();
  }
  float sx = 2.0f, sy = 2.0f;
  if (!look_)
    if (LookControl* l = e.findObjectOfType<LookControl>()) look_ = Ref<LookControl>(l);
  if (const LookControl* l = look_.get()) {
    sx = l->sensitivityX;
    sy = l->sensitivityY;
  }
  Vec2 g{perPixel * speed * sx, perPixel * speed * sy * (invert ? -1.0f : 1.0f)};
  if (std::abs(g.x) < 1e-4f) g.x = 0.2f;
  if (std::abs(g.y) < 1e-4f) g.y = 0.2f;
  return g;
}

namespace {

// The pitch (degrees) that lands a grenade thrown from the eye on a point `dist` m away and
// `drop` m lower; the flattest throw that reaches, or 30 degrees up when nothing does.
float grenadePitch(float dist, float drop) {
  float best = 30.0f, bestMiss = 1e9f;
  for (float p = -20.0f; p <= 45.0f; p += 1.0f) {
    const float vx = kGrenadeSpeed * std::cos(p * kDeg2Rad);
    const float vy = kGrenadeSpeed * std::sin(p * kDeg2Rad) + kGrenadeLift;
    if (vx <= 0) continue;
    const float t = dist / vx;
    const float y = vy * t - 0.5f * kGravity * t * t;
    const float miss = std::abs(y + drop);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = p;
    }
  }
  return best;
}

}  // namespace

Bot::Bot(const BotOptions& options) : options_(options), random_(options.seed * 0x9e3779b97f4a7c15ull + 17) {}

void Bot::setKey(Key k, bool down, std::vector<InputEvent>& out) {
  const auto i = static_cast<std::size_t>(k);
  if (i >= std::size(keys_) || keys_[i] == down) return;
  keys_[i] = down;
  out.push_back(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
}

void Bot::setFire(bool down, std::vector<InputEvent>& out) {
  if (fire_ == down) return;
  fire_ = down;
  out.push_back(down ? InputEvent::mouseDown(MouseButton::Left) : InputEvent::mouseUp(MouseButton::Left));
}

void Bot::releaseAll(std::vector<InputEvent>& out) {
  for (std::size_t k = 0; k < std::size(keys_); ++k)
    if (keys_[k]) setKey(static_cast<Key>(k), false, out);
  setFire(false, out);
}

bool Bot::tapButton(const LayoutSource& layout, const char* handler, double now, int width, int height,
                    std::vector<InputEvent>& out) {
  const UiLayout& ui = layout();
  const UiNode* found = nullptr;
  for (const UiNode& n : ui.nodes()) {
    const Button* b = n.object->getComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable || !n.interactable) continue;
    const bool bound = std::any_of(b->onClick.begin(), b->onClick.end(),
                                   [handler](const CallBinding& c) { return c.method == handler; });
    if (!bound) continue;
    // Only a button a finger can reach: nothing drawn over its middle takes the tap instead.
    Vec2 mid{n.windowRect.x + n.windowRect.w * 0.5f, n.windowRect.y + n.windowRect.h * 0.5f};
    if (UiPointer::target(mid, ui) != &n) continue;
    found = &n;
    break;
  }
  if (!found) return false;
  if (seenButton_ != found->object) {
    seenButton_ = found->object;
    seenSince_ = now;
  }
  if (now - seenSince_ < options_.reactionSeconds || now - lastTap_ < options_.reactionSeconds) return true;
  const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
  fingerAt_ = {(found->windowRect.x + found->windowRect.w * 0.5f) / w,
               (found->windowRect.y + found->windowRect.h * 0.5f) / h};
  out.push_back(InputEvent::fingerDown(kTapFinger, fingerAt_, CoordSpace::Normalized));
  fingerDown_ = true;
  lastTap_ = now;
  seenButton_ = nullptr;
  ++taps_;
  return true;
}

float Bot::turnToward(Engine& engine, const View& v, Vec3 point, float pitchOffset,
                      std::vector<InputEvent>& out) {
  const Vec3 to = point - v.eye;
  const float wantYaw = yawOf(to);
  const float wantPitch = clampf(pitchOf(to) + pitchOffset, -80.0f, 80.0f);
  const float ey = wrap180(wantYaw - yawOf(v.forward));
  const float ep = wantPitch - pitchOf(v.forward);
  const float maxStep = options_.skill.maxTurnDegreesPerSecond / kStepsPerSecond;
  const float gain = options_.skill.turnGain;
  const float dy = clampf(ey * gain, -maxStep, maxStep);
  const float dp = clampf(ep * gain, -maxStep, maxStep);
  const Vec2 g = degreesPerPixel(engine);
  // Screen y points down: moving the mouse down looks down.
  Vec2 delta{dy / g.x, -dp / g.y};
  if (std::abs(delta.x) > 0.01f || std::abs(delta.y) > 0.01f) out.push_back(InputEvent::mouseMotion(delta));
  return std::sqrt(ey * ey + ep * ep);
}

bool Bot::findGroup(Engine& engine, Vec3 eye, Vec3& centre) const {
  NpcRoster* roster = NpcRoster::find(engine);
  if (!roster) return false;
  int bestCount = 0;
  for (const auto& r : roster->Npcs) {
    const NpcAgent* a = r.get();
    if (!a || !alive(*a)) continue;
    const Vec3 p = a->transform().position();
    const float d = (p - eye).length();
    if (d < 8.0f || d > 24.0f) continue;  // farther than the blast reaches us, near enough to land
    int count = 0;
    for (const auto& o : roster->Npcs)
      if (const NpcAgent* b = o.get(); b && alive(*b) && (b->transform().position() - p).length() < 4.0f)
        ++count;
    if (count > bestCount && clearShot(engine, eye, p + Vec3{0, 1.0f, 0}, *a)) {
      bestCount = count;
      centre = p;
    }
  }
  return bestCount >= 3;
}

void Bot::closeAdvert(double now, int width, int height, std::vector<InputEvent>& out) {
  if (adSince_ < 0) adSince_ = now;
  if (now - adSince_ < kAdLookSeconds) return;
  const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
  const ScreenRect close = AdsOverlay::closeRect(width, height);
  fingerAt_ = {(close.x + close.w * 0.5f) / w, (close.y + close.h * 0.5f) / h};
  out.push_back(InputEvent::fingerDown(kTapFinger, fingerAt_, CoordSpace::Normalized));
  fingerDown_ = true;
  lastTap_ = now;
  adSince_ = -1;
  ++taps_;
}

void Bot::think(Engine& engine, const UiLayout& ui, int width, int height, std::vector<InputEvent>& out) {
  think(
      engine, [&ui]() -> const UiLayout& { return ui; }, width, height, out);
}

void Bot::think(Engine& engine, const LayoutSource& ui, int width, int height, std::vector<InputEvent>& out) {
  // A tap is a press this frame and a lift the next, where it went down.
  if (fingerDown_) {
    out.push_back(InputEvent::fingerUp(kTapFinger, fingerAt_, CoordSpace::Normalized));
    fingerDown_ = false;
    return;
  }
  const double now = engine.time().unscaledTime;
  // A full-screen advert covers everything: in attract mode, look at it a moment and close it
  // with its close control, as a person does (the game stands still under it meanwhile).
  if (const AdsSdk* sdk = engine.service<AdsSdk>(); options_.attract && sdk && sdk->screen().fullScreen) {
    releaseAll(out);
    closeAdvert(now, width, height, out);
    return;
  }
  adSince_ = -1;
  GamePlayUIManager* hud = GamePlayUIManager::instance.get();
  if (hud && (hud->iscomplete || hud->isfail)) {
    releaseAll(out);
    // The rate-us panel opens over the finished-level panel: "Later" first.
    if (options_.attract && now - lastTap_ > 2.5 && !tapButton(ui, "Rate_Us_No", now, width, height, out))
      tapButton(ui, hud->iscomplete ? "next_fn" : "restart_fn", now, width, height, out);
    return;
  }
  if (!hud) {
    releaseAll(out);
    // The main menu in attract mode: through the first-run panels (the language panel's OK, the
    // welcome gift's OK), then start the stored level. Only the topmost panel's button can be
    // reached, so the first of these that a finger reaches is the one to press.
    if (options_.attract && !tapButton(ui, "touch_cancel_fn", now, width, height, out) &&
        !tapButton(ui, "Play_fn", now, width, height, out))
      tapButton(ui, "close_fn", now, width, height, out);
    return;
  }
  if (engine.time().timeScale <= 0.0f) {
    releaseAll(out);
    if (options_.attract) tapButton(ui, "resume_fn", now, width, height, out);
    return;
  }
  // The first level's briefing: read it, then press on. Its continue button lives on the
  // objective panel, so the widgets are laid out only while that panel shows.
  if (LevelHandler* lh = LevelHandler::instance.get(); lh && !lh->levelstart && briefingShows(*lh)) {
    if (tapButton(ui, "CutScene_end", now, width, height, out)) {
      releaseAll(out);
      return;
    }
  }
  if (options_.briefingOnly) return;
  play(engine, ui, width, height, out);
}

void Bot::play(Engine& engine, const LayoutSource& ui, int width, int height, std::vector<InputEvent>& out) {
  PlayerVitals* me = PlayerVitals::instance.get();
  const Camera* cam = Camera::main(engine);
  if (!me || me->dead || !cam) {
    releaseAll(out);
    return;
  }
  // A frame where the hands lag: everything stays held as it was.
  if (options_.skill.missedFrameChance > 0 && random_.value() < options_.skill.missedFrameChance) return;
  if (me->hitPoints < options_.healthKitBelow && useHealthKit(engine, ui, width, height, out)) return;

  const View v{cam->transform().position(), cam->transform().forward()};
  WeaponSet* set = WeaponSet::instance.get();
  WeaponUnit* gun = set ? set->CurrentWeaponBehaviorComponent.get() : nullptr;
  const Picture p = perceive(engine, v, gun);
  keepDistance(p, engine.time().time, out);
  if (throwGrenade(engine, v, out)) return;
  if (p.best.agent)
    engage(engine, v, p.best, gun, out);
  else
    search(engine, v, p, gun, out);
  if (fire_) ++fireFrames_;
}

// Hurt: the HUD's health-kit button, when the counter shows one.
bool Bot::useHealthKit(Engine& engine, const LayoutSource& ui, int width, int height,
                       std::vector<InputEvent>& out) {
  const double t = engine.time().time;
  if (t < kitReady_ || engine.prefs().getInt(keys::Healthkit, 0) < 1) return false;
  if (!tapButton(ui, "Healthkit_fn", engine.time().unscaledTime, width, height, out) || !fingerDown_)
    return false;
  ++kits_;
  kitReady_ = t + 2.0;
  return true;
}

bool Bot::acted(NpcAgent& a, double now) {
  for (Noticed& n : noticed_)
    if (n.agent.get() == &a) {
      n.last = now;
      return now - n.since >= n.delay;
    }
  const BotSkill& k = options_.skill;
  const float spread = k.reactionSpread > 0 ? random_.range(-k.reactionSpread, k.reactionSpread) : 0.0f;
  noticed_.push_back({Ref<NpcAgent>(&a), now, now, std::max(0.0f, k.reactionSeconds + spread)});
  return k.reactionSeconds + spread <= 0;
}

// What can be seen: the nearest living zombie with a clear line to its head or body (the sharp
// bot sees all round; a person only inside the view, and only after the reaction time), and the
// nearest one known at all.
Bot::Picture Bot::perceive(Engine& engine, const View& v, const WeaponUnit* gun) {
  Picture p;
  NpcRoster* roster = NpcRoster::find(engine);
  if (!roster) return p;
  const BotSkill& k = options_.skill;
  const double t = engine.time().time;
  std::erase_if(noticed_, [&](const Noticed& n) { return !n.agent.get() || t - n.last > k.forgetSeconds; });
  const float lookYaw = yawOf(v.forward), lookPitch = pitchOf(v.forward);
  for (const auto& r : roster->Npcs) {
    NpcAgent* a = r.get();
    if (!a || !alive(*a)) continue;
    const Vec3 base = a->transform().position();
    const float d = (base - v.eye).length();
    if (k.seesEverything) {
      if (d < p.nearestDist) {
        p.nearestDist = d;
        p.nearest = a;
      }
      if (p.best.agent && d >= p.best.distance) continue;
      if (gun && d > gun->range) continue;
    }
    const GameObject* head = headOf(*a);
    const Vec3 headAt = head ? head->transform().position() : base + Vec3{0, 1.6f, 0};
    const Vec3 bodyAt = base + (headAt - base) * 0.7f;
    if (k.seesEverything) {
      if (clearShot(engine, v.eye, headAt, *a))
        p.best = {a, headAt, bodyAt, true, false, d};
      else if (clearShot(engine, v.eye, bodyAt, *a))
        p.best = {a, headAt, bodyAt, false, true, d};
      continue;
    }
    const Vec3 to = bodyAt - v.eye;
    const bool inView = std::abs(wrap180(yawOf(to) - lookYaw)) <= k.viewConeDegrees * 0.5f &&
                        std::abs(pitchOf(to) - lookPitch) <= 35.0f;
    const bool headClear = inView && clearShot(engine, v.eye, headAt, *a);
    const bool bodyClear = inView && clearShot(engine, v.eye, bodyAt, *a);
    const bool seen = headClear || bodyClear;
    if (!seen && d > k.hearingMetres) continue;
    lastKnown_ = t;
    if (d < p.nearestDist) {
      p.nearestDist = d;
      p.nearest = a;
    }
    if (!seen || !acted(*a, t) || (gun && d > gun->range) || (p.best.agent && d >= p.best.distance)) continue;
    p.best = {a, headAt, bodyAt, headClear, bodyClear, d};
  }
  return p;
}

// Keep the distance: back off from anything close, sidestepping now and then; walk toward the
// fight when nothing has been in sight for a while.
void Bot::keepDistance(const Picture& p, double t, std::vector<InputEvent>& out) {
  const bool close = p.nearest && p.nearestDist < options_.keepDistance;
  if (close) {
    if (t >= strafeUntil_) {
      strafe_ = random_.range(-1, 2);
      strafeUntil_ = t + random_.range(0.8f, 2.0f);
    }
  } else {
    strafe_ = 0;
  }
  const bool far = p.nearest ? p.nearestDist > options_.keepDistance * 2 : exploring(t);
  const bool chase = !p.best.agent && (p.nearest || exploring(t)) &&
                     t - lastSeen_ > options_.skill.exploreAfterSeconds && far;
  setKey(Key::S, close, out);
  setKey(Key::W, chase && !close, out);
  setKey(Key::A, strafe_ < 0, out);
  setKey(Key::D, strafe_ > 0, out);
}

// A grenade into a crowd, when the HUD counts any: draw it, turn to the throw, throw, put it
// away. True while a throw is under way (it has the view and the hands).
bool Bot::throwGrenade(Engine& engine, const View& v, std::vector<InputEvent>& out) {
  const double t = engine.time().time;
  WeaponSet* set = WeaponSet::instance.get();
  const int grenadeSlot = set ? set->grenadeSlot : -1;
  WeaponUnit* grenadeUnit = set ? set->weaponAt(grenadeSlot) : nullptr;
  if (grenade_ == GrenadeStep::None && set && grenadeUnit && grenadeUnit->haveWeapon &&
      grenadeUnit->ammo > 0 && t >= grenadeReady_ && !set->switching &&
      findGroup(engine, v.eye, grenadeAt_)) {
    grenade_ = GrenadeStep::Drawing;
    grenadeSince_ = t;
    setFire(false, out);
    out.push_back(InputEvent::keyDown(Key::G));
    out.push_back(InputEvent::keyUp(Key::G));
  }
  if (grenade_ == GrenadeStep::None) return false;
  const Vec3 flat{grenadeAt_.x - v.eye.x, 0, grenadeAt_.z - v.eye.z};
  const float pitch = grenadePitch(flat.length(), v.eye.y - grenadeAt_.y);
  const Vec3 level = v.eye + flat;  // the same bearing at eye height
  const float off = turnToward(engine, v, level, pitch, out);
  if (grenade_ == GrenadeStep::Drawing) {
    const bool inHand = set && set->currentWeapon == grenadeSlot && !set->switching;
    if (inHand && off < 2.0f) {
      out.push_back(InputEvent::mouseDown(MouseButton::Left));
      out.push_back(InputEvent::mouseUp(MouseButton::Left));
      grenade_ = GrenadeStep::Thrown;
      grenadeSince_ = t;
      ++grenades_;
    } else if (t - grenadeSince_ > 2.0) {
      grenade_ = GrenadeStep::Thrown;  // could not draw it: put it away again
    }
  } else if (t - grenadeSince_ > 0.4) {
    if (set && set->currentWeapon == grenadeSlot) {
      out.push_back(InputEvent::keyDown(Key::G));
      out.push_back(InputEvent::keyUp(Key::G));
    }
    grenade_ = GrenadeStep::None;
    grenadeReady_ = t + 6.0;
  }
  return true;
}

// Aim at the zombie in sight, with the skill's error around the chosen part, and hold the
// trigger while the crosshair sits on it.
void Bot::engage(Engine& engine, const View& v, const Sight& s, WeaponUnit* gun,
                 std::vector<InputEvent>& out) {
  const BotSkill& k = options_.skill;
  const double t = engine.time().time;
  const double now = engine.time().unscaledTime;
  lastSeen_ = t;
  const bool newTarget = s.agent != lastTarget_;
  if (newTarget) {
    aimErrorSize_ = k.aimErrorStart;
    if (k.headShotChance < 1) aimHead_ = random_.value() < k.headShotChance;
  }
  const bool head = s.headClear && (aimHead_ || !s.bodyClear);
  const Vec3 aimPoint = head ? s.headAt : s.bodyAt;
  const Vec3 to = aimPoint - v.eye;
  const bool settles = k.settleSeconds > 0 || k.aimErrorPerDegreePerSecond > 0;
  if (settles) {
    // The error settles toward its floor while the target holds still and grows with its speed
    // across the view.
    const Vec2 angles{yawOf(to), pitchOf(to)};
    const float dt = std::max(1e-4f, engine.time().deltaTime);
    float speed = 0;
    if (!newTarget) {
      const float dy = wrap180(angles.x - targetAngles_.x), dp = angles.y - targetAngles_.y;
      speed = std::sqrt(dy * dy + dp * dp) / dt;
    }
    targetAngles_ = angles;
    const float floor = k.aimErrorFloor + k.aimErrorPerDegreePerSecond * speed;
    const float settled = k.settleSeconds > 0 ? std::exp(-dt / k.settleSeconds) : 0.0f;
    aimErrorSize_ = std::max(floor, floor + (aimErrorSize_ - floor) * settled);
  }
  if (newTarget || now >= aimErrorUntil_) {
    const float r = (settles ? 1.0f : k.aimErrorFloor) * std::sqrt(random_.value());
    const float a = random_.range(0.0f, 360.0f) * kDeg2Rad;
    aimError_ = {r * std::cos(a), r * std::sin(a)};
    aimErrorUntil_ = now + random_.range(0.3f, 0.8f);
    lastTarget_ = s.agent;
  }
  const Vec2 err = settles ? aimError_ * aimErrorSize_ : aimError_;
  // The wobble is an angle: sideways and up around the aimed point.
  const Vec3 side = cross(Vec3::up(), to).normalized();
  const float dist = std::max(0.5f, to.length());
  const Vec3 aimAt = aimPoint + side * (std::tan(err.x * kDeg2Rad) * dist) +
                     Vec3::up() * (std::tan(err.y * kDeg2Rad) * dist);
  const float off = turnToward(engine, v, aimAt, 0.0f, out);
  // Fire once the crosshair sits on the part aimed at (a head is smaller than a chest).
  const float halfWidth = head ? 0.12f : 0.2f;
  const float tolerance = std::atan2(halfWidth, dist) * kRad2Deg + k.fireSlackDegrees;
  const bool ready = gun && !gun->reloading && gun->bulletsLeft > 0 && !gun->isgrenade;
  setFire(ready && off < tolerance, out);
  if (gun && gun->doReload && gun->bulletsLeft <= 0 && !gun->reloading) reload(out);
}

// Nothing in sight: top up the magazine, and turn to where the last hit came from, else to the
// nearest zombie one can hear, else look round (or, after a long quiet, toward the fight).
void Bot::search(Engine& engine, const View& v, const Picture& p, WeaponUnit* gun,
                 std::vector<InputEvent>& out) {
  setFire(false, out);
  if (gun && gun->doReload && !gun->reloading && gun->bulletsLeft < gun->bulletsPerClip / 2) reload(out);
  Vec3 look{};
  bool have = false;
  if (!indicators_)
    if (DISystem* d = engine.findObjectOfType<DISystem>()) indicators_ = Ref<DISystem>(d);
  if (const DISystem* di = indicators_.get()) {
    for (auto it = di->Indicators.rbegin(); it != di->Indicators.rend() && !have; ++it)
      if (const DamageIndicator* ind = it->indicator.get()) {
        const GameObject* from = it->attacker.get();
        look = from ? from->transform().position() : ind->tPos;
        have = true;
      }
  }
  const NpcAgent* toward = p.nearest;
  if (!toward && exploring(engine.time().time)) toward = nearestZombie(engine, v.eye);
  if (!have && toward) {
    look = toward->transform().position();
    have = true;
  }
  if (have) {
    turnToward(engine, v, Vec3{look.x, v.eye.y, look.z}, 0.0f, out);
  } else if (options_.skill.scanDegreesPerSecond > 0) {
    // Look round, level, at the scan speed.
    const float step = options_.skill.scanDegreesPerSecond / kStepsPerSecond;
    const float yaw = (yawOf(v.forward) + step / std::max(0.05f, options_.skill.turnGain)) * kDeg2Rad;
    turnToward(engine, v, v.eye + Vec3{std::sin(yaw), 0, std::cos(yaw)} * 10.0f, 0.0f, out);
  }
}

void Bot::reload(std::vector<InputEvent>& out) {
  out.push_back(InputEvent::keyDown(Key::R));
  out.push_back(InputEvent::keyUp(Key::R));
}

bool Bot::exploring(double t) const {
  return !options_.skill.seesEverything && t - lastKnown_ > options_.skill.exploreAfterSeconds;
}

const NpcAgent* Bot::nearestZombie(Engine& engine, Vec3 eye) const {
  NpcRoster* roster = NpcRoster::find(engine);
  if (!roster) return nullptr;
  const NpcAgent* best = nullptr;
  float bestDist = 1e9f;
  for (const auto& r : roster->Npcs)
    if (const NpcAgent* a = r.get(); a && alive(*a))
      if (const float d = (a->transform().position() - eye).length(); d < bestDist) {
        bestDist = d;
        best = a;
      }
  return best;
}

void Bot::think(Engine& engine, UiLayout& scratch, int width, int height, std::vector<InputEvent>& out) {
  bool laidOut = false;
  think(
      engine,
      [&]() -> const UiLayout& {
        if (!laidOut) scratch.build(engine, CanvasScaler::forWindow(width, height));
        laidOut = true;
        return scratch;
      },
      width, height, out);
}

}  // namespace ql

#include "game/sound/ZombieVoices.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"

namespace ql {

namespace {

// A strike is always heard over a groan farther than this much nearer.
constexpr float kStrikeBias = 6.0f;
constexpr float kSnarlBias = 2.0f;
constexpr float kCrowdSoftening = 0.5f;

AudioSource* ownVoice(NpcAgent& a) { return a.vocalFx.get(); }

bool alive(const NpcAgent& a) { return a.standing(); }

}  // namespace

void ZombieVoices::Start() {
  AudioDevice* dev = engine().service<AudioDevice>();
  if (!dev || !dev->audible()) {
    setEnabled(false);  // nobody listens: cost nothing
    return;
  }
  VoicePoolSettings s;
  s.voices = std::clamp(voices, 1, 32);
  s.perFrame = s.voices;  // a crowd that all speaks at once: the nearest of them are heard
  s.sameFrameGain = 1.0f;
  pool_ = std::make_unique<VoicePool>(*dev, s, "zombie voice");
}

void ZombieVoices::OnDisable() {
  if (pool_)
    for (int i = 0; i < pool_->size(); ++i) pool_->stop(i);
  for (Tracked& t : tracked_)
    if (NpcAgent* a = t.agent.get())
      if (AudioSource* v = ownVoice(*a)) v->deferOneShots = false;
  tracked_.clear();
}

const std::string* ZombieVoices::pickFrom(const std::vector<std::string>& list) {
  if (list.empty()) return nullptr;
  const auto i = static_cast<std::size_t>(rng_.below(static_cast<int>(list.size())));
  return i < list.size() ? &list[i] : nullptr;
}

float ZombieVoices::gap(const float range[2]) {
  return rng_.range(std::min(range[0], range[1]), std::max(range[0], range[1]));
}

void ZombieVoices::refresh(NpcRoster& roster, double now) {
  // Forget the dead and the gone, silencing whatever they were saying.
  std::erase_if(tracked_, [this](Tracked& t) {
    NpcAgent* a = t.agent.get();
    if (a && alive(*a)) return false;
    if (t.voice >= 0 && pool_) pool_->stop(t.voice);
    return true;
  });
  for (const Ref<NpcAgent>& r : roster.Npcs) {
    NpcAgent* a = r.get();
    if (!a || a->factionNum == 1 || !alive(*a)) continue;  // friends are not zombies
    if (std::any_of(tracked_.begin(), tracked_.end(), [a](const Tracked& t) { return t.agent.get() == a; }))
      continue;
    Tracked t;
    t.agent = r;
    if (AudioSource* v = ownVoice(*a)) {
      v->deferOneShots = true;  // its taunts and alerts come through the pool
      t.asked = v->oneShotsAsked();
    }
    if (const NpcGun* g = a->getComponent<NpcGun>()) t.strikes = g->strikes;
    t.lastPosition = a->transform().position();
    t.next = now + rng_.range(0.5f, idleGap[1]);  // a new crowd does not groan in chorus
    tracked_.push_back(t);
  }
}

void ZombieVoices::say(Tracked& t, Kind kind, const std::string& clip, float volume) {
  NpcAgent* a = t.agent.get();
  ClipLibrary* lib = engine().service<ClipLibrary>();
  AudioDevice* dev = engine().service<AudioDevice>();
  if (!a || !lib || !dev || clip.empty()) return;
  const Vec3 mouth = a->transform().position() + Vec3{0, mouthHeight, 0};
  float priority = (mouth - dev->listener().position).length();
  if (kind == Kind::Strike) priority -= kStrikeBias;
  if (kind == Kind::Snarl || kind == Kind::Own) priority -= kSnarlBias;
  if (priority - 2.0f > hearing && kind != Kind::Strike) return;  // out of earshot: say nothing
  PoolSound s;
  s.position = mouth;
  // A crowd is not the sum of its throats: each voice joining others comes in a little softer,
  // so a pack round the player stays under the gunfire.
  const float others = static_cast<float>(pool_->soundingCount());
  s.volume = std::clamp(volume, 0.0f, 1.0f) / std::sqrt(1.0f + kCrowdSoftening * others);
  s.pitch = rng_.range(0.9f, 1.1f);
  s.minDistance = 2.0f;
  s.maxDistance = hearing;
  s.priority = priority;
  const int v = pool_->play(lib->clip(clip), s);
  if (v < 0) return;
  // A voice taken from another zombie no longer follows that one.
  for (Tracked& o : tracked_)
    if (o.voice == v) o.voice = -1;
  t.voice = v;
}

void ZombieVoices::listen(Tracked& t, double now) {
  NpcAgent& a = *t.agent.get();
  if (t.voice >= 0) {
    if (pool_->sounding(t.voice))
      pool_->move(t.voice, a.transform().position() + Vec3{0, mouthHeight, 0});
    else
      t.voice = -1;
  }
  // Its pace from its own steps, smoothed over about a sixth of a second: a run is a chase.
  const Vec3 at = a.transform().position();
  const float dt = time().deltaTime;
  if (dt > 0.0f) {
    const float k = std::min(1.0f, dt / 0.15f);
    t.speed += k * ((at - t.lastPosition).length() / dt - t.speed);
  }
  t.lastPosition = at;
  const bool chasing = t.speed > chaseSpeed;
  if (const NpcGun* g = a.getComponent<NpcGun>(); g && g->strikes != t.strikes) {
    t.strikes = g->strikes;
    if (const std::string* c = pickFrom(strikes)) say(t, Kind::Strike, *c, strikeVolume);
    t.next = now + gap(chaseGap);
    return;
  }
  if (AudioSource* v = ownVoice(a); v && v->oneShotsAsked() != t.asked) {
    t.asked = v->oneShotsAsked();
    say(t, Kind::Own, v->lastOneShot(), v->lastOneShotVolume());
    t.next = now + gap(chaseGap);
    return;
  }
  if (now < t.next || t.voice >= 0) return;
  if (chasing) {
    if (const std::string* c = pickFrom(snarls)) say(t, Kind::Snarl, *c, snarlVolume);
    t.next = now + gap(chaseGap);
  } else {
    if (const std::string* c = pickFrom(groans)) say(t, Kind::Groan, *c, groanVolume);
    t.next = now + gap(idleGap);
  }
}

void ZombieVoices::Update() {
  if (!pool_) return;
  NpcRoster* roster = roster_.get();
  if (!roster) {
    roster = NpcRoster::find(engine());
    if (!roster) return;
    roster_ = Ref<NpcRoster>(roster);
  }
  const double now = time().time;
  pool_->beginFrame();
  refresh(*roster, now);
  // Nearest first, so when more want to speak than there are voices the near ones are heard.
  const Vec3 ear = engine().service<AudioDevice>()->listener().position;
  for (Tracked& t : tracked_) t.distance = (t.agent->transform().position() - ear).length();
  std::sort(tracked_.begin(), tracked_.end(),
            [](const Tracked& a, const Tracked& b) { return a.distance < b.distance; });
  for (Tracked& t : tracked_) listen(t, now);
}

QL_REFLECT(ZombieVoices) {
  t.field("voices", &ZombieVoices::voices);
  t.field("chaseSpeed", &ZombieVoices::chaseSpeed);
  t.field("hearing", &ZombieVoices::hearing);
  t.field("mouthHeight", &ZombieVoices::mouthHeight);
  t.field("groans", &ZombieVoices::groans);
  t.field("snarls", &ZombieVoices::snarls);
  t.field("strikes", &ZombieVoices::strikes);
  t.field("groanVolume", &ZombieVoices::groanVolume);
  t.field("snarlVolume", &ZombieVoices::snarlVolume);
  t.field("strikeVolume", &ZombieVoices::strikeVolume);
}

}  // namespace ql

#include "game/sound/MusicIntensity.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"

namespace ql {

namespace {

constexpr float kCheckEvery = 0.5f;  // s between two looks at the roster

}  // namespace

void MusicIntensity::Start() {
  const AudioDevice* dev = engine().service<AudioDevice>();
  if (!dev || !dev->audible()) setEnabled(false);
}

void MusicIntensity::OnDisable() { bedWasPlaying_ = false; }

void MusicIntensity::raise(bool boss) {
  target_ = std::max(target_, std::clamp(boss ? bossLevel : waveLevel, 0.0f, 1.0f));
  calmSince_ = time().time;
}

void MusicIntensity::waveArrived(Engine& engine, bool boss) {
  const AudioDevice* dev = engine.service<AudioDevice>();
  if (!dev || !dev->audible()) return;
  if (MusicIntensity* m = engine.findObjectOfType<MusicIntensity>()) m->raise(boss);
}

bool MusicIntensity::zombiesStanding() {
  NpcRoster* r = roster_.get();
  if (!r) {
    r = NpcRoster::find(engine());
    roster_ = Ref<NpcRoster>(r);
  }
  if (!r) return false;
  return std::any_of(r->Npcs.begin(), r->Npcs.end(), [](const Ref<NpcAgent>& ref) {
    const NpcAgent* a = ref.get();
    return a && a->factionNum != 1 && a->standing();
  });
}

// The fight layer joins the others only from their first sample: started apart, they would
// loop apart. So whenever the bed starts without it, all of them start again together.
void MusicIntensity::keepInStep() {
  AudioSource* b = bed.get();
  AudioSource* s = surge.get();
  if (!b || !s) return;
  const bool bedPlays = b->isPlaying();
  if (bedPlays && !bedWasPlaying_) {
    for (const Ref<AudioSource>& l : layers)
      if (AudioSource* a = l.get(); a && a->isPlaying()) a->Play();
    s->Play();
  } else if (!bedPlays && bedWasPlaying_) {
    s->Stop();
  }
  bedWasPlaying_ = bedPlays;
  s->volume = level_ * b->volume;
}

void MusicIntensity::Update() {
  // Game time: a paused level neither settles nor rises; the fades run on unscaled time.
  const double now = time().time;
  if (now >= nextCheck_) {
    nextCheck_ = now + kCheckEvery;
    if (zombiesStanding()) calmSince_ = now;
    if (now - calmSince_ >= calmAfter) target_ = 0.0f;
  }
  const float dt = time().unscaledDeltaTime;
  const float up = dt / std::max(riseSeconds, 1e-3f), down = dt / std::max(settleSeconds, 1e-3f);
  level_ = level_ < target_ ? std::min(target_, level_ + up) : std::max(target_, level_ - down);
  keepInStep();
}

QL_REFLECT(MusicIntensity) {
  t.field("bed", &MusicIntensity::bed);
  t.field("layers", &MusicIntensity::layers);
  t.field("surge", &MusicIntensity::surge);
  t.field("waveLevel", &MusicIntensity::waveLevel);
  t.field("bossLevel", &MusicIntensity::bossLevel);
  t.field("riseSeconds", &MusicIntensity::riseSeconds);
  t.field("settleSeconds", &MusicIntensity::settleSeconds);
  t.field("calmAfter", &MusicIntensity::calmAfter);
}

}  // namespace ql

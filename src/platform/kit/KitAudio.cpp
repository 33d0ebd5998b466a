#include "platform/kit/KitAudio.h"

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/VoicePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ql {

namespace {

// Six impacts at once at most, three starting in one frame: a shotgun's spread is one hit with
// some body to it, a machine gun's stream a run of distinct hits.
constexpr VoicePoolSettings kImpactPool = {.voices = 6, .perFrame = 3, .sameFrameGain = 0.55f, .steal = true};

struct Family {
  const char* prefix;
  int variants;
  float volume;
  float maxDistance;
};

// Well under the shot that made it (a machine gun's stream of both must not clip); the head is
// sharper and carries further.
const Family kFamilies[] = {{"impact_flesh_", 3, 0.45f, 25.0f},
                            {"impact_head_", 2, 0.55f, 30.0f},
                            {"impact_concrete_", 3, 0.4f, 35.0f},
                            {"impact_metal_", 2, 0.4f, 40.0f}};

// The pool lives as a service of its own, made on the first audible impact.
struct ImpactVoices {
  explicit ImpactVoices(AudioDevice& dev) : pool(dev, kImpactPool, "impact") {}
  VoicePool pool;
  std::uint64_t frame = ~0ull;
  SynthRandom rng{SynthRandom::seedFor("impacts")};  // never the game's own random source
};

}  // namespace

void KitAudio::playAt(GameObject& where, std::string_view clip, float volume) {
  if (clip.empty() || !where.activeInHierarchy()) return;
  AudioSource* s = where.getComponent<AudioSource>();
  if (!s) {
    s = where.addComponent<AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 1.0f;
  }
  s->PlayOneShot(std::string(clip), volume);
}

ImpactSurface KitAudio::surfaceOf(const GameObject& struck) {
  for (const Transform* t = &struck.transform(); t; t = t->parent())
    if (t->gameObject().tag == "Metal") return ImpactSurface::Metal;
  return ImpactSurface::Concrete;
}

void KitAudio::bulletHit(Engine& engine, Vec3 point, bool flesh, bool head, const GameObject* struck) {
  const AudioDevice* dev = engine.service<AudioDevice>();
  if (!dev || !dev->audible()) return;
  ImpactSurface surface = ImpactSurface::Concrete;
  if (flesh)
    surface = head ? ImpactSurface::Head : ImpactSurface::Flesh;
  else if (struck)
    surface = surfaceOf(*struck);
  impactAt(engine, point, surface);
}

void KitAudio::impactAt(Engine& engine, Vec3 point, ImpactSurface surface) {
  AudioDevice* dev = engine.service<AudioDevice>();
  ClipLibrary* lib = engine.service<ClipLibrary>();
  if (!dev || !lib || !dev->audible()) return;
  ImpactVoices* iv = engine.service<ImpactVoices>();
  if (!iv) iv = &engine.setService(std::make_shared<ImpactVoices>(*dev));
  if (iv->frame != engine.time().frameCount) {
    iv->frame = engine.time().frameCount;
    iv->pool.beginFrame();
  }
  const auto index = static_cast<std::size_t>(surface);
  if (index >= std::size(kFamilies)) return;
  const Family& f = kFamilies[index];
  const std::string name = f.prefix + std::to_string(1 + iv->rng.below(f.variants));
  PoolSound s;
  s.position = point;
  s.volume = f.volume;
  s.pitch = iv->rng.range(0.92f, 1.08f);
  s.minDistance = 2.0f;
  s.maxDistance = f.maxDistance;
  s.priority = (point - dev->listener().position).length();
  iv->pool.play(lib->clip(name), s);
}

}  // namespace ql

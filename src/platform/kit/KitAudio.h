#pragma once
#include <string_view>

#include "platform/core/Math.h"

namespace ql {

class AudioSource;
class Engine;
class GameObject;

// What a bullet struck, as far as the hit can tell: a body, a head, or the world (metal when
// the struck object is tagged "Metal", stone and concrete otherwise).
enum class ImpactSurface { Flesh, Head, Concrete, Metal };

class KitAudio {
 public:
  // Plays a clip once, positioned at the object (its own audio source, added when missing).
  // An empty clip name plays nothing.
  static void playAt(GameObject& where, std::string_view clip, float volume = 1.0f);
  // The sound of a bullet arriving at `point`: a variant of the surface's family on a small
  // shared pool of positional voices (the nearest hits win; a frame's later hits are quieter,
  // and few start in one frame). Nothing at all happens when no one can hear the mix.
  static void impactAt(Engine& engine, Vec3 point, ImpactSurface surface);
  // A shot's hit as the weapon sees it: flesh (a head when `head`) or the world object struck.
  static void bulletHit(Engine& engine, Vec3 point, bool flesh, bool head, const GameObject* struck);
  static ImpactSurface surfaceOf(const GameObject& struck);
};

}  // namespace ql

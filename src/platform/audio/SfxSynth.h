#pragma once
// The game's sound effects, made from noise, tones and filters. Each recipe takes a seed;
// variants of one sound (groans, footsteps, ...) are the same recipe with another seed, so they
// differ in pitch, timing and colour but keep one character. Output is mono float at the rate
// given, normalized below full scale.
#include <cstdint>
#include <vector>

namespace ql {

enum class GunClass { Pistol, Rifle, Shotgun, Sniper, Heavy };

class SfxSynth {
 public:
  explicit SfxSynth(int sampleRate);

  std::vector<float> gunshot(GunClass gun, std::uint64_t seed) const;
  std::vector<float> reload(std::uint64_t seed) const;
  std::vector<float> emptyClick(std::uint64_t seed) const;
  std::vector<float> grenadeBlast(std::uint64_t seed) const;
  std::vector<float> zombieGroan(std::uint64_t seed) const;
  std::vector<float> zombieAlert(std::uint64_t seed) const;
  std::vector<float> zombieTaunt(std::uint64_t seed) const;
  std::vector<float> zombieDeath(std::uint64_t seed) const;
  std::vector<float> footstep(std::uint64_t seed) const;
  std::vector<float> headshot(std::uint64_t seed) const;
  // The shooter's feedback: a wet thud for a bullet in a body, a low hit with a rising two-note
  // sting for a kill. Short and bright enough to cut through gunfire.
  std::vector<float> fleshHit(std::uint64_t seed) const;
  std::vector<float> killConfirm(std::uint64_t seed) const;
  // A low double thump, lub-dub, for a player near death.
  std::vector<float> heartbeat(std::uint64_t seed) const;
  std::vector<float> buttonTap(std::uint64_t seed) const;

 private:
  // A throat sound: a buzzing source through two moving mouth resonances.
  struct Vocal {
    float start = 0, duration = 1;        // seconds
    float pitchFrom = 100, pitchTo = 80;  // Hz
    float formant1 = 600, formant2 = 1100, formantDrift = 1.0f;
    float rasp = 0.3f;   // noise in the voice, 0 to 1
    float drive = 1.5f;  // saturation
    float attack = 0.1f, release = 0.3f;
    float tremolo = 0.0f;  // depth of a fast gurgle
    float gain = 1.0f;
  };
  void addVocal(std::vector<float>& out, const Vocal& v, std::uint64_t seed) const;
  // A metallic click: a short band-passed noise burst with a ringing tone.
  void addClick(std::vector<float>& out, float at, float freq, float decay, float gain,
                std::uint64_t seed) const;
  std::vector<float> buffer(float seconds) const;

  int rate_;
};

}  // namespace ql

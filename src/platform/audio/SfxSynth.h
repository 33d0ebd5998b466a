#pragma once
// Sound effects made from noise, tones and filters. Each recipe takes a seed; variants of one
// sound (groans, footsteps, ...) are the same recipe with another seed, so they differ in pitch,
// timing and colour but keep one character. Guns and voices are shaped by presets the caller
// gives. Output is mono float at the rate given, normalized below full scale.
#include <cstdint>
#include <vector>

namespace ql {

// A gunshot: a bright crack, a filtered muzzle blast and a falling low thump, with slap-back.
struct GunSound {
  float seconds;                    // clip length
  float blastCutoff;                // Hz, colour of the muzzle blast
  float blastTau;                   // s, how long the blast rings
  float bodyFrom, bodyTo, bodyTau;  // the low thump: sweep in Hz, decay in s
  float crackGain;                  // supersonic crack, bright transient
  float echo;                       // gain of the slap-back from surroundings
  float peak;                       // loudest sample
  bool pumpClick = false;           // a pump's clack after the shot
};

// A bullet striking something: a low thump, a band of noise (the material's colour), a bright
// crack at the instant of contact, a ring for metal and falling grit for stone.
struct ImpactSound {
  float seconds;
  float thumpFrom, thumpTo, thumpTau, thumpGain;     // Hz sweep, decay in s
  float bandFrom, bandTo, bandQ, bandTau, bandGain;  // noise band centre drawn per variant
  float crackTau, crackGain;                         // high-passed transient
  float ringFreq, ringTau, ringGain;                 // struck plate, 0 gain for none
  int grit;                                          // grains of debris
  float peak;
};

// A value drawn from [lo, hi) for each variant; lo == hi is that value, with nothing drawn.
struct SynthRange {
  float lo, hi;
};

// One throat sound. The ranges are drawn in the order of the fields, each variant its own.
struct VoiceSound {
  SynthRange duration;   // seconds
  SynthRange pitchFrom;  // Hz
  SynthRange pitchTo;    // Hz, or a factor of pitchFrom when pitchRelative
  bool pitchRelative = true;
  SynthRange formant1, formant2;
  float formantDrift = 1.0f;  // how far the mouth resonances move as it opens
  SynthRange rasp;            // noise in the voice, 0 to 1
  SynthRange drive;           // saturation
  SynthRange attack, release;
  SynthRange tremolo = {0, 0};  // depth of a fast gurgle
  SynthRange gain = {1, 1};
};

// A run of short throat sounds with gaps between them.
struct GruntsSound {
  int minCount, extraCount;  // minCount plus up to extraCount - 1 more
  float seconds;             // longest clip
  VoiceSound grunt;
  SynthRange gap;  // seconds between grunts
};

class SfxSynth {
 public:
  explicit SfxSynth(int sampleRate);

  std::vector<float> gunshot(const GunSound& gun, std::uint64_t seed) const;
  std::vector<float> voice(const VoiceSound& voice, float peak, std::uint64_t seed) const;
  std::vector<float> grunts(const GruntsSound& grunts, float peak, std::uint64_t seed) const;
  std::vector<float> reload(std::uint64_t seed) const;
  std::vector<float> emptyClick(std::uint64_t seed) const;
  std::vector<float> grenadeBlast(std::uint64_t seed) const;
  std::vector<float> footstep(std::uint64_t seed) const;
  std::vector<float> headshot(std::uint64_t seed) const;
  std::vector<float> impact(const ImpactSound& impact, std::uint64_t seed) const;
  // A zombie's swipe: a short throat roar over the whoosh of an arm.
  std::vector<float> strike(const VoiceSound& roar, float peak, std::uint64_t seed) const;
  // The shooter's feedback: a wet thud for a bullet in a body, a low hit with a rising two-note
  // sting for a kill. Short and bright enough to cut through gunfire.
  std::vector<float> fleshHit(std::uint64_t seed) const;
  std::vector<float> killConfirm(std::uint64_t seed) const;
  // A low double thump, lub-dub, for a player near death.
  std::vector<float> heartbeat(std::uint64_t seed) const;
  std::vector<float> buttonTap(std::uint64_t seed) const;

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

 private:
  void addVocal(std::vector<float>& out, const Vocal& v, std::uint64_t seed) const;
  // A metallic click: a short band-passed noise burst with a ringing tone.
  void addClick(std::vector<float>& out, float at, float freq, float decay, float gain,
                std::uint64_t seed) const;
  std::vector<float> buffer(float seconds) const;

  int rate_;
};

}  // namespace ql

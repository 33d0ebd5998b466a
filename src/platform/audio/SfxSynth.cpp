/*
 * Builds short mono sound effects as float samples from filtered noise and sine tones. Each public
 * sound follows the same path: a random generator from the seed, a zeroed buffer, layers added
 * sample by sample under decaying envelopes, and normalizePeak() last to set the loudness.
 * addClick() and addVocal() mix into an existing buffer, so sounds can be stacked from them. The
 * only state shared between calls is the sample rate, and all chance comes from the seed. Adding,
 * removing or reordering random draws therefore changes what an existing seed sounds like.
 */
#include "platform/audio/SfxSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Biquad.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/Waveform.h"
#include "platform/core/Math.h"

namespace ql {

namespace {

using Shape = Biquad::Shape;

// Per-sample factor of an exponential decay with time constant tau seconds.
float decayFactor(float tau, float rate) { return std::exp(-1.0f / (std::fmax(tau, 1e-4f) * rate)); }

// Equal bounds take no number from the generator, so widening a fixed value into a range also
// shifts all later draws of that seed.
float draw(SynthRandom& rng, SynthRange r) { return r.lo == r.hi ? r.lo : rng.range(r.lo, r.hi); }

// Adds delayed, darkened copies: the shot reflected by walls at two distances.
void addEcho(std::vector<float>& out, float rate, float gain, float firstDelay) {
  if (gain <= 0.0f) return;
  // With a first delay of 0.1 s the copies arrive at 0.1, 0.23 and 0.39 s. The uneven spacing
  // keeps them from sounding like a regular beat.
  const float delays[] = {firstDelay, firstDelay * 2.3f, firstDelay * 3.9f};
  const float gains[] = {gain, gain * 0.5f, gain * 0.22f};
  // The copies are taken from the untouched sound. Reading from out would feed each echo into the
  // next ones.
  std::vector<float> dry = out;
  for (int k = 0; k < 3; ++k) {
    auto d = static_cast<std::size_t>(delays[k] * rate);
    // Later copies are duller, with cutoffs of 1800, 1400 and 1000 Hz.
    Biquad lp(Shape::LowPass, 1800.0f - 400.0f * static_cast<float>(k), 0.7f, rate);
    // The buffer does not grow: a copy that runs past the end is cut, and one delayed beyond it
    // adds nothing.
    for (std::size_t i = d; i < out.size(); ++i) out[i] += gains[k] * lp.process(dry[i - d]);
  }
}

}  // namespace

// A rate of zero or less becomes 22050, because the rate is a divisor throughout.
SfxSynth::SfxSynth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 22050) {}

// Gives silence of at least 10 ms, so a zero or negative length still yields a buffer that can be
// filled.
std::vector<float> SfxSynth::buffer(float seconds) const {
  return std::vector<float>(static_cast<std::size_t>(std::fmax(seconds, 0.01f) * rate_), 0.0f);
}

// Adds one mechanical click: noise through a narrow band-pass at freq plus a quieter sine above
// it, both under the same decay. It mixes into what is there and is cut at the end of the buffer;
// a start past the end adds nothing.
void SfxSynth::addClick(std::vector<float>& out, float at, float freq, float decay, float gain,
                        std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  Biquad bp(Shape::BandPass, freq, 6.0f, r);
  auto start = static_cast<std::size_t>(std::fmax(at, 0.0f) * r);
  // Eight time constants bring the envelope down to about 0.0003, so stopping there is not heard.
  // A decay of 0.012 s runs for 0.096 s.
  auto len = static_cast<std::size_t>(decay * 8.0f * r);
  // Phases are counted in turns, so this step is frequency divided by rate.
  float env = 1.0f, k = decayFactor(decay, r), phase = 0.0f, ring = freq * 1.37f / r;
  for (std::size_t i = 0; i < len && start + i < out.size(); ++i) {
    float noise = bp.process(rng.bipolar()) * 3.0f;
    out[start + i] += gain * env * (noise + 0.35f * sineTurns(phase));
    phase += ring;
    env *= k;
  }
}

// Layers a bright crack, a low-passed blast and a sine body whose pitch falls, then distorts the
// sum and adds echoes. The preset shapes the layers; the seed supplies the noise and the echo
// distance.
std::vector<float> SfxSynth::gunshot(const GunSound& g, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(g.seconds);
  Biquad crackHp(Shape::HighPass, 2500.0f, 0.7f, r);
  // Two low-passes in a row cut the highs more steeply than one would.
  Biquad blastLp1(Shape::LowPass, g.blastCutoff, 0.8f, r);
  Biquad blastLp2(Shape::LowPass, g.blastCutoff * 1.3f, 0.7f, r);
  float crackEnv = g.crackGain, crackK = decayFactor(0.004f, r);
  float blastEnv = 1.0f, blastK = decayFactor(g.blastTau, r);
  float bodyEnv = 1.0f, bodyK = decayFactor(g.bodyTau, r);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    // Fades blast and body in over 1.2 ms. The crack is left out of it, so the shot still begins
    // hard.
    float attack = clamp01(t / 0.0012f);
    float crack = crackHp.process(rng.bipolar()) * crackEnv;
    float blast = blastLp2.process(blastLp1.process(rng.bipolar())) * blastEnv * attack;
    // The pitch falls from bodyFrom towards bodyTo; after 30 ms about 37% of the gap is left.
    float f = g.bodyTo + (g.bodyFrom - g.bodyTo) * std::exp(-t / 0.03f);
    float body = sineTurns(phase) * bodyEnv * attack;
    // The phase is summed step by step because f changes. Computing it as time times f would bend
    // the pitch wrongly.
    phase += f / r;
    out[i] = crack + 1.6f * blast + 0.9f * body;
    crackEnv *= crackK;
    blastEnv *= blastK;
    bodyEnv *= bodyK;
  }
  // Distorted before the echoes are added, so they repeat the finished shot and are not squashed
  // together with it.
  for (float& s : out) s = softClip(1.8f * s);
  addEcho(out, r, g.echo, rng.range(0.07f, 0.11f));
  // The pump follows at 0.42 s, and is lost if the preset's sound is shorter than that.
  if (g.pumpClick) addClick(out, 0.42f, 1500.0f, 0.012f, 0.25f, seed + 1);
  // Has to come last, since echoes and click can raise the peak.
  normalizePeak(out, g.peak);
  return out;
}

std::vector<float> SfxSynth::reload(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(1.0f);
  // Magazine out, the magazine sliding, magazine in (two clicks and a knock), bolt back and home.
  addClick(out, 0.05f, 2600.0f, 0.008f, 0.6f, seed + 1);
  Biquad slide(Shape::BandPass, 1300.0f, 2.0f, r);
  // The slide fills the time from 0.12 to 0.3 s. Its half-sine envelope is zero at both ends, so
  // the noise enters and leaves without a click.
  for (std::size_t i = static_cast<std::size_t>(0.12f * r);
       i < static_cast<std::size_t>(0.3f * r) && i < out.size(); ++i) {
    float t = static_cast<float>(i) / r - 0.12f;
    float env = std::sin(kPi * t / 0.18f);
    out[i] += 0.25f * env * slide.process(rng.bipolar()) * 3.0f;
  }
  addClick(out, 0.46f, 1900.0f, 0.010f, 0.8f, seed + 2);
  addClick(out, 0.49f, 3100.0f, 0.006f, 0.6f, seed + 3);
  addClick(out, 0.50f, 240.0f, 0.030f, 0.5f, seed + 4);
  addClick(out, 0.74f, 3400.0f, 0.007f, 0.7f, seed + 5);
  // The last click shifts by up to 20 ms, so the rhythm differs a little between seeds.
  addClick(out, 0.86f + rng.range(0.0f, 0.02f), 4200.0f, 0.006f, 0.9f, seed + 6);
  normalizePeak(out, 0.8f);
  return out;
}

std::vector<float> SfxSynth::emptyClick(std::uint64_t seed) const {
  std::vector<float> out = buffer(0.12f);
  // Each click gets its own seed; with a shared one both would be cut from the same noise.
  addClick(out, 0.0f, 3300.0f, 0.004f, 1.0f, seed + 1);
  addClick(out, 0.028f, 1800.0f, 0.006f, 0.5f, seed + 2);
  normalizePeak(out, 0.7f);
  return out;
}

// Sums a crack, a rumble that grows duller, a falling sine boom and late debris, each with its own
// decay, from 12 ms for the crack to 0.55 s for the rumble.
std::vector<float> SfxSynth::grenadeBlast(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(2.2f);
  Biquad crackHp(Shape::HighPass, 1800.0f, 0.7f, r);
  Biquad roar(Shape::LowPass, 1500.0f, 0.7f, r);
  Biquad debris(Shape::BandPass, 2800.0f, 3.0f, r);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float attack = clamp01(t / 0.002f);
    // The cutoff falls from 1780 Hz towards 180 Hz and is near 769 Hz at 0.25 s. It moves once in
    // 128 samples, as working out filter coefficients for every sample would be slow.
    if (i % 128 == 0) roar.set(Shape::LowPass, 180.0f + 1600.0f * std::exp(-t / 0.25f), 0.7f, r);
    float crack = crackHp.process(rng.bipolar()) * std::exp(-t / 0.012f);
    float rumble = roar.process(rng.bipolar()) * std::exp(-t / 0.55f) * attack;
    float f = 28.0f + 55.0f * std::exp(-t / 0.12f);
    float boom = sineTurns(phase) * std::exp(-t / 0.45f) * attack;
    phase += f / r;
    // Falling debris: sparse grains thinning out over a second and a half.
    float density = 0.004f * std::exp(-t / 0.6f) * (t > 0.15f ? 1.0f : 0.0f);
    // The density is a chance per sample. At 0.15 s it is about 0.0031, or some 69 grains a second
    // at 22050 Hz.
    float grain = rng.uniform() < density ? rng.bipolar() * 4.0f : 0.0f;
    // The debris filter also runs on the zeros between grains, which lets each grain ring out.
    out[i] = 0.8f * crack + 2.2f * rumble + 1.2f * boom + 0.3f * debris.process(grain);
  }
  for (float& s : out) s = softClip(1.6f * s);
  addEcho(out, r, 0.3f, 0.16f);
  normalizePeak(out, 0.7f);
  return out;
}

// Mixes in one voice line: a buzzing tone with noise is the throat, and two moving band-passes are
// the mouth. Duration, attack and release are divisors, so presets need values above zero.
// Whatever runs past the end of the buffer is cut.
void SfxSynth::addVocal(std::vector<float>& out, const Vocal& v, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  auto start = static_cast<std::size_t>(std::fmax(v.start, 0.0f) * r);
  auto len = static_cast<std::size_t>(v.duration * r);
  Biquad f1(Shape::BandPass, v.formant1, 5.0f, r);
  Biquad f2(Shape::BandPass, v.formant2, 6.0f, r);
  Biquad breath(Shape::BandPass, 1600.0f, 1.2f, r);
  Biquad body(Shape::LowPass, 900.0f, 0.7f, r);
  float phase = 0.0f, subPhase = 0.0f, jitter = 0.0f;
  float gurglePhase = 0.0f, gurgleRate = rng.range(14.0f, 24.0f);
  float vibratoRate = rng.range(4.0f, 6.5f), wobbleRate = rng.range(1.5f, 3.5f);
  for (std::size_t i = 0; i < len && start + i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    // Progress through the line from 0 to 1, which drives both the mouth and the pitch glide.
    float u = t / v.duration;
    if (i % 64 == 0) {
      // The mouth opens and closes over the line.
      float open = std::sin(kPi * u);
      // With a drift of 1 the first formant moves from 0.8 to 1.15 times its value at mid-line and
      // back.
      f1.set(Shape::BandPass, v.formant1 * (0.8f + 0.35f * open * v.formantDrift), 5.0f, r);
      f2.set(Shape::BandPass, v.formant2 * (0.9f + 0.2f * open * v.formantDrift), 6.0f, r);
      // A random walk held within 6% either way, so the pitch wavers without wandering off.
      jitter = clampf(jitter + rng.bipolar() * 0.02f, -0.06f, 0.06f);
    }
    float f0 =
        (v.pitchFrom + (v.pitchTo - v.pitchFrom) * u) * (1.0f + jitter + 0.02f * sineTurns(t * vibratoRate));
    float dt = f0 / r;
    // The saw gets its step size as well as its phase, to smooth the jump at each wrap. The added
    // sine runs at half the step, an octave below.
    float src = sawBlep(phase, dt) + 0.45f * sineTurns(subPhase);
    phase += dt;
    // Keeps the saw's phase within one turn. A single subtraction is enough while the pitch stays
    // below the sample rate.
    if (phase >= 1.0f) phase -= 1.0f;
    subPhase += dt * 0.5f;
    float noise = rng.bipolar();
    // Rasp trades tone for noise: at 0 the source is pure tone, at 1 it is half the tone plus 0.6
    // of the noise.
    float voiced = src * (1.0f - 0.5f * v.rasp) + noise * v.rasp * 0.6f;
    float shaped = 2.2f * f1.process(voiced) + 1.4f * f2.process(voiced) + 0.5f * body.process(src) +
                   0.4f * v.rasp * breath.process(noise);
    // Fades in over the attack and out over the release, while a slow wobble moves the level
    // between 0.6 and 1.
    float env = clamp01(t / v.attack) * clamp01((v.duration - t) / v.release) *
                (0.8f + 0.2f * sineTurns(t * wobbleRate));
    // At tremolo 1 the level swings between 0 and 1; at 0 it stays at 1.
    float gurgle = 1.0f - v.tremolo * 0.5f * (1.0f + sineTurns(gurglePhase));
    gurglePhase += gurgleRate / r;
    // Distorted before the envelope, so the voice keeps its roughness as it fades.
    out[start + i] += v.gain * softClip(v.drive * shaped) * env * gurgle;
  }
}

namespace {

// Picks one concrete voice from the preset's ranges. The order of the draws is part of the result:
// moving a line gives every seed another voice.
SfxSynth::Vocal drawVocal(SynthRandom& rng, const VoiceSound& p) {
  SfxSynth::Vocal v;
  v.duration = draw(rng, p.duration);
  v.pitchFrom = draw(rng, p.pitchFrom);
  v.pitchTo = draw(rng, p.pitchTo);
  // A relative end pitch is a factor: from 100 Hz, a drawn 0.8 ends at 80 Hz.
  if (p.pitchRelative) v.pitchTo *= v.pitchFrom;
  v.formant1 = draw(rng, p.formant1);
  v.formant2 = draw(rng, p.formant2);
  v.formantDrift = p.formantDrift;
  v.rasp = draw(rng, p.rasp);
  v.drive = draw(rng, p.drive);
  v.attack = draw(rng, p.attack);
  v.release = draw(rng, p.release);
  v.tremolo = draw(rng, p.tremolo);
  v.gain = draw(rng, p.gain);
  return v;
}

}  // namespace

std::vector<float> SfxSynth::voice(const VoiceSound& preset, float peak, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const Vocal v = drawVocal(rng, preset);
  std::vector<float> out = buffer(v.duration + 0.05f);
  // Uses a seed apart from the one that chose the voice, so the noise does not repeat the numbers
  // behind its shape. The buffer leaves 50 ms over for the end.
  addVocal(out, v, seed + 1);
  normalizePeak(out, peak);
  return out;
}

// Lays several separately drawn grunts one after another with random gaps. The buffer's length is
// fixed by the preset beforehand, so grunts that do not fit are cut.
std::vector<float> SfxSynth::grunts(const GruntsSound& preset, float peak, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const int count = preset.minCount + rng.below(preset.extraCount);
  float t = 0.02f;
  std::vector<float> out = buffer(preset.seconds);
  for (int k = 0; k < count; ++k) {
    Vocal v = drawVocal(rng, preset.grunt);
    v.start = t;
    addVocal(out, v, seed + 10 + static_cast<std::uint64_t>(k));
    // The gap counts from the end of this grunt, so grunts do not overlap as long as the gap is
    // not negative.
    t += v.duration + draw(rng, preset.gap);
  }
  // Trims unused silence but never lengthens. Here t already includes the gap after the last
  // grunt, so that gap and 50 ms more remain.
  out.resize(std::min(out.size(), static_cast<std::size_t>((t + 0.05f) * static_cast<float>(rate_))));
  normalizePeak(out, peak);
  return out;
}

std::vector<float> SfxSynth::footstep(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.22f);
  Biquad thudLp(Shape::LowPass, rng.range(500.0f, 900.0f), 0.8f, r);
  float thumpFreq = rng.range(55.0f, 80.0f), phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float attack = clamp01(t / 0.003f);
    float thump = sineTurns(phase) * std::exp(-t / 0.025f);
    // The thump starts at one and a half times its pitch and settles within some 10 ms: 60 Hz
    // begins at 90.
    phase += thumpFreq * (1.0f + 0.5f * std::exp(-t / 0.01f)) / r;
    float scuff = thudLp.process(rng.bipolar()) * std::exp(-t / 0.035f);
    out[i] = attack * (0.9f * thump + 1.4f * scuff);
  }
  // Grit under the sole.
  int grains = 3 + rng.below(4);
  // Each grain has its own seed, starting well away from the footstep's, so the grains differ from
  // one another.
  for (int k = 0; k < grains; ++k)
    addClick(out, rng.range(0.005f, 0.07f), rng.range(1800.0f, 3500.0f), 0.003f, rng.range(0.05f, 0.15f),
             seed + 20 + static_cast<std::uint64_t>(k));
  normalizePeak(out, 0.7f);
  return out;
}

std::vector<float> SfxSynth::headshot(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.75f);
  Biquad splat(Shape::BandPass, 700.0f, 1.5f, r);
  // A bell over the impact: partials of a struck metal plate tell the player at once.
  const float base = 1250.0f;
  // The ratios are not whole numbers, which makes the tone metallic: the partials lie at 1250,
  // 3450 and 6750 Hz.
  const float ratios[] = {1.0f, 2.76f, 5.40f};
  const float gains[] = {1.0f, 0.45f, 0.2f};
  float phases[3] = {0, 0, 0};
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float hit = splat.process(rng.bipolar()) * 3.0f * std::exp(-t / 0.05f) +
                sineTurns(t * 90.0f) * std::exp(-t / 0.04f);
    float bell = 0.0f;
    for (int k = 0; k < 3; ++k) {
      // Higher partials die sooner, with time constants of 0.35, about 0.13 and 0.065 s, so the
      // bell mellows as it rings.
      bell += gains[k] * sineTurns(phases[k]) * std::exp(-t / (0.35f / ratios[k]));
      phases[k] += base * ratios[k] / r;
    }
    // Holds the bell back for 20 ms, then opens it over 2 ms, so the dull hit is heard first.
    float bellOn = clamp01((t - 0.02f) / 0.002f);
    out[i] = 0.8f * hit + 0.6f * bell * bellOn;
  }
  normalizePeak(out, 0.6f);  // it rings over the shot that made it
  return out;
}

// One recipe for all surfaces: a falling thump, a band of noise, a bright crack, a ringing plate
// and scattered grit, weighted by the preset. The seed varies the band's centre and detunes the
// ring by up to 7%.
std::vector<float> SfxSynth::impact(const ImpactSound& m, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(m.seconds);
  Biquad band(Shape::BandPass, rng.range(m.bandFrom, m.bandTo), m.bandQ, r);
  Biquad crackHp(Shape::HighPass, 3000.0f, 0.7f, r);
  const float ringRatios[] = {1.0f, 2.32f, 4.07f};
  const float ringGains[] = {1.0f, 0.6f, 0.3f};
  const float ring = m.ringFreq * rng.range(0.93f, 1.07f);
  float thumpPhase = 0.0f, ringPhases[3] = {0, 0, 0};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    const float attack = clamp01(t / 0.0008f);
    const float f = m.thumpTo + (m.thumpFrom - m.thumpTo) * std::exp(-t / 0.015f);
    const float thump = sineTurns(thumpPhase) * std::exp(-t / m.thumpTau);
    thumpPhase += f / r;
    // One noise value feeds both filters, so band and crack are heard as a single burst.
    const float noise = rng.bipolar();
    const float colour = band.process(noise) * 3.0f * std::exp(-t / m.bandTau);
    const float crack = crackHp.process(noise) * std::exp(-t / m.crackTau);
    float plate = 0.0f;
    // Surfaces that do not ring skip three sines and three exponentials a sample.
    if (m.ringGain > 0.0f)
      for (int k = 0; k < 3; ++k) {
        plate += ringGains[k] * sineTurns(ringPhases[k]) * std::exp(-t * ringRatios[k] / m.ringTau);
        ringPhases[k] += ring * ringRatios[k] / r;
      }
    out[i] = attack * (m.thumpGain * thump + m.bandGain * colour + m.crackGain * crack + m.ringGain * plate);
  }
  for (float& v : out) v = softClip(1.3f * v);
  // Grit is added after the soft clip, so the heavy layers do not flatten it.
  for (int k = 0; k < m.grit; ++k)
    addClick(out, rng.range(0.01f, 0.6f * m.seconds), rng.range(2200.0f, 5000.0f), 0.002f,
             rng.range(0.04f, 0.12f), seed + 30 + static_cast<std::uint64_t>(k));
  normalizePeak(out, m.peak);
  return out;
}

std::vector<float> SfxSynth::strike(const VoiceSound& roar, float peak, std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  // The voice has its own generator, so changes to the swing's draws leave the chosen roar as it
  // was.
  SynthRandom vr(seed + 7);
  const Vocal v = drawVocal(vr, roar);
  std::vector<float> out = buffer(v.duration + 0.1f);
  addVocal(out, v, seed + 1);
  // The arm: a band of noise sweeping up and away, peaking a fifth of a second in.
  Biquad whoosh(Shape::BandPass, 600.0f, 1.4f, r);
  const float at = rng.range(0.08f, 0.14f), span = 0.22f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / r - at;
    // Samples outside the swing draw no noise and do not run the filter.
    if (t < 0.0f || t > span) continue;
    // Sweeps the band from 500 to 2700 Hz over the swing, a step every 32 samples.
    if (i % 32 == 0) whoosh.set(Shape::BandPass, 500.0f + 2200.0f * (t / span), 1.4f, r);
    // Used squared below, for a softer start and end than a plain half-sine.
    const float env = std::sin(kPi * t / span);
    out[i] += 0.9f * env * env * whoosh.process(rng.bipolar()) * 3.0f;
  }
  normalizePeak(out, peak);
  return out;
}

std::vector<float> SfxSynth::fleshHit(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.2f);
  Biquad slap(Shape::BandPass, rng.range(750.0f, 950.0f), 1.8f, r);
  Biquad squelch(Shape::BandPass, rng.range(2000.0f, 2600.0f), 3.0f, r);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float attack = clamp01(t / 0.0015f);
    // A body takes the bullet: a falling low thump under a short wet slap.
    float f = 55.0f + 90.0f * std::exp(-t / 0.02f);
    float thump = sineTurns(phase) * std::exp(-t / 0.035f);
    phase += f / r;
    float noise = rng.bipolar();
    // Both bands share the noise, but the higher one fades in 12 ms against 30, so the hit starts
    // wet and ends dull.
    float wet = slap.process(noise) * 3.0f * std::exp(-t / 0.03f) +
                squelch.process(noise) * 2.0f * std::exp(-t / 0.012f);
    out[i] = attack * (1.0f * thump + 0.9f * wet);
  }
  for (float& v : out) v = softClip(1.4f * v);
  normalizePeak(out, 0.6f);
  return out;
}

std::vector<float> SfxSynth::heartbeat(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.5f);
  // Two muffled thumps felt more than heard, the second softer: a sine sliding down under a
  // little low-passed noise.
  Biquad muffle(Shape::LowPass, 180.0f, 0.7f, r);
  // The second beat follows 0.15 to 0.18 s after the first, depending on the seed.
  const float starts[] = {0.0f, rng.range(0.15f, 0.18f)};
  const float gains[] = {1.0f, 0.7f};
  float phases[2] = {0, 0};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    float v = 0;
    for (int k = 0; k < 2; ++k) {
      const float u = t - starts[k];
      // Skipped before its start, so each beat's phase begins at zero and the sine enters without
      // a jump.
      if (u < 0) continue;
      const float env = clamp01(u / 0.004f) * std::exp(-u / 0.06f);
      v += gains[k] * env * sineTurns(phases[k]);
      // Each thump slides from 72 Hz down towards 42 Hz.
      phases[k] += (42.0f + 30.0f * std::exp(-u / 0.03f)) / r;
    }
    // The remainder restarts the noise's decay every 0.17 s, close to where the second beat falls.
    out[i] = v + 0.25f * muffle.process(rng.bipolar()) * std::exp(-std::fmod(t, 0.17f) / 0.04f);
  }
  normalizePeak(out, 0.7f);
  return out;
}

std::vector<float> SfxSynth::killConfirm(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.42f);
  // Two bright notes a fifth apart over a low knock: heard at once, never mistaken for a shot.
  const float note = rng.range(640.0f, 680.0f);
  const float starts[] = {0.0f, 0.07f};
  // A factor of 1.5 is the fifth: a note of 660 Hz is answered by 990 Hz.
  const float pitches[] = {note, note * 1.5f};
  float knockPhase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float knock = sineTurns(knockPhase) * std::exp(-t / 0.05f) * clamp01(t / 0.002f);
    // The knock drops from 130 Hz towards 70 Hz within a few hundredths of a second.
    knockPhase += (70.0f + 60.0f * std::exp(-t / 0.015f)) / r;
    float bell = 0.0f;
    for (int k = 0; k < 2; ++k) {
      float u = t - starts[k];
      if (u < 0) continue;
      float env = clamp01(u / 0.003f) * std::exp(-u / 0.09f);
      // These pitches are constant, so time times frequency serves as the phase and no running sum
      // is needed. The overtone sits slightly above the octave, which gives the note a bell-like
      // edge.
      bell += env * (sineTurns(u * pitches[k]) + 0.3f * sineTurns(u * pitches[k] * 2.01f));
    }
    out[i] = 0.9f * knock + 0.55f * bell;
  }
  normalizePeak(out, 0.6f);
  return out;
}

std::vector<float> SfxSynth::buttonTap(std::uint64_t seed) const {
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  std::vector<float> out = buffer(0.09f);
  float f = rng.range(880.0f, 920.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / r;
    // A 1 ms rise avoids a harsh onset, and the 18 ms decay has the tap all but silent when the 90
    // ms buffer ends.
    float env = clamp01(t / 0.001f) * std::exp(-t / 0.018f);
    out[i] = env * (sineTurns(t * f) + 0.3f * sineTurns(t * f * 2.0f));
  }
  normalizePeak(out, 0.6f);
  return out;
}

}  // namespace ql

/*
 * Renders music loops by adding notes into a circular buffer. track() and layer() both fix the
 * tempo first, size the buffer from it, let the add functions mix their parts in, and pass the
 * result to finish(). The parts of one call share a random generator, so the order of the calls
 * and the number of draws in each belong to the result: an extra draw changes everything drawn
 * after it. A change to the sound also needs a higher ClipLibrary::kSynthVersion, or cached clips
 * keep the old one.
 */
#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/audio/Biquad.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/Waveform.h"
#include "platform/core/Math.h"

namespace ql {

namespace {

using Shape = Biquad::Shape;
// Note 69 is 440 Hz and 12 semitones double the frequency, so note 57 gives 220 Hz.
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Semitones above the tonic of the k-th chord tone (0 root, 1 third, 2 fifth, 3 octave).
int chordTone(const MusicScale& s, int degree, int k) {
  // Counts in scale degrees, stacking thirds. Degree 5 with k = 1 gives index 7, which wraps to
  // the tonic one octave up: s[0] + 12. Degrees must not be negative, or the index would fall
  // outside the scale.
  int idx = degree + 2 * k;
  // The octave lies seven degrees above the root; the formula above would give six, the seventh of
  // the chord.
  if (k == 3) idx = degree + 7;
  int octave = idx / 7;
  return s[static_cast<std::size_t>(idx % 7)] + 12 * octave;
}

// Any character other than 'x' and 'o' counts as a rest.
float hitGain(char c) { return c == 'x' ? 1.0f : (c == 'o' ? 0.55f : 0.0f); }

// The loop buffer: everything written past the end lands at the start.
class Loop {
 public:
  explicit Loop(std::size_t length) : s_(length, 0.0f) {}
  // The length must not be zero, because the position is taken modulo it.
  void add(std::size_t at, float v) { s_[at % s_.size()] += v; }
  void addAll(std::size_t at, const std::vector<float>& hit, float gain) {
    for (std::size_t i = 0; i < hit.size(); ++i) add(at + i, gain * hit[i]);
  }
  std::vector<float>& samples() { return s_; }

 private:
  std::vector<float> s_;
};

std::vector<float> makeKick(float r) {
  std::vector<float> k(static_cast<std::size_t>(0.35f * r));
  float phase = 0.0f;
  for (std::size_t i = 0; i < k.size(); ++i) {
    float t = static_cast<float>(i) / r;
    // The phase is summed in turns because the pitch moves: it falls from 135 Hz towards 45 Hz.
    // Multiplying the current frequency by t would not follow that glide.
    phase += (45.0f + 90.0f * std::exp(-t / 0.03f)) / r;
    // The one-millisecond ramp at the front avoids a click.
    k[i] = sineTurns(phase) * std::exp(-t / 0.12f) * clamp01(t / 0.001f);
  }
  return k;
}

std::vector<float> makeSnare(float r, SynthRandom& rng) {
  std::vector<float> s(static_cast<std::size_t>(0.25f * r));
  Biquad bp(Shape::BandPass, 1900.0f, 0.9f, r);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / r;
    // Filtered noise gives the rattle and a 185 Hz sine the body; the noise decays more slowly, so
    // it forms the tail.
    s[i] = 1.6f * bp.process(rng.bipolar()) * std::exp(-t / 0.06f) +
           0.5f * sineTurns(t * 185.0f) * std::exp(-t / 0.04f);
  }
  return s;
}

std::vector<float> makeHat(float r, SynthRandom& rng) {
  std::vector<float> h(static_cast<std::size_t>(0.06f * r));
  Biquad hp(Shape::HighPass, 6500.0f, 0.8f, r);
  for (std::size_t i = 0; i < h.size(); ++i) {
    float t = static_cast<float>(i) / r;
    h[i] = hp.process(rng.bipolar()) * std::exp(-t / 0.012f);
  }
  return h;
}

std::vector<float> makeClank(float r) {
  std::vector<float> c(static_cast<std::size_t>(0.3f * r));
  const float partials[] = {523.0f, 1247.0f, 1871.0f, 2703.0f};
  for (std::size_t i = 0; i < c.size(); ++i) {
    float t = static_cast<float>(i) / r;
    float v = 0.0f;
    // Higher partials fade faster: the time constant is 400 / p seconds, about 0.76 s at 523 Hz
    // and 0.15 s at 2703 Hz.
    for (float p : partials) v += sineTurns(t * p) * std::exp(-t * p / 400.0f);
    c[i] = 0.4f * v;
  }
  return c;
}

// The grid of a track: its bars, how many of them each chord lasts, and where a beat falls.
struct Timing {
  int bars = 8;
  int barsPerChord = 2;
  double samplesPerBeat = 1;
  // Each position is rounded from its own beat, so rounding errors don't add up along the track.
  std::size_t at(double beat) const { return static_cast<std::size_t>(std::llround(beat * samplesPerBeat)); }
};

constexpr double kStep = 0.25;  // a sixteenth, in beats

// Bass: saw and sub-octave sine, plucked and darkened.
void addBassNote(Loop& loop, std::size_t start, float note, std::size_t len, float drive, float gain,
                 float r) {
  const float f = midiHz(note);
  // More drive also opens the filter: a drive of 2 puts the cutoff at 780 Hz.
  Biquad lp(Shape::LowPass, 420.0f + 180.0f * drive, 1.1f, r);
  float ph = 0.0f, sub = 0.0f;
  for (std::size_t i = 0; i < len; ++i) {
    const float t = static_cast<float>(i) / r;
    // A 4 ms attack, a pluck that decays to a 35% sustain, and a fade over the last 20 ms so the
    // note ends without a click.
    const float env = clamp01(t / 0.004f) * (0.35f + 0.65f * std::exp(-t / 0.09f)) *
                      clamp01(static_cast<float>(len - i) / (0.02f * r));
    const float x = sawBlep(ph, f / r) * 0.7f + sineTurns(sub) * 0.8f;
    ph += f / r;
    if (ph >= 1.0f) ph -= 1.0f;
    // Advances at half the note's frequency, which puts the sine an octave below the saw.
    sub += f * 0.5f / r;
    // Drive acts before the soft clip, so it changes the tone as well as the level. The envelope
    // comes after it, so clipping can't flatten the note's shape.
    loop.add(start + i, 0.32f * gain * env * softClip(drive * lp.process(x)));
  }
}

// Drums and bass, step by step through the groove.
void addRhythm(Loop& loop, const MusicStyle& th, const std::array<int, 4>& progression,
               const MusicGroove& groove, const Timing& tm, SynthRandom& rng, float r) {
  // Each drum is rendered once and reused for every hit. Snare and hat take their noise from rng
  // in this order, ahead of the bass choices below.
  const std::vector<float> kick = makeKick(r), snare = makeSnare(r, rng), hat = makeHat(r, rng);
  const std::vector<float> clank = th.clank ? makeClank(r) : std::vector<float>{};
  for (int bar = 0; bar < tm.bars; ++bar) {
    // With two bars per chord, bar 5 gives 5 / 2 = 2, the third chord.
    const int degree = progression[static_cast<std::size_t>(bar / tm.barsPerChord % 4)];
    const int bassNote = th.root + chordTone(th.scale, degree, 0);
    for (int s = 0; s < 16; ++s) {
      const double beat = bar * 4 + s * kStep;
      // Indexes the groove strings without a bounds check, so each must hold at least 16
      // characters.
      const auto idx = static_cast<std::size_t>(s);
      const std::size_t start = tm.at(beat);
      if (float g = hitGain(groove.kick[idx]); g > 0) loop.addAll(start, kick, 0.9f * g);
      if (float g = hitGain(groove.snare[idx]); g > 0) {
        loop.addAll(start, snare, 0.45f * g);
        if (th.clank) loop.addAll(start, clank, 0.35f * g);
      }
      if (float g = hitGain(groove.hat[idx]); g > 0) loop.addAll(start, hat, 0.22f * g);
      // Only a sounded bass note on the last step draws from rng, so editing that step of a groove
      // shifts all later random choices in the track.
      if (float g = hitGain(groove.bass[idx]); g > 0) {
        // The last step of a bar may jump an octave to lead into the next chord.
        const float note = static_cast<float>(bassNote) + (s == 15 && rng.uniform() < 0.5f ? 12.0f : 0.0f);
        // A note lasts 1.8 steps, or 0.45 beats, so notes on neighbouring steps overlap.
        addBassNote(loop, start, note, tm.at(kStep * 1.8), th.bassDrive, g, r);
      }
    }
  }
}

// Pad: one chord per barsPerChord bars, attack and release overlapping the neighbours.
void addPad(Loop& loop, const MusicStyle& th, const std::array<int, 4>& progression, const Timing& tm,
            SynthRandom& rng, float r) {
  for (int c = 0; c < 4; ++c) {
    const int degree = progression[static_cast<std::size_t>(c)];
    const std::size_t start = tm.at(c * tm.barsPerChord * 4.0);
    const std::size_t hold = tm.at(tm.barsPerChord * 4.0);
    // The release runs 0.6 s past the chord's end, under the start of the next chord. For the last
    // chord, the loop buffer carries it round to the first.
    const std::size_t release = static_cast<std::size_t>(0.6f * r);
    for (int k = 0; k < 3; ++k) {
      const float f = midiHz(static_cast<float>(th.root + 24 + chordTone(th.scale, degree, k)));
      Biquad lp(Shape::LowPass, th.padCutoff, 0.7f, r);
      // Random starting phases keep the oscillators of a chord from starting in step.
      float p1 = rng.uniform(), p2 = rng.uniform();
      for (std::size_t i = 0; i < hold + release; ++i) {
        const float t = static_cast<float>(i) / r;
        // padAttack must be above zero, since the first sample has t = 0 and would divide zero by
        // zero.
        float env = clamp01(t / th.padAttack);
        // The test also guards the unsigned subtraction, which would wrap round for i below hold.
        if (i > hold) env *= 1.0f - static_cast<float>(i - hold) / static_cast<float>(release);
        // The two oscillators sit 0.3% either side of the note. At 220 Hz that is 220.66 and
        // 219.34 Hz, which beat about 1.3 times a second.
        const float d1 = f * 1.003f / r, d2 = f * 0.997f / r;
        float x = 0.0f;
        if (th.pad == MusicStyle::Pad::Saw) {
          x = 0.5f * (sawBlep(p1, d1) + sawBlep(p2, d2));
        } else {
          // A triangle wave from the phase: 0 gives 1, 0.5 gives -1, and 1 returns to 1.
          x = 0.5f * ((4.0f * std::fabs(p1 - 0.5f) - 1.0f) + (4.0f * std::fabs(p2 - 0.5f) - 1.0f));
        }
        p1 += d1;
        if (p1 >= 1.0f) p1 -= 1.0f;
        p2 += d2;
        if (p2 >= 1.0f) p2 -= 1.0f;
        loop.add(start + i, 0.09f * env * lp.process(x));
      }
    }
  }
}

// Arpeggio over the chord tones; the pattern is this track's own.
void addArpeggio(Loop& loop, const MusicStyle& th, const std::array<int, 4>& progression, const Timing& tm,
                 SynthRandom& rng, float r) {
  static constexpr std::array<std::array<int, 8>, 3> kArps = {
      {{0, 1, 2, 3, 2, 1, 2, 1}, {0, 2, 1, 3, 0, 2, 3, 1}, {3, 2, 1, 0, 1, 2, 3, 2}}};
  // Drawn once per call, so a single pattern runs through the whole loop.
  const auto& arp = kArps[static_cast<std::size_t>(rng.below(3))];
  // In beats: eight notes per bar are half a beat apart. leadSteps must not be zero.
  const double arpStep = 4.0 / th.leadSteps;
  const int arpNotes = tm.bars * th.leadSteps;
  for (int n = 0; n < arpNotes; ++n) {
    const int bar = n / th.leadSteps;
    const int degree = progression[static_cast<std::size_t>(bar / tm.barsPerChord % 4)];
    // Breathing space, but never at the loop's last note: its ring carries over the seam.
    if (th.lead == MusicStyle::Lead::Bell && n + 1 < arpNotes && rng.uniform() < 0.25f) continue;
    // The pattern counts notes, not bars: with 16 notes per bar it plays twice in a bar, with 4 it
    // spreads over two bars.
    const int tone = arp[static_cast<std::size_t>(n % 8)];
    const float f = midiHz(static_cast<float>(th.root + 36 + chordTone(th.scale, degree, tone)));
    const std::size_t start = tm.at(n * arpStep);
    const float tau = th.lead == MusicStyle::Lead::Bell ? 0.5f : 0.14f;
    // After five time constants under 1% of the level is left, so the cut is hardly heard. Bells
    // ring for 2.5 s, plucks for 0.7 s.
    const auto len = static_cast<std::size_t>(tau * 5.0f * r);
    Biquad lp(Shape::LowPass, 2600.0f, 0.8f, r);
    float ph = 0.0f;
    for (std::size_t i = 0; i < len; ++i) {
      const float t = static_cast<float>(i) / r;
      const float env = clamp01(t / 0.003f) * std::exp(-t / tau);
      float x = 0.0f;
      if (th.lead == MusicStyle::Lead::Bell) {
        // The top partial lies slightly off the third harmonic, which gives a metallic colour. The
        // phase must keep growing here: wrapping it at 1 would make the 3.01 term jump.
        x = sineTurns(ph) + 0.3f * sineTurns(ph * 2.0f) + 0.12f * sineTurns(ph * 3.01f);
      } else {
        // The square wave takes the fractional part of the phase, which is left unwrapped for the
        // bell.
        x = lp.process(squareBlep(ph - std::floor(ph), f / r));
      }
      ph += f / r;
      loop.add(start + i, th.leadGain * env * x);
    }
  }
}

// The fight layer: a kick on every beat, running sixteenths on the hat, a fill of toms closing
// every second bar and the bass doubled in driven eighths an octave up.
void addSurge(Loop& loop, const MusicStyle& th, const std::array<int, 4>& progression, const Timing& tm,
              SynthRandom& rng, float r) {
  const std::vector<float> kick = makeKick(r), snare = makeSnare(r, rng), hat = makeHat(r, rng);
  std::vector<float> tom(static_cast<std::size_t>(0.3f * r));
  float tp = 0.0f;
  for (std::size_t i = 0; i < tom.size(); ++i) {
    const float t = static_cast<float>(i) / r;
    // The tom glides from 155 Hz towards 95 Hz, with its phase summed as in makeKick().
    tp += (95.0f + 60.0f * std::exp(-t / 0.04f)) / r;
    tom[i] = sineTurns(tp) * std::exp(-t / 0.1f) * clamp01(t / 0.001f);
  }
  for (int bar = 0; bar < tm.bars; ++bar) {
    const int degree = progression[static_cast<std::size_t>(bar / tm.barsPerChord % 4)];
    const float bassNote = static_cast<float>(th.root + 12 + chordTone(th.scale, degree, 0));
    for (int s = 0; s < 16; ++s) {
      const std::size_t start = tm.at(bar * 4 + s * kStep);
      if (s % 4 == 0) loop.addAll(start, kick, 0.8f);
      if (s == 4 || s == 12) loop.addAll(start, snare, 0.4f);
      // The hat is twice as loud halfway between beats, which sets it against the kick.
      loop.addAll(start, hat, s % 4 == 2 ? 0.24f : 0.12f);
      // Bars count from 0, so odd ones close each pair. The four toms rise in gain: 0.35, 0.45,
      // 0.55, 0.65.
      if (bar % 2 == 1 && s >= 12) loop.addAll(start, tom, 0.35f + 0.1f * static_cast<float>(s - 12));
      // A note on every second step, each 1.5 steps long, leaves a short gap before the next.
      if (s % 2 == 0) addBassNote(loop, start, bassNote, tm.at(kStep * 1.5), th.bassDrive * 1.5f, 0.7f, r);
    }
  }
}

// Makes the first draw from the generator it is given, which shifts the tempo by up to 3 bpm. At
// 100 bpm eight bars last 19.2 s, so each chord gets two bars. At 90 bpm they would last 21.3 s,
// so each gets one and the loop is four bars, about 10.7 s.
Timing timingFor(const MusicStyle& th, SynthRandom& rng, float r) {
  const float bpm = th.bpm + rng.range(-3.0f, 3.0f);
  Timing tm;
  tm.samplesPerBeat = 60.0 * r / bpm;
  // Two bars per chord where the loop stays under 20 s, else one.
  tm.barsPerChord = 8 * 4 * 60.0 / bpm <= 19.5 ? 2 : 1;
  tm.bars = 4 * tm.barsPerChord;
  return tm;
}

// The first normalization feeds the soft clip at the same level however many parts were mixed; the
// second sets the final peak, which clipping has changed. Each layer is scaled by itself, so the
// levels of layers relative to each other are not kept. The buffer is moved out, so nothing may be
// added to the loop afterwards.
std::vector<float> finish(Loop& loop) {
  std::vector<float> out = std::move(loop.samples());
  normalizePeak(out, 0.95f);
  for (float& s : out) s = softClip(s);
  normalizePeak(out, 0.85f);
  return out;
}

}  // namespace

MusicSynth::MusicSynth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 22050) {}

std::vector<float> MusicSynth::track(const MusicStyle& th, int variant, std::uint64_t seed) const {
  // Maps 1, 2, 3 to 0, 1, 2 and wraps the rest: 4 gives 0 and 0 gives 2. The added 3 is needed
  // because the C++ remainder of a negative number is not positive.
  const int v = ((variant - 1) % 3 + 3) % 3;
  SynthRandom rng(seed);
  const float r = static_cast<float>(rate_);
  const auto& progression = th.progressions[static_cast<std::size_t>(v)];
  const Timing tm = timingFor(th, rng, r);
  // The length is rounded once from the total number of beats, so the seam falls on a bar line to
  // within a sample.
  Loop loop(static_cast<std::size_t>(std::llround(tm.bars * 4 * tm.samplesPerBeat)));
  addRhythm(loop, th, progression, th.grooves[static_cast<std::size_t>(v)], tm, rng, r);
  addPad(loop, th, progression, tm, rng, r);
  addArpeggio(loop, th, progression, tm, rng, r);
  return finish(loop);
}

std::vector<float> MusicSynth::layer(const MusicStyle& th, MusicLayer part, std::uint64_t seed) const {
  // The tempo comes first from the shared seed, so every layer of one piece has the same length;
  // each layer then draws its own colour from a seed of its own.
  SynthRandom tempo(seed);
  const float r = static_cast<float>(rate_);
  const Timing tm = timingFor(th, tempo, r);
  // The enumerator's position feeds the seed: Bed uses seed + 1, Surge seed + 4. Reordering
  // MusicLayer would therefore change how the layers sound.
  SynthRandom rng(seed + 1 + static_cast<std::uint64_t>(part));
  // All layers follow the first progression, so their chords agree when they play together.
  const auto& progression = th.progressions[0];
  Loop loop(static_cast<std::size_t>(std::llround(tm.bars * 4 * tm.samplesPerBeat)));
  switch (part) {
    case MusicLayer::Bed:
      addRhythm(loop, th, progression, th.grooves[0], tm, rng, r);
      addPad(loop, th, progression, tm, rng, r);
      break;
    case MusicLayer::Lead:
      addArpeggio(loop, th, progression, tm, rng, r);
      break;
    case MusicLayer::Shimmer: {
      // The chords again an octave up, soft and slow to open: air over the bed.
      MusicStyle high = th;
      high.root += 12;
      high.pad = MusicStyle::Pad::Triangle;
      high.padCutoff = 2600.0f;
      // Opens over at least one second, or longer if the style's own pad is slower.
      high.padAttack = std::max(th.padAttack, 1.0f);
      addPad(loop, high, progression, tm, rng, r);
      break;
    }
    case MusicLayer::Surge:
      addSurge(loop, th, progression, tm, rng, r);
      break;
  }
  return finish(loop);
}

}  // namespace ql

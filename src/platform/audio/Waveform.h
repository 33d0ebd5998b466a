#pragma once
// Oscillator shapes and buffer helpers shared by the synthesizers. Phases are in turns (1 = one
// period), so callers accumulate frequency / sampleRate per sample.
#include <vector>

namespace ql {

// Sine from a 4096-point table with linear interpolation: a tenth of the cost of std::sin in a
// sanitizer build, and far below 16-bit resolution in error.
float sineTurns(float phase);
// Band-limited sawtooth (-1 to 1); phase in [0, 1), dt = frequency / sampleRate.
float sawBlep(float phase, float dt);
// Band-limited square (-1 to 1).
float squareBlep(float phase, float dt);
// Smooth saturation towards +-1; keeps small signals linear.
float softClip(float x);
// Scales the buffer so its largest magnitude is `peak` (no change to silence or bad values).
void normalizePeak(std::vector<float>& samples, float peak);

}  // namespace ql

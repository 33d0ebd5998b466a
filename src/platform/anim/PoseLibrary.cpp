/*
 * Computes poses from a name and a time and keeps no state, so equal arguments give equal poses.
 * evaluate reduces the time to a phase within one cycle and fills in just the fields its pose
 * moves; the others stay zero, which means at rest. blend mixes two such results for a cross-fade.
 */
#include "platform/anim/PoseLibrary.h"

#include <cmath>

namespace ql {

namespace {
constexpr float kTau = 2.0f * kPi;

// Each arm swings with the opposite leg. The absolute sine lifts the body twice per cycle: walk
// rises by its full 0.03 at phases 0.25 and 0.75, and by nothing at 0 and 0.5, where the legs pass
// each other.
RigPose gait(float phase, float legSwing, float armSwing, float lean, float bounce) {
  RigPose p;
  const float s = std::sin(phase * kTau);
  p.legL = {legSwing * s, 0, 0};
  p.legR = {-legSwing * s, 0, 0};
  p.armL = {-armSwing * s, 0, 0};
  p.armR = {armSwing * s, 0, 0};
  p.torso = {lean, 0, 0};
  p.rootOffset = {0, bounce * std::fabs(std::sin(phase * kTau)), 0};
  return p;
}
}  // namespace

bool PoseLibrary::known(std::string_view n) {
  return n == "idle" || n == "walk" || n == "run" || n == "attack" || n == "hit" || n == "crawl" ||
         n == "dead" || n == "camera" || n == "camera_run";
}

RigPose PoseLibrary::evaluate(std::string_view pose, float t, bool loop) {
  if (!std::isfinite(t)) t = 0;
  // Looping keeps the fraction, so 2.25 becomes 0.25 and -0.25 becomes 0.75; without looping 2.25
  // holds at 1.
  const float phase = loop ? t - std::floor(t) : clamp01(t);
  RigPose p;
  if (pose == "idle") {
    const float b = std::sin(phase * kTau);
    p.torso = {2.0f * b, 0, 0};
    p.head = {-1.5f * b, 0, 0};
    p.armL = {0, 0, 4.0f + 2.0f * b};
    p.armR = {0, 0, -4.0f - 2.0f * b};
  } else if (pose == "walk") {
    p = gait(phase, 25, 20, 4, 0.03f);
  } else if (pose == "run") {
    p = gait(phase, 45, 40, 14, 0.08f);
  } else if (pose == "attack") {
    // Both arms swing up and strike down once per cycle.
    const float a = std::sin(phase * kPi);
    // The sine is 0 at both ends of the cycle and 1 at phase 0.5, where the arms are highest.
    p.armL = {-120.0f * a, 0, 0};
    p.armR = {-120.0f * a, 0, 0};
    p.torso = {12.0f * a, 0, 0};
  } else if (pose == "hit") {
    const float k = 1.0f - phase;  // knocked back, then recovering
    p.torso = {-20.0f * k, 0, 0};
    p.head = {-15.0f * k, 0, 0};
    p.armL = {0, 0, 30.0f * k};
    p.armR = {0, 0, -30.0f * k};
  } else if (pose == "crawl") {
    const float s = std::sin(phase * kTau);
    p.root = {75, 0, 0};
    p.rootOffset = {0, -0.7f, 0};
    p.head = {-60, 0, 0};
    p.armL = {-150.0f + 25.0f * s, 0, 0};
    p.armR = {-150.0f - 25.0f * s, 0, 0};
    p.legL = {10.0f * s, 0, 0};
    p.legR = {-10.0f * s, 0, 0};
  } else if (pose == "dead") {
    // Falls backwards over the first part of the cycle and lies still.
    const float f = clamp01(phase * 2.5f);
    // The fall is complete at phase 0.4, since 0.4 * 2.5 is 1.
    p.root = {-90.0f * f, 0, 0};
    p.rootOffset = {0, -0.8f * f, 0};
    p.armL = {0, 0, 60.0f * f};
    p.armR = {0, 0, -60.0f * f};
  } else if (pose == "camera" || pose == "camera_run") {
    // A figure-eight head bob: sideways once and up and down twice per cycle.
    const float k = pose == "camera_run" ? 1.6f : 1.0f;
    p.camPos = {std::sin(phase * kTau) * k, std::sin(phase * 2.0f * kTau) * k, 0};
    p.camAngles = {std::sin(phase * kTau) * k, std::sin(phase * 2.0f * kTau) * k,
                   std::sin(phase * kTau) * 0.5f * k};
  }
  return p;
}

// Angles are mixed as plain Euler numbers, not along the shortest arc: a root pitch going from 75
// to -90 is -7.5 halfway.
RigPose PoseLibrary::blend(const RigPose& a, const RigPose& b, float t) {
  t = clamp01(t);
  RigPose r;
  r.rootOffset = lerp(a.rootOffset, b.rootOffset, t);
  r.root = lerp(a.root, b.root, t);
  r.torso = lerp(a.torso, b.torso, t);
  r.head = lerp(a.head, b.head, t);
  r.armL = lerp(a.armL, b.armL, t);
  r.armR = lerp(a.armR, b.armR, t);
  r.legL = lerp(a.legL, b.legL, t);
  r.legR = lerp(a.legR, b.legR, t);
  r.camPos = lerp(a.camPos, b.camPos, t);
  r.camAngles = lerp(a.camAngles, b.camAngles, t);
  return r;
}

}  // namespace ql

#pragma once
// The "Graphics" setting's effect on drawing.
#include <string_view>

namespace ql {

enum class Quality { Low = 0, Medium = 1, High = 2 };

struct QualitySettings {
  float renderScale = 1;     // 3D scene resolution against the window; the overlay stays sharp
  int maxPointLights = 8;    // nearest lights kept
  int maxParticles = 1024;   // nearest particles kept
  float drawDistance = 300;  // metres; items wholly beyond it are not drawn
  bool perPixelFog = true;   // false: fog computed per vertex
  int shadowMapSize = 2048;  // texels across the sun's shadow map; 0: no shadows
  float shadowRange = 45;    // metres the shadow map covers around the view
  bool softShadows = true;   // four lookups of the map per pixel for a wider edge; false: one
  int msaaSamples = 4;       // edge smoothing of the 3D scene; 0: none
  bool glow = true;          // a soft halo around small glowing things (lamps, eyes, tail lights)
  // Cheaper surfaces: no bumps, highlights or blended projections, and an approximate sRGB curve.
  bool plainShading = false;
  // Zombies nearer than this (metres) wear the full body, farther ones the cheaper body, whose
  // difference does not show at that size (0: always the cheaper). Shadows use the cheaper one.
  float fullBodyDistance = 25;
  // The map's baked ground occlusion darkens corners and the floor round things: one more lookup
  // per pixel, which costs a software rasteriser about 6 ms of a 65 ms frame at medium.
  bool groundOcclusion = true;
};

QualitySettings qualitySettings(Quality q);
// The 3D scene's resolution against a width x height window: the setting's own scale, lowered
// further so that the scene stays within `pixelBudget` pixels at High (0: no budget), which is
// how a dense phone screen keeps its frame rate. Within 0.25..1.
float sceneScale(const QualitySettings& q, int width, int height, long pixelBudget);
// The pixel budget and the first start's setting for a screen of width x height pixels.
long devicePixelBudget(bool touchScreen);
Quality deviceQuality(bool touchScreen);
// Reads "low", "medium", "high" or "0".."2"; anything else gives `fallback`.
Quality parseQuality(std::string_view text, Quality fallback = Quality::High);

}  // namespace ql

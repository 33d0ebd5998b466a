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
};

QualitySettings qualitySettings(Quality q);
// Reads "low", "medium", "high" or "0".."2"; anything else gives `fallback`.
Quality parseQuality(std::string_view text, Quality fallback = Quality::High);

}  // namespace ql

/*
 * Turns a quality level into drawing settings, and fits the 3D scene's resolution to a pixel
 * budget.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace ql {

QualitySettings qualitySettings(Quality q) {
  // The values are positional, in the order of QualitySettings' fields; a field added or moved
  // there has to be matched in all three rows.
  switch (q) {
    case Quality::Low:
      return {0.6f, 2, 128, 70, false, 0, 0, false, 0, false, true, 0, false};
    case Quality::Medium:
      return {0.75f, 4, 384, 140, true, 1024, 35, true, 0, false, false, 8, false};
    case Quality::High:
      return {1.0f, 8, 1024, 300, true, 2048, 45, true, 4, true, false, 25, true};
  }
  return {};
}

float sceneScale(const QualitySettings& q, int width, int height, long pixelBudget) {
  float scale = q.renderScale;
  const double pixels = static_cast<double>(std::max(1, width)) * std::max(1, height);
  if (pixelBudget > 0 && pixels > static_cast<double>(pixelBudget))
    scale *= static_cast<float>(std::sqrt(static_cast<double>(pixelBudget) / pixels));
  return std::clamp(scale, 0.25f, 1.0f);
}

// A phone's GPU fills about a 720p frame at 60 per second; a desktop's, a 1440p one.
long devicePixelBudget(bool touchScreen) { return touchScreen ? 1280L * 720 : 2560L * 1440; }

Quality deviceQuality(bool touchScreen) { return touchScreen ? Quality::Medium : Quality::High; }

Quality parseQuality(std::string_view text, Quality fallback) {
  if (text == "low" || text == "0") return Quality::Low;
  if (text == "medium" || text == "1") return Quality::Medium;
  if (text == "high" || text == "2") return Quality::High;
  return fallback;
}

}  // namespace ql

#include "platform/render/RenderQuality.h"

namespace ql {

QualitySettings qualitySettings(Quality q) {
  switch (q) {
    case Quality::Low:
      return {0.6f, 2, 128, 70, false};
    case Quality::Medium:
      return {0.8f, 4, 384, 140, true};
    case Quality::High:
      return {1.0f, 8, 1024, 300, true};
  }
  return {};
}

Quality parseQuality(std::string_view text, Quality fallback) {
  if (text == "low" || text == "0") return Quality::Low;
  if (text == "medium" || text == "1") return Quality::Medium;
  if (text == "high" || text == "2") return Quality::High;
  return fallback;
}

}  // namespace ql

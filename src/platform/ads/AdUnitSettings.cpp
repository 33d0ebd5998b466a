/*
 * Turns the "units" section of an ads settings file into AdUnitSettings, all or nothing. The
 * loader hands the file's text to the parser, which reads the fields through AdsJsonSection and
 * looks for an error once at the end.
 */
#include "platform/ads/AdUnitSettings.h"

#include <nlohmann/json.hpp>

#include "platform/ads/AdsJsonSection.h"

namespace ql {

namespace {

constexpr const char* kFallback = "; using the default ad unit settings";

}  // namespace

AdUnitSettingsLoad parseAdUnitSettings(std::string_view jsonText, std::string_view sourceName) {
  AdsJsonSection in(jsonText, sourceName, "units");
  AdUnitSettings settings;
  const auto& units = in.section();
  // The keys are the ads manager's own field names.
  in.rejectUnknownKeys(
      units, "units",
      {"BannerId", "SplashInterstitialAdId", "GameplayInterstitialAdId", "RewardAdId", "is_testing"});
  // Empty ids are accepted, so one blank unit does not cost the other settings.
  in.readString(units, "units", "BannerId", settings.bannerId, true);
  in.readString(units, "units", "SplashInterstitialAdId", settings.splashInterstitialAdId, true);
  in.readString(units, "units", "GameplayInterstitialAdId", settings.gameplayInterstitialAdId, true);
  in.readString(units, "units", "RewardAdId", settings.rewardAdId, true);
  in.readBool(units, "units", "is_testing", settings.isTesting);
  // Fields read before the fault are dropped too, so the result is never half file, half defaults.
  if (!in.ok()) return {AdUnitSettings{}, in.error() + kFallback};
  return {std::move(settings), {}};
}

AdUnitSettingsLoad loadAdUnitSettings(const std::string& path) {
  std::string text;
  if (!AdsJsonSection::readTextFile(path, text)) {
    return {AdUnitSettings{}, path + ": cannot read the file" + kFallback};
  }
  return parseAdUnitSettings(text, path);
}

}  // namespace ql

#pragma once

// The game's ad unit identifiers and its test switch, read from the "units" section of
// assets/config/ads.json (keys BannerId, SplashInterstitialAdId, GameplayInterstitialAdId,
// RewardAdId, is_testing).

#include <string>
#include <string_view>

namespace ql {

struct AdUnitSettings {
  std::string bannerId;
  std::string splashInterstitialAdId;
  std::string gameplayInterstitialAdId;
  std::string rewardAdId;
  bool isTesting = true;  // the defaults have no real units, so they fall back on the test units
};

struct AdUnitSettingsLoad {
  AdUnitSettings settings;  // the defaults when `error` is set
  std::string error;        // one line naming the file and the field; empty when all went well
};

// Same rules as the "sdk" section: missing fields keep their defaults, anything bad gives the
// defaults and one error line.
AdUnitSettingsLoad loadAdUnitSettings(const std::string& path);
AdUnitSettingsLoad parseAdUnitSettings(std::string_view jsonText, std::string_view sourceName);

}  // namespace ql

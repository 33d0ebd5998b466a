#pragma once

// How the ads stand-in behaves: which adapters report ready, how long a load takes, which units
// fill, what a finished rewarded ad pays and when a full-screen ad closes by itself. Read from the
// "sdk" section of assets/config/ads.json, or set directly by tests.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct AdapterConfig {
  std::string name;
  bool ready = true;
  std::string description;
  int latencyMs = 0;  // reported in the adapter status only
};

// The stand-in's published test units; each fills only its own format.
struct AdTestUnits {
  std::string banner = "ql-house-test/banner";
  std::string interstitial = "ql-house-test/interstitial";
  std::string rewarded = "ql-house-test/rewarded";
};

struct AdsSdkConfig {
  // Longest load delay and auto-close time the settings file may ask for.
  static constexpr int kMaxMs = 600000;

  std::vector<AdapterConfig> adapters{{"QlHouseAds", true, "House ads ready", 0}};
  int loadDelayMs = 100;  // real time from load() to the load-finished event [0, kMaxMs]
  bool fill = true;       // whether known units fill
  // Units other than the test units are known only when listed here; the value overrides `fill`
  // for that unit (test units may be listed too).
  std::map<std::string, bool> unitFill;
  double rewardAmount = 10.0;
  std::string rewardType = "coins";
  int autoCloseMs = 0;  // close a shown full-screen ad, watched to the end, after this; 0 = off
  // How long the house rewarded video runs [0, kMaxMs]: closed sooner, it earns nothing.
  int rewardedVideoMs = 15000;
  AdTestUnits testUnits;
};

struct AdsSdkConfigLoad {
  AdsSdkConfig config;  // the defaults when `error` is set
  std::string error;    // one line naming the file and the field; empty when all went well
};

// Reads the "sdk" section of an ads settings file. Missing fields keep their defaults; a missing
// file, bad JSON, an unknown field or a bad value gives the defaults and one error line.
AdsSdkConfigLoad loadAdsSdkConfig(const std::string& path);
AdsSdkConfigLoad parseAdsSdkConfig(std::string_view jsonText, std::string_view sourceName);

}  // namespace ql

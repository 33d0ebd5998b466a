/*
 * Turns the "sdk" section of an ads settings file into an AdsSdkConfig, all or nothing. One
 * AdsJsonSection carries the error state through the whole parse, including the helpers for the
 * adapter list and the unit table. Both helpers build their result aside and hand it over only
 * when complete, replacing the default instead of adding to it.
 */
#include "platform/ads/AdsSdkConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/ads/AdsJsonSection.h"

namespace ql {

namespace {

constexpr const char* kFallback = "; using the default ads SDK settings";

// An empty array is valid and leaves no adapters at all, since the list replaces the built-in one.
// The order of the file is kept, and with it the order of the initialization status.
void readAdapters(AdsJsonSection& in, const nlohmann::json& list, std::vector<AdapterConfig>& out) {
  if (!list.is_array()) {
    in.fail("sdk.adapters", "must be an array");
    return;
  }
  std::vector<AdapterConfig> adapters;
  for (std::size_t i = 0; i < list.size() && in.ok(); ++i) {
    const std::string path = "sdk.adapters[" + std::to_string(i) + "]";
    const auto& item = list[i];
    if (!item.is_object()) {
      in.fail(path, "must be an object");
      return;
    }
    in.rejectUnknownKeys(item, path, {"name", "ready", "description", "latencyMs"});
    // The readers pass over a missing key in silence, so a required one has to be tested for here.
    if (!item.contains("name")) {
      in.fail(path + ".name", "missing");
      return;
    }
    AdapterConfig adapter;
    in.readString(item, path, "name", adapter.name, false);
    in.readBool(item, path, "ready", adapter.ready);
    in.readString(item, path, "description", adapter.description, true);
    in.readInt(item, path, "latencyMs", adapter.latencyMs, 0, AdsSdkConfig::kMaxMs);
    // The status map is keyed by name, so a second entry would hide the first.
    const bool duplicate = std::any_of(adapters.begin(), adapters.end(),
                                       [&](const AdapterConfig& a) { return a.name == adapter.name; });
    if (in.ok() && duplicate) {
      in.fail(path + ".name", "repeats an earlier adapter name");
      return;
    }
    // May still add an entry whose fields failed to read; the loop then ends and the whole list is
    // dropped.
    adapters.push_back(std::move(adapter));
  }
  if (in.ok()) out = std::move(adapters);
}

// Each entry makes a unit known to decideFill() and sets whether it fills, so {"my-unit": false}
// gives a known unit that never fills.
void readUnitFill(AdsJsonSection& in, const nlohmann::json& object, std::map<std::string, bool>& out) {
  if (!object.is_object()) {
    in.fail("sdk.unitFill", "must be an object of unit id to true or false");
    return;
  }
  std::map<std::string, bool> fill;
  for (const auto& item : object.items()) {
    bool value = false;
    // Unit ids may contain dots, so name the field without splitting it further.
    if (item.key().empty()) {
      in.fail("sdk.unitFill", "has an empty unit id");
      return;
    }
    // The key is known to exist here, so this either sets `value` or records an error.
    in.readBool(object, "sdk.unitFill", item.key(), value);
    if (!in.ok()) return;
    fill[item.key()] = value;
  }
  out = std::move(fill);
}

}  // namespace

AdsSdkConfigLoad parseAdsSdkConfig(std::string_view jsonText, std::string_view sourceName) {
  AdsJsonSection in(jsonText, sourceName, "sdk");
  AdsSdkConfig config;
  const auto& sdk = in.section();
  in.rejectUnknownKeys(sdk, "sdk",
                       {"adapters", "loadDelayMs", "fill", "unitFill", "reward", "autoCloseMs",
                        "rewardedVideoMs", "testUnits"});
  // contains() must come before the lookup: operator[] on a const JSON object requires the key to
  // exist. The ok() test keeps a failed parse from going on into nested values.
  if (in.ok() && sdk.contains("adapters")) readAdapters(in, sdk["adapters"], config.adapters);
  // The upper limit of 600000 ms is ten minutes; a value outside the range is an error and is not
  // clamped.
  in.readInt(sdk, "sdk", "loadDelayMs", config.loadDelayMs, 0, AdsSdkConfig::kMaxMs);
  in.readBool(sdk, "sdk", "fill", config.fill);
  if (in.ok() && sdk.contains("unitFill")) readUnitFill(in, sdk["unitFill"], config.unitFill);
  if (in.ok() && sdk.contains("reward")) {
    const auto& reward = sdk["reward"];
    if (!reward.is_object()) {
      in.fail("sdk.reward", "must be an object");
    } else {
      in.rejectUnknownKeys(reward, "sdk.reward", {"amount", "type"});
      // Each field keeps its own default, so a reward of {"amount": 25} still pays in "coins".
      in.readDouble(reward, "sdk.reward", "amount", config.rewardAmount);
      in.readString(reward, "sdk.reward", "type", config.rewardType, true);
    }
  }
  in.readInt(sdk, "sdk", "autoCloseMs", config.autoCloseMs, 0, AdsSdkConfig::kMaxMs);
  in.readInt(sdk, "sdk", "rewardedVideoMs", config.rewardedVideoMs, 0, AdsSdkConfig::kMaxMs);
  if (in.ok() && sdk.contains("testUnits")) {
    const auto& units = sdk["testUnits"];
    if (!units.is_object()) {
      in.fail("sdk.testUnits", "must be an object");
    } else {
      in.rejectUnknownKeys(units, "sdk.testUnits", {"banner", "interstitial", "rewarded"});
      // Test unit ids may not be empty: decideFill() compares by equality, so an ad with an empty
      // unit id would pass for a test unit.
      in.readString(units, "sdk.testUnits", "banner", config.testUnits.banner, false);
      in.readString(units, "sdk.testUnits", "interstitial", config.testUnits.interstitial, false);
      in.readString(units, "sdk.testUnits", "rewarded", config.testUnits.rewarded, false);
    }
  }
  // Gives a fresh default config, as `config` may already hold values read before the fault.
  if (!in.ok()) return {AdsSdkConfig{}, in.error() + kFallback};
  return {std::move(config), {}};
}

AdsSdkConfigLoad loadAdsSdkConfig(const std::string& path) {
  std::string text;
  if (!AdsJsonSection::readTextFile(path, text)) {
    return {AdsSdkConfig{}, path + ": cannot read the file" + kFallback};
  }
  return parseAdsSdkConfig(text, path);
}

}  // namespace ql

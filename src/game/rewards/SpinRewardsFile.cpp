/*
 * Reads the spin reel's reward table from JSON and checks it strictly before any of it is used.
 * loadSpinRewards reads the whole file and hands the text to parseSpinRewards, with the path as
 * the source name for error messages. The first problem found ends the parse.
 */
#include "game/rewards/SpinRewardsFile.h"

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/rewards/Spiner.h"

namespace ql {

using json = nlohmann::json;

namespace {

// Builds a fresh result, so entries parsed before the error are dropped: a table loads whole or
// not at all.
SpinRewardsLoad failed(std::string_view source, const std::string& what) {
  SpinRewardsLoad out;
  out.error = std::string(source) + ": " + what;
  return out;
}

}  // namespace

SpinRewardsLoad parseSpinRewards(std::string_view text, std::string_view source) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    return failed(source, std::string("not valid JSON (") + e.what() + ")");
  }
  if (!doc.is_object() || !doc.contains("rewards") || !doc["rewards"].is_array())
    return failed(source, "a reward table is {\"rewards\": [...]}");
  for (auto& [k, _] : doc.items())
    if (k != "rewards") return failed(source, "unknown key \"" + k + "\"");

  SpinRewardsLoad out;
  const json& list = doc["rewards"];
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    std::string where = "rewards[" + std::to_string(i) + "]";
    if (!e.is_object()) return failed(source, where + ": expected an object");
    for (auto& [k, _] : e.items())
      if (k != "RewardID" && k != "RewardIcon" && k != "RewardName" && k != "rewardValue")
        return failed(source, where + ": unknown key \"" + k + "\"");
    spinRewardsData r;
    // The three text fields share one check; each key is paired with the member it fills. An empty
    // text is accepted.
    for (auto [key, dst] : {std::pair{"RewardID", &r.RewardID}, std::pair{"RewardIcon", &r.RewardIcon},
                            std::pair{"RewardName", &r.RewardName}}) {
      if (!e.contains(key) || !e[key].is_string())
        return failed(source, where + ", field \"" + key + "\": expected a text");
      *dst = e[key].get<std::string>();
    }
    // A missing value becomes a JSON null, which the integer test below refuses with the same
    // message.
    const json& v = e.contains("rewardValue") ? e["rewardValue"] : json();
    // Unsigned values are compared as unsigned first, because one beyond the long long range could
    // look valid after conversion. So 3000000000 is refused for its size, and 5.0 because it is
    // stored as a floating-point number.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) ||
        (!v.is_number_unsigned() && (v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX)))
      return failed(source, where + ", field \"rewardValue\": expected an integer within 32 bits");
    r.rewardValue = static_cast<int>(v.get<long long>());
    out.rewards.push_back(std::move(r));
  }
  // An empty list counts as an error, so a caller that sees no error has at least one reward.
  if (out.rewards.empty()) return failed(source, "the reward table is empty");
  return out;
}

SpinRewardsLoad loadSpinRewards(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed(path, "cannot read the file");
  std::stringstream ss;
  ss << in.rdbuf();
  return parseSpinRewards(ss.str(), path);
}

}  // namespace ql

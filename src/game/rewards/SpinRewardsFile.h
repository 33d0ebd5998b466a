#pragma once
// The spin reel's reward table as a data file:
//   {"rewards": [{"RewardID": "cash_1k", "RewardIcon": "reward_cash", "RewardName": "1,000 Cash",
//                 "rewardValue": 1000}, ...]}
// Every field of an entry is required; an unknown key is refused so a misspelt field is caught.
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct spinRewardsData;

struct SpinRewardsLoad {
  std::vector<spinRewardsData> rewards;
  std::string error;  // one line naming the file and the entry; empty when the table loaded
};

SpinRewardsLoad parseSpinRewards(std::string_view jsonText, std::string_view sourceName);
SpinRewardsLoad loadSpinRewards(const std::string& path);

}  // namespace ql

#pragma once

namespace ql {

// What the next earned rewarded-video reward pays for.
enum class RewardCallFor { None = 0, Fuel = 1, Coins = 2 };

}  // namespace ql

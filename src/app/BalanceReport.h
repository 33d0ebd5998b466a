#pragma once
// The campaign's balance as the bot finds it: every chosen level played headless over a few seeds
// and upgrade tiers (the equipped gun's stored Damage level), each run on its own fresh in-memory
// store so nobody's saved progress is read or touched, by both bots: the sharp test bot and the
// human-like one. Writes DIR/balance.md (per level, bot and tier: win rate, mean time to win,
// kills, headshots, damage taken, coins; the human player's coins set against the arsenal's
// prices and the upgrade they buy), DIR/balance.png (the figures as bars) and DIR/balance.svg
// (the win-rate curve).
//
// Runs go one after another: the game's singletons are class-wide, so two engines cannot play
// at the same time in one process.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "platform/render/Bitmap.h"

namespace ql {

struct BalanceOptions {
  std::string outDir;
  std::string assetsDir;
  std::string clipCache;                              // generated sounds are kept here between runs
  std::vector<int> levels;                            // empty: 0..29
  int seeds = 3;                                      // seeds 1..seeds
  std::vector<int> tiers{30, 50, 80};                 // stored Damage levels of the equipped gun
  std::vector<std::string> skills{"sharp", "human"};  // the bots' skill tables (BotSkill.h)
  double secondsLimit = 600;                          // game seconds before a run counts as a timeout
};

// One run.
struct BalanceSample {
  int level = 0;
  int tier = 0;
  std::string skill = "sharp";
  std::uint64_t seed = 1;
  Outcome outcome = Outcome::None;
  double seconds = 0;  // game time at the outcome (or the limit)
  int kills = 0, headshots = 0;
  double damageTaken = 0;  // hit points lost, heals not subtracted
  long long coins = 0;     // what the wallet received from the outcome
};

class BalanceReport {
 public:
  static constexpr int kChartWidth = 1200;
  static constexpr int kChartHeight = 800;

  explicit BalanceReport(BalanceOptions options);

  // Plays every run (one progress line each to `progress`, when given) and writes both files.
  // False with one line in `error` when the folder or a file cannot be written, or when stopped.
  bool run(const std::atomic<bool>* stopRequested, std::ostream* progress, std::string& error);

  // One level with the bot from a fresh store holding the level and the gun's Damage tier.
  static BalanceSample playOne(const BalanceOptions& options, const std::string& skill, int level, int tier,
                               std::uint64_t seed, const std::atomic<bool>* stopRequested);
  // The Damage tier of the equipped gun that `coins` pay for, upgrading from the lowest tier at
  // the gun's first upgrade price (each upgrade costs 50 more than the one before).
  static int tierBought(int firstUpgradePrice, int lowestTier, int highestTier, double coins);

  // The report of the samples so far (also usable on samples from elsewhere).
  void setSamples(std::vector<BalanceSample> s) { samples_ = std::move(s); }
  const std::vector<BalanceSample>& samples() const { return samples_; }
  std::string markdown() const;
  Bitmap chart() const;
  std::string curveSvg() const;  // the win rate per level, one line per bot and tier

 private:
  std::vector<int> levels() const;
  BalanceOptions options_;
  std::vector<BalanceSample> samples_;
};

}  // namespace ql

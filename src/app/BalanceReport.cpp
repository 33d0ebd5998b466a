/*
 * Plays campaign levels headless with bots and writes the results as a Markdown report, a PNG bar
 * chart and an SVG of win rates. run calls playOne for each level, bot, tier and seed and collects
 * the samples in samples_; markdown, chart and curveSvg then work from those samples, so they have
 * content only after a run. cellOf does the averaging for all three, which keeps their figures in
 * agreement. A stopped run still writes its files from the samples it has, but returns false.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/BotAtTheControls.h"
#include "app/BotSkill.h"
#include "app/HeadlessLoop.h"
#include "game/arsenal/GunTable.h"
#include "game/level/GameManager.h"
#include "game/menus/LevelScenes.h"
#include "game/progress/PrefKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/ui/UiLayout.h"

namespace ql {

namespace {

constexpr int kViewWidth = 1280, kViewHeight = 720;  // the window the bot's taps are measured in

// Formats with a fixed number of decimals; text beyond 63 characters would be cut off.
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Means of the runs of one level (and one tier, or all of them).
struct Cell {
  // winSeconds is summed over won runs only, and the other totals over all runs, so each needs its
  // own divisor: 4 runs with 3 wins totalling 270 s give a mean of 90 s to win.
  int runs = 0, wins = 0;
  double winSeconds = 0, kills = 0, headshots = 0, damage = 0, coins = 0;
  void add(const BalanceSample& s) {
    ++runs;
    if (s.outcome == Outcome::Complete) {
      ++wins;
      winSeconds += s.seconds;
    }
    kills += s.kills;
    headshots += s.headshots;
    damage += s.damageTaken;
    coins += static_cast<double>(s.coins);
  }
  // The means give 0 when there is nothing to divide by, which looks like a real result. Callers
  // therefore check runs or wins where the difference matters.
  double winRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
  double meanWinSeconds() const { return wins ? winSeconds / wins : 0; }
  double mean(double total) const { return runs ? total / runs : 0; }
};

// skill empty: every bot.
Cell cellOf(const std::vector<BalanceSample>& samples, int level, int tier /* -1: every tier */,
            const std::string& skill = {}) {
  // Scans every sample on each call, which is cheap beside playing them. No match gives a Cell
  // with runs at 0.
  Cell c;
  for (const BalanceSample& s : samples)
    if (s.level == level && (tier < 0 || s.tier == tier) && (skill.empty() || s.skill == skill)) c.add(s);
  return c;
}

template <class T>
std::vector<T> sortedUnique(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  // unique only drops equal neighbours, so the sort has to come first. Callers also rely on the
  // order, taking front and back as lowest and highest.
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// The levels and the tiers the samples cover, each in order and once.
std::vector<int> levelsIn(const std::vector<BalanceSample>& samples) {
  std::vector<int> v;
  for (const BalanceSample& s : samples) v.push_back(s.level);
  return sortedUnique(v);
}

std::vector<int> tiersIn(const std::vector<BalanceSample>& samples) {
  std::vector<int> v;
  for (const BalanceSample& s : samples) v.push_back(s.tier);
  return sortedUnique(v);
}

// ---- the chart: bars drawn straight into the picture, digits in a 3x5 pixel font

using Rgba = Bitmap::Rgba;

// Clips to the picture, so callers may pass rectangles that reach past its edges; a width or
// height of zero or less draws nothing.
void fillRect(Bitmap& b, int x, int y, int w, int h, Rgba c) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(b.width(), x + w), y1 = std::min(b.height(), y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) b.set(xx, yy, c);
}

// Rows of 3 bits, top first, for '0'..'9' and '.'.
constexpr unsigned char kDigits[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2},
};

// Draws the digits and points of `text` (anything else leaves a gap) with its top left at x, y.
void drawNumber(Bitmap& b, int x, int y, const std::string& text, int scale, Rgba c) {
  // Each character takes 4 * scale pixels, three columns and a gap, so at scale 2 the text "100"
  // advances 24 pixels. The mask 4 >> col tests the leftmost column first.
  for (char ch : text) {
    int glyph = -1;
    if (ch >= '0' && ch <= '9')
      glyph = ch - '0';
    else if (ch == '.')
      glyph = 10;
    if (glyph >= 0)
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (kDigits[glyph][row] & (4 >> col))
            fillRect(b, x + col * scale, y + row * scale, scale, scale, c);
    x += 4 * scale;
  }
}

constexpr Rgba kBackground{250, 250, 247, 255};
constexpr Rgba kAxis{60, 60, 60, 255};
constexpr Rgba kGrid{222, 222, 216, 255};
// Indexed by the tier's position and taken modulo the size, so a seventh tier repeats the first
// colour. kColours in curveSvg holds the same colours in the same order, and writeCharts names
// them in words; change all three together.
constexpr Rgba kTierColours[] = {{66, 133, 244, 255}, {244, 160, 0, 255},  {219, 68, 55, 255},
                                 {15, 157, 88, 255},  {171, 71, 188, 255}, {0, 172, 193, 255}};

}  // namespace

BalanceReport::BalanceReport(BalanceOptions options) : options_(std::move(options)) {}

std::vector<int> BalanceReport::levels() const {
  // Levels outside 0 to 29 are dropped. Only an empty option means the whole campaign: a list
  // holding nothing but out-of-range numbers gives no levels at all.
  std::vector<int> out;
  for (int l : options_.levels)
    if (l >= 0 && l <= 29) out.push_back(l);
  if (options_.levels.empty())
    for (int l = 0; l <= 29; ++l) out.push_back(l);
  return sortedUnique(out);
}

// Buys steps of 10 Damage while the coins last, each costing 50 more than the one before. From
// tier 30 with a first price of 100 and 260 coins, it pays 100 and 150 and stops at 50, because
// the next 200 would bring the total to 450. A price of zero or less buys nothing, and the result
// never passes highestTier by a step.
int BalanceReport::tierBought(int firstUpgradePrice, int lowestTier, int highestTier, double coins) {
  int tier = lowestTier;
  double price = firstUpgradePrice, spent = 0;
  while (tier + 10 <= highestTier && price > 0 && spent + price <= coins) {
    spent += price;
    price += 50;
    tier += 10;
  }
  return tier;
}

BalanceSample BalanceReport::playOne(const BalanceOptions& o, const std::string& skill, int level, int tier,
                                     std::uint64_t seed, const std::atomic<bool>* stop) {
  // The sample is labelled before anything can fail, so an early return still says which run it
  // was.
  BalanceSample s;
  s.skill = skill;
  s.level = level;
  s.tier = tier;
  s.seed = seed;
  EngineConfig cfg;
  cfg.assetsDir = o.assetsDir;
  cfg.seed = seed;  // no backend: a fresh store in memory
  Engine engine(std::move(cfg));
  engine.log().setCapture(false);
  AdsSdkConfigLoad ads = loadAdsSdkConfig(engine.assetsDir() + "/config/ads.json");
  // Nobody is there to close the house ad.
  if (ads.config.autoCloseMs == 0) ads.config.autoCloseMs = 500;
  engine.setService(std::make_shared<AdsSdk>(ads.config));
  installAudioServices(engine, nullptr, o.clipCache);

  BotOptions bo;
  bo.seed = seed;
  // An unknown skill name plays as the sharp bot, while the sample keeps the name it was given.
  bo.skill = BotSkill::named(skill).value_or(BotSkill::sharp());
  BotAtTheControls driver(engine, bo, kViewWidth, kViewHeight);
  HeadlessLoop& loop = driver.loop();

  // The level as the level selection leaves it, opened, with the equipped gun at this tier (a
  // skin shares its base gun's upgrades).
  PrefsStore& p = engine.prefs();
  // These settings go into the store before the scene is loaded, so whatever reads them as the
  // level starts finds this run's values.
  p.setInt(keys::CurrentLevel, level);
  p.setInt(keys::OpenLevels, level);
  // The tier is stored under the base gun's key. A negative result from baseGunOf falls back to
  // gun 0.
  const int base = GunTable::baseGunOf(p.getInt(keys::currActiveGun, 0));
  p.setInt(keys::gunKey(base >= 0 ? base : 0, keys::Damage), tier);
  // Measured with the trigger in the bot's own hands: the harder case of a mouse player.
  p.setInt(keys::AutoFire, 0);
  // A level that does not load returns the sample as it stands, and run still counts it among the
  // runs.
  if (!engine.loadSceneNow(levelSceneName(level))) return s;

  LevelRun run;
  run.begin(engine, level);
  // Damage is added up from drops in hit points between one callback and the next. Healing raises
  // the baseline without being subtracted: 100, 80, 95, 70 counts 20 + 25 = 45.
  const PlayerVitals* lastVitals = nullptr;
  float lastHp = 0;
  HeadlessOptions ho;
  ho.seconds = o.secondsLimit;
  loop.run(
      ho, stop, [&] { return run.update(engine); },
      [&] {
        const PlayerVitals* v = PlayerVitals::instance.get();
        if (!v) return;
        // A new vitals object only sets a new baseline, since a difference between two objects is
        // not damage. The old pointer is compared but never dereferenced, so it may outlive its
        // object.
        if (v == lastVitals && v->hitPoints < lastHp)
          s.damageTaken += static_cast<double>(lastHp - v->hitPoints);
        lastVitals = v;
        lastHp = v->hitPoints;
      });
  s.outcome = run.outcome();
  if (s.outcome != Outcome::None) {
    s.seconds = run.seconds();
    s.kills = run.kills();
    s.headshots = run.headshots();
    s.coins = run.reward();
  } else {
    // Without an outcome, as when the time limit or a stop ends play, the time comes from the
    // engine clock and the counts from the live GameManager, if there is one. Coins are not set,
    // because no reward was paid.
    s.seconds = engine.time().time;
    if (const GameManager* gm = GameManager::instance.get()) {
      s.kills = gm->killcount;
      s.headshots = gm->headshot;
    }
  }
  return s;
}

bool BalanceReport::run(const std::atomic<bool>* stop, std::ostream* progress, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir(options_.outDir);
  std::error_code ec;
  // A failure here is not reported at once; the probe below notices it, and ec then supplies the
  // reason.
  fs::create_directories(dir, ec);
  const std::string mdPath = (dir / "balance.md").string();
  const std::string pngPath = (dir / "balance.png").string();
  const std::string svgPath = (dir / "balance.svg").string();
  // Found out before minutes of play, not after.
  {
    // Opening with trunc empties an earlier balance.md, and it stays empty until the play is over.
    std::ofstream probe(mdPath, std::ios::trunc);
    if (!probe) {
      error = "cannot write the balance report to " + options_.outDir +
              (ec ? " (" + ec.message() + ")" : std::string(" (not a writable folder)"));
      return false;
    }
  }

  // Samples of an earlier call are dropped, so the report covers this run only.
  samples_.clear();
  const std::vector<int> lv = levels();
  const std::vector<int> tiers = sortedUnique(options_.tiers);
  const int seeds = std::max(1, options_.seeds);
  const std::size_t total =
      lv.size() * tiers.size() * options_.skills.size() * static_cast<std::size_t>(seeds);
  bool stopped = false;
  for (int level : lv) {
    for (const std::string& skill : options_.skills) {
      for (int tier : tiers) {
        // Seeds count from 1, so the same options play the same seeds again. The stopped test in
        // the condition also keeps the outer loops from starting further runs.
        for (int seed = 1; seed <= seeds && !stopped; ++seed) {
          BalanceSample s = playOne(options_, skill, level, tier, static_cast<std::uint64_t>(seed), stop);
          // The run in progress when the stop came is left out, because its sample may cover only
          // part of a level and would pull the means down.
          if (stop && stop->load()) {
            stopped = true;
            break;
          }
          samples_.push_back(s);
          if (progress)
            *progress << "balance: " << samples_.size() << "/" << total << " level=" << level
                      << " bot=" << skill << " tier=" << tier << " seed=" << seed
                      << " outcome=" << outcomeName(s.outcome) << " kills=" << s.kills
                      << " game_seconds=" << fixed(s.seconds, 2) << std::endl;
        }
      }
    }
  }

  std::ofstream md(mdPath, std::ios::trunc);
  md << markdown();
  // Closing before the check matters: buffered text is written out on close, so a full disk may
  // only show up in the stream's state afterwards.
  md.close();
  if (!md) {
    error = "cannot write " + mdPath;
    return false;
  }
  if (!chart().savePng(pngPath, error)) {
    error = "cannot write " + pngPath + ": " + error;
    return false;
  }
  std::ofstream svg(svgPath, std::ios::trunc);
  svg << curveSvg();
  svg.close();
  if (!svg) {
    error = "cannot write " + svgPath;
    return false;
  }
  // Reported last, so that the three files have already been written from the finished runs.
  if (stopped) {
    error = "stopped: the report covers " + std::to_string(samples_.size()) + " of " + std::to_string(total) +
            " runs";
    return false;
  }
  return true;
}

namespace {

// The bots present in the samples, in the options' order where known.
std::vector<std::string> skillsIn(const std::vector<BalanceSample>& samples) {
  std::vector<std::string> out;
  for (const BalanceSample& s : samples)
    if (std::find(out.begin(), out.end(), s.skill) == out.end()) out.push_back(s.skill);
  // Sharp comes first and the rest follow by name, so the order does not depend on which bot
  // played first.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return (a == "sharp") != (b == "sharp") ? a == "sharp" : a < b;
  });
  return out;
}

// The bot whose pay stands for a player's: the human-like one where it played.
std::string playerSkill(const std::vector<std::string>& skills) {
  // The empty name makes cellOf match every bot, so without a human bot the figures are means over
  // all of them.
  return std::find(skills.begin(), skills.end(), "human") != skills.end() ? "human" : std::string{};
}

}  // namespace

namespace {

// One table per tier: each level and bot's runs.
void writeTierTables(std::ostringstream& o, const std::vector<BalanceSample>& samples,
                     const std::vector<int>& lv, const std::vector<int>& tiers,
                     const std::vector<std::string>& skills) {
  // Combinations without runs get no row, which happens after a stopped run. A level never won
  // shows a dash instead of a time of 0.
  for (int tier : tiers) {
    o << "\n## Damage " << tier << "\n\n"
      << "| Level | Bot | Runs | Win rate | Time to win (s) | Kills | Headshots | Damage taken | Coins |\n"
      << "|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
    for (int level : lv)
      for (const std::string& skill : skills) {
        const Cell c = cellOf(samples, level, tier, skill);
        if (!c.runs) continue;
        o << "| " << level << " | " << skill << " | " << c.runs << " | " << fixed(100 * c.winRate(), 0)
          << "% | " << (c.wins ? fixed(c.meanWinSeconds(), 1) : std::string("-")) << " | "
          << fixed(c.mean(c.kills), 1) << " | " << fixed(c.mean(c.headshots), 1) << " | "
          << fixed(c.mean(c.damage), 0) << " | " << fixed(c.mean(c.coins), 1) << " |\n";
      }
  }
}

// The player's bot's earnings over the campaign against the arsenal's prices; returns the running
// total before each level of lv.
std::vector<double> writeCoinsTable(std::ostringstream& o, const std::vector<BalanceSample>& samples,
                                    const std::vector<int>& lv, const std::vector<int>& tiers,
                                    const std::string& player, const GunTable& guns) {
  // Earnings against prices: the campaign played in order by the player's bot at the lowest
  // tier (a new player's gun), each level paying its mean; the next gun is the cheapest one the
  // earnings so far do not yet buy.
  const int lowTier = tiers.empty() ? 30 : tiers.front();
  // Guns without a price are left out, and the rest are sorted by price so that the first one
  // above the total is the cheapest still to buy. The pointers lead into guns, which must outlive
  // them.
  std::vector<const GunEntry*> baseGuns;
  for (int k = 0; k < GunTable::kBaseGuns; ++k)
    if (const GunEntry* e = guns.entry(k); e && e->price > 0) baseGuns.push_back(e);
  std::sort(baseGuns.begin(), baseGuns.end(),
            [](const GunEntry* a, const GunEntry* b) { return a->price < b->price; });
  o << "\n## Coins against the arsenal\n\n"
    << "Coins are the wallet's pay per run of the " << (player.empty() ? "bots" : player + " bot")
    << " at Damage " << lowTier
    << " (mean over the seeds); the running total plays the levels above in order, once each, "
       "without spending. Levels to buy: how many more runs of this level's pay the next gun still "
       "costs.\n\n"
    << "| Level | Coins per run | Running total | Next gun | Its price | Levels to buy |\n"
    << "|---:|---:|---:|---|---:|---:|\n";
  double total = 0;
  // Marks a gun not yet paid for; it has to be -1 because level 0 is a valid level.
  std::vector<int> boughtAfter(baseGuns.size(), -1);
  std::vector<double> before;  // the running total before each level of lv
  for (int level : lv) {
    // Recorded before the skip below, so the result has one entry for each level, and
    // writeUpgradeTable can index both lists alike.
    before.push_back(total);
    Cell c = cellOf(samples, level, lowTier, player);
    // Without runs at the lowest tier, the mean over all tiers stands in.
    if (!c.runs) c = cellOf(samples, level, -1, player);
    if (!c.runs) continue;
    const double pay = c.mean(c.coins);
    total += pay;
    // Each gun is held against the whole running total, not what would remain after buying the
    // cheaper ones, and keeps the first level that reached its price.
    for (std::size_t g = 0; g < baseGuns.size(); ++g)
      if (boughtAfter[g] < 0 && total >= baseGuns[g]->price) boughtAfter[g] = level;
    const GunEntry* next = nullptr;
    for (const GunEntry* g : baseGuns)
      if (g->price > total) {
        next = g;
        break;
      }
    o << "| " << level << " | " << fixed(pay, 1) << " | " << fixed(total, 0) << " | ";
    // The total already includes this level's pay. With a price of 1000, a total of 700 and 120
    // per run, 300 / 120 = 2.5 rounds up to 3 more runs; a level that pays nothing shows "never".
    if (next) {
      o << next->name << " | " << next->price << " | "
        << (pay > 0 ? fixed(std::ceil((next->price - total) / pay), 0) : std::string("never")) << " |\n";
    } else {
      o << "(every gun bought) | - | - |\n";
    }
  }
  if (!baseGuns.empty()) {
    o << "\n| Gun | Price | Paid for by the running total after level |\n|---|---:|---:|\n";
    for (std::size_t g = 0; g < baseGuns.size(); ++g)
      o << "| " << baseGuns[g]->name << " | " << baseGuns[g]->price << " | "
        << (boughtAfter[g] >= 0 ? std::to_string(boughtAfter[g]) : std::string("not within these levels"))
        << " |\n";
  }

  return before;
}

void writeUpgradeTable(std::ostringstream& o, const std::vector<BalanceSample>& samples,
                       const std::vector<int>& lv, const std::vector<int>& tiers, const std::string& player,
                       const GunTable& guns, const std::vector<double>& before) {
  // What the earnings buy instead: upgrades of the gun in hand, spent as soon as they are paid.
  const GunEntry* pistol = guns.entry(0);
  // The tiers must not be empty here, because the rows read their front and back.
  if (pistol && !tiers.empty()) {
    o << "\n## With the upgrades the earnings buy\n\n"
      << "The running total before each level spent on Damage upgrades of the " << pistol->name
      << " (first upgrade " << pistol->upgradePrice << " coins, each next one 50 more); the win rate is the "
      << (player.empty() ? "bots'" : player + " bot's")
      << " at the highest tier played that the upgrades reach.\n\n"
      << "| Level | Coins before | Damage bought | Tier played | Win rate | Time to win (s) |\n"
      << "|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t i = 0; i < lv.size() && i < before.size(); ++i) {
      const int bought =
          BalanceReport::tierBought(pistol->upgradePrice, tiers.front(), tiers.back(), before[i]);
      // Takes the highest played tier that the purchases reach, relying on ascending order: with
      // tiers 30, 60 and 90 and 70 bought, the 60 runs are shown.
      int played = tiers.front();
      for (int t : tiers)
        if (t <= bought) played = t;
      const Cell c = cellOf(samples, lv[i], played, player);
      if (!c.runs) continue;
      o << "| " << lv[i] << " | " << fixed(before[i], 0) << " | " << bought << " | " << played << " | "
        << fixed(100 * c.winRate(), 0) << "% | " << (c.wins ? fixed(c.meanWinSeconds(), 1) : std::string("-"))
        << " |\n";
    }
  }
}

// This text describes what curveSvg and chart draw, so a change to their guides, dashes, panels or
// colours has to be repeated here.
void writeCharts(std::ostringstream& o, const std::string& player) {
  o << "\n## Charts\n\n"
    << "balance.svg: the win rate per level, one line per bot and tier (solid: human, dashed: "
       "sharp), with guides at 90 %, 80 % and 50 %.\n\n"
    << "balance.png: three panels, one group of bars per level (level numbers along the bottom), one "
       "bar per tier from the lowest Damage on the left, for the "
    << (player.empty() ? "bots" : player + " bot")
    << ": win rate (0 to 100%), mean time to win and mean coins per run (each scaled to the largest "
       "value, printed at its panel's top left). Tier colours in order: blue, amber, red, green, "
       "purple, cyan.\n";
}

}  // namespace

std::string BalanceReport::markdown() const {
  const std::vector<int> lv = levelsIn(samples_), tiers = tiersIn(samples_);
  const std::vector<std::string> skills = skillsIn(samples_);
  const std::string player = playerSkill(skills);
  std::string error;
  // The table is loaded again for each report. If that fails, error adds a notice and the report
  // is written all the same.
  const GunTable guns = GunTable::fromFile(GunTable::defaultPath(options_.assetsDir), &error);

  std::ostringstream o;
  // The seed count is derived from the samples by whole-number division: 40 samples over 2 levels,
  // 3 tiers and 2 bots give 40 / 12 = 3. After a stopped run it is therefore rounded down. The
  // lower bounds of 1 avoid dividing by zero.
  const std::size_t groups =
      std::max<std::size_t>(1, lv.size() * tiers.size() * std::max<std::size_t>(1, skills.size()));
  o << "# Campaign balance\n\n"
    << "Each bot played each level from a fresh store (the level opened, the equipped gun's stored "
       "Damage at the tier shown, auto-fire off), "
    << (samples_.empty() ? 0 : samples_.size() / groups) << " seed(s) per level, bot and tier, up to "
    << fixed(options_.secondsLimit, 0)
    << " s of game time per run. Bots: sharp (the test bot: instant turns, head shots, sees all round) "
       "and human (plays as a new player with a mouse: reaction time, limited turning, aim error, "
       "chest shots, only what is in view or within earshot). Kills, headshots, damage taken (hit "
       "points lost) and coins are means over all runs; time to win is the mean over the won runs.\n";
  if (!error.empty()) o << "\nThe arsenal table did not load (" << error << "); prices are missing.\n";

  writeTierTables(o, samples_, lv, tiers, skills);
  // The coins table must come before the upgrade table, which spends the running totals it
  // returns.
  const std::vector<double> before = writeCoinsTable(o, samples_, lv, tiers, player, guns);
  writeUpgradeTable(o, samples_, lv, tiers, player, guns, before);
  writeCharts(o, player);
  return o.str();
}

std::string BalanceReport::curveSvg() const {
  const std::vector<int> lv = levelsIn(samples_), tiers = tiersIn(samples_);
  const std::vector<std::string> skills = skillsIn(samples_);
  constexpr int W = 900, H = 480, L = 60, R = 160, T = 30, B = 50;
  const double plotW = W - L - R, plotH = H - T - B;
  // At least 1, so a single level does not divide by zero; it is drawn at the left edge.
  const int span = lv.empty() ? 1 : std::max(1, lv.back() - lv.front());
  // Levels are placed by number, so levels left out leave a gap: with 0 to 29 played, level 10 is
  // at 60 + 680 * 10 / 29 = 294.5.
  auto x = [&](int level) { return L + plotW * (lv.empty() ? 0 : level - lv.front()) / span; };
  // SVG y grows downwards, so the rate is inverted: 90% lies at 30 + 400 * 0.1 = 70.
  auto y = [&](double rate) { return T + plotH * (1.0 - rate); };
  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
    << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"#fafaf7\"/>\n"
    << "<text x=\"" << L << "\" y=\"18\" font-size=\"14\">Win rate per level</text>\n";
  for (int q = 0; q <= 4; ++q)
    o << "<line x1=\"" << L << "\" x2=\"" << L + plotW << "\" y1=\"" << fixed(y(q / 4.0), 1) << "\" y2=\""
      << fixed(y(q / 4.0), 1) << "\" stroke=\"#dedcd8\"/><text x=\"" << L - 8 << "\" y=\""
      << fixed(y(q / 4.0) + 4, 1) << "\" text-anchor=\"end\">" << q * 25 << "%</text>\n";
  for (double guide : {0.9, 0.8, 0.5})
    o << "<line x1=\"" << L << "\" x2=\"" << L + plotW << "\" y1=\"" << fixed(y(guide), 1) << "\" y2=\""
      << fixed(y(guide), 1) << "\" stroke=\"#999\" stroke-dasharray=\"2,4\"/>\n";
  for (int level : lv)
    o << "<text x=\"" << fixed(x(level), 1) << "\" y=\"" << H - B + 18 << "\" text-anchor=\"middle\">"
      << level << "</text>\n";
  o << "<text x=\"" << L + plotW / 2 << "\" y=\"" << H - 12 << "\" text-anchor=\"middle\">level</text>\n";
  static constexpr const char* kColours[] = {"#4285f4", "#f4a000", "#db4437",
                                             "#0f9d58", "#ab47bc", "#00acc1"};
  int legend = 0;
  for (const std::string& skill : skills)
    for (std::size_t ti = 0; ti < tiers.size(); ++ti) {
      std::string points;
      for (int level : lv) {
        const Cell c = cellOf(samples_, level, tiers[ti], skill);
        if (!c.runs) continue;
        points += fixed(x(level), 1) + "," + fixed(y(c.winRate()), 1) + " ";
      }
      // A bot and tier without runs gets neither a line nor a legend row; legend only advances for
      // lines that are drawn, so the key has no gaps.
      if (points.empty()) continue;
      // Colour tells the tier and dashes tell the bot, so the lines of one tier can be compared
      // across bots.
      const char* colour = kColours[ti % std::size(kColours)];
      const char* dash = skill == "human" ? "" : " stroke-dasharray=\"6,4\"";
      o << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\"" << dash << " points=\""
        << points << "\"/>\n";
      const int ly = T + 16 * legend++;
      o << "<line x1=\"" << W - R + 12 << "\" x2=\"" << W - R + 36 << "\" y1=\"" << ly << "\" y2=\"" << ly
        << "\" stroke=\"" << colour << "\" stroke-width=\"2\"" << dash << "/><text x=\"" << W - R + 42
        << "\" y=\"" << ly + 4 << "\">" << skill << ", Damage " << tiers[ti] << "</text>\n";
    }
  o << "</svg>\n";
  return o.str();
}

Bitmap BalanceReport::chart() const {
  Bitmap b(kChartWidth, kChartHeight);
  fillRect(b, 0, 0, kChartWidth, kChartHeight, kBackground);
  const std::vector<int> lv = levelsIn(samples_), tiers = tiersIn(samples_);
  // Returns the bare background, and also protects the divisions by the number of levels and tiers
  // below.
  if (lv.empty() || tiers.empty()) return b;
  const std::string player = playerSkill(skillsIn(samples_));

  enum Metric { Win, Time, Coins };
  constexpr int kPanels = 3;
  constexpr int left = 60, right = 20, top = 20, bottom = 40, gap = 30;
  const int panelH = (kChartHeight - top - bottom - gap * (kPanels - 1)) / kPanels;
  const int plotW = kChartWidth - left - right;
  // Whole pixels per level, with 4 kept free between groups. A 40 px group with 3 tiers has 36 px
  // for bars, so each gets 12, of which 11 are painted and 1 is a gap.
  const int groupW = plotW / static_cast<int>(lv.size());
  // A few levels would make wide slabs; bars stay bar-like.
  const int barW = std::clamp((groupW - 4) / static_cast<int>(tiers.size()), 1, 40);

  for (int m = 0; m < kPanels; ++m) {
    auto value = [&](const Cell& c) {
      return m == Win ? c.winRate() : m == Time ? c.meanWinSeconds() : c.mean(c.coins);
    };
    // Win rate has a fixed scale, so its panel can be compared between reports; time and coins are
    // scaled to their own largest mean.
    double maxV = m == Win ? 1.0 : 0.0;
    if (m != Win)
      for (int level : lv)
        for (int tier : tiers) maxV = std::max(maxV, value(cellOf(samples_, level, tier, player)));
    // When nobody won or earned anything, the largest value is 0 and would be divided by.
    if (maxV <= 0) maxV = 1;
    const int y0 = top + m * (panelH + gap);  // panel top
    const int base = y0 + panelH;             // the zero line
    for (int q = 0; q <= 4; ++q) fillRect(b, left, y0 + panelH * q / 4, plotW, 1, kGrid);
    fillRect(b, left - 1, y0, 1, panelH + 1, kAxis);
    fillRect(b, left - 1, base, plotW + 1, 1, kAxis);
    drawNumber(b, 4, y0, m == Win ? std::string("100") : fixed(maxV, m == Time ? 1 : 0), 2, kAxis);
    for (std::size_t li = 0; li < lv.size(); ++li) {
      const int gx = left + static_cast<int>(li) * groupW + 2;
      for (std::size_t ti = 0; ti < tiers.size(); ++ti) {
        const Cell c = cellOf(samples_, lv[li], tiers[ti], player);
        // The bar's place stays empty, since positions follow the tier index; the other tiers keep
        // their place and colour.
        if (!c.runs) continue;
        // Height is the value's share of the panel, drawn upwards from the zero line; half the
        // largest value fills half the panel, and a value of 0 leaves no bar.
        const int h = static_cast<int>(std::lround(std::clamp(value(c) / maxV, 0.0, 1.0) * panelH));
        fillRect(b, gx + static_cast<int>(ti) * barW, base - h, std::max(1, barW - 1), h,
                 kTierColours[ti % std::size(kTierColours)]);
      }
      // The panels share their horizontal layout, so level numbers under the lowest one serve all
      // three.
      if (m == kPanels - 1) drawNumber(b, gx, base + 8, std::to_string(lv[li]), 2, kAxis);
    }
  }
  return b;
}

}  // namespace ql

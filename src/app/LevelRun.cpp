/*
 * Follows one level from its first scene to its outcome and words it for the console. begin()
 * fixes the level and the coin balance, update() runs after each step and freezes the figures the
 * first time the UI manager reports complete or fail, and the two line methods print them. Until
 * then the balance from the previous step is kept as the base for the reward.
 */
#include "app/LevelRun.h"

#include <cstdio>

#include "game/level/GameManager.h"
#include "game/level/GamePlayUIManager.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/kit/PlayerVitals.h"

namespace ql {

namespace {

std::string fmt2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The balance as the wallet reads it: a fresh store shows the wallet's starting coins.
long long coinsOf(Engine& engine) {
  if (const MyCoinManager* w = MyCoinManager::Instance.get()) return w->GetCoins();
  return engine.prefs().getInt(keys::TotalCoins, 0);
}

}  // namespace

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Complete:
      return "complete";
    case Outcome::Fail:
      return "fail";
    default:
      return "timeout";
  }
}

void LevelRun::begin(Engine& engine, int level) {
  if (level < 0) level = engine.prefs().getInt(keys::CurrentLevel, 0);
  // Levels run from 0 to 29; a stored value outside that, such as 30, plays as level 0.
  level_ = level >= 0 && level <= 29 ? level : 0;
  coinsBefore_ = coinsOf(engine);
  outcome_ = Outcome::None;
}

bool LevelRun::update(Engine& engine) {
  // Once settled, nothing is read again, so later changes to the flags or the wallet have no
  // effect.
  if (outcome_ != Outcome::None) return true;
  const GamePlayUIManager* ui = GamePlayUIManager::instance.get();
  const long long coins = coinsOf(engine);
  if (!ui || !(ui->iscomplete || ui->isfail)) {
    // The base moves along with the balance, so coins gained on earlier steps are no reward. With
    // 500 coins after the last step and 650 on the settling one, the reward is 150.
    coinsBefore_ = coins;
    return false;
  }
  // The complete step sets its flag and pays in the same call, so the wallet is settled here.
  outcome_ = ui->iscomplete ? Outcome::Complete : Outcome::Fail;
  // Without a game manager the tallies keep the values they had.
  if (const GameManager* gm = GameManager::instance.get()) {
    kills_ = gm->killcount;
    headshots_ = gm->headshot;
  }
  reward_ = coins - coinsBefore_;
  seconds_ = engine.time().time;
  return true;
}

std::string LevelRun::progressLine(Engine& engine) const {
  const GameManager* gm = GameManager::instance.get();
  const PlayerVitals* pv = PlayerVitals::instance.get();
  std::string s = "progress: game_seconds=" + fmt2(engine.time().time) + " scene=\"" +
                  std::string(engine.activeSceneName()) + "\"";
  // Kills and hit points are left out when their objects do not exist, as in a scene without a
  // level.
  if (gm) s += " kills=" + std::to_string(gm->killcount) + " headshots=" + std::to_string(gm->headshot);
  if (pv) s += " hp=" + std::to_string(static_cast<int>(pv->hitPoints));
  s += " objects=" + std::to_string(engine.objects().size());
  return s;
}

std::string LevelRun::resultLine(Engine& engine, bool interrupted) const {
  // Settled figures by default; a run with no outcome reports the live tally and clock instead.
  int kills = kills_, headshots = headshots_;
  long long reward = reward_;
  double seconds = seconds_;
  if (outcome_ == Outcome::None) {
    const GameManager* gm = GameManager::instance.get();
    kills = gm ? gm->killcount : 0;
    headshots = gm ? gm->headshot : 0;
    reward = 0;  // nothing is paid before an outcome
    seconds = engine.time().time;
  }
  // An interruption matters only without an outcome: a run stopped after completing still prints
  // "complete".
  const char* outcome = outcome_ == Outcome::None && interrupted ? "interrupted" : outcomeName(outcome_);
  return "RESULT level=" + std::to_string(level_) + " outcome=" + outcome +
         " kills=" + std::to_string(kills) + " headshots=" + std::to_string(headshots) +
         " reward=" + std::to_string(reward) + " game_seconds=" + fmt2(seconds);
}

}  // namespace ql

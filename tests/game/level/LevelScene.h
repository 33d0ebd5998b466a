#pragma once
// A level scene built in code: wallet, kill tally, UI manager with every panel and text of the
// outcome, pause and HUD, the alert banner, the briefing, and (optionally) a map director with
// spawn points and zombie stand-ins. Stand-ins record where and when each copy wakes.
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelDirector.h"
#include "game/level/LevelHandler.h"
#include "game/level/TaskManager.h"
#include "game/progress/MyCoinManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ql::test {

struct SpawnRecord {
  std::string name;
  double time;
  Vec3 position;
  Quat rotation;
};

std::vector<SpawnRecord>& spawnJournal();

struct LogLine {
  double time;
  std::string text;
};

inline EngineConfig configFor(std::string assetsDir) {
  EngineConfig c;
  c.assetsDir = std::move(assetsDir);
  return c;
}

struct LevelOptions {
  int level = 4;
  std::string director;  // registered type name; empty for none
  int spawnPoints = 6;
  bool briefing = false;  // add the briefing objects and LevelHandler
  std::string assetsDir = QL_SOURCE_DIR "/assets";
  std::string sceneName = "Hospital Map";
};

struct LevelScene {
  std::vector<LogLine> lines;  // outlives the engine's log sink
  Engine e;
  MyCoinManager* wallet = nullptr;
  GameManager* gm = nullptr;
  GamePlayUIManager* ui = nullptr;
  LevelDirector* director = nullptr;
  LevelHandler* briefing = nullptr;
  GameObject* root = nullptr;
  GameObject* hud = nullptr;
  GameObject *pause = nullptr, *complete = nullptr, *fail = nullptr, *rateUs = nullptr, *rateBtn = nullptr;
  Animator* alert = nullptr;
  GameObject* templates = nullptr;
  std::vector<GameObject*> points;
  Text *cKills{}, *cHead{}, *cCombo{}, *cDrops{}, *cTotal{}, *cMission{};
  Text *fKills{}, *fHead{}, *fCombo{}, *fDrops{}, *fTotal{}, *fMission{};
  Text *pMission{}, *pKills{}, *pHead{}, *grenades{}, *healthkits{};
  AudioSource *tapSound{}, *music1{}, *music2{}, *music3{};
  GameObject *headshotImage{}, *headshotAnchor{}, *cashImage{}, *cashAnchor{};
  // Briefing.
  GameObject *objective{}, *task[3]{}, *controls{}, *ammo{}, *shadowAmmo{}, *sounds{}, *nextButton{};
  TaskManager* typers[3]{};

  explicit LevelScene(const LevelOptions& o = {}, int storedMusic = 0);

  Text* text(const char* name, GameObject& parent);
  GameObject& object(const char* name, GameObject* parent, bool active = true);
  // Every record of the copies of `name` made so far.
  std::vector<SpawnRecord> spawnsOf(const std::string& name) const;
  bool logged(const std::string& line) const;
};

}  // namespace ql::test

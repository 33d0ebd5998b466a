#include "game/level/LevelDirector.h"

#include <string>

#include "game/level/GamePlayUIManager.h"
#include "game/level/LevelHandler.h"
#include "game/progress/PrefKeys.h"
#include "game/sound/MusicIntensity.h"
#include "platform/anim/Animator.h"
#include "platform/core/AssetPath.h"
#include "platform/core/ContentDamage.h"
#include "platform/core/Engine.h"

namespace ql {

namespace {
// Slack for comparing two game times that were summed along different roads.
constexpr double kSameInstant = 1e-6;
constexpr double kNoEnd = std::numeric_limits<double>::infinity();
}  // namespace

void LevelDirector::Awake() {
  MapScheduleLoad load = loadMapSchedule(assetFile(engine().assetsDir(), levelTable), map_);
  // A map that spawns nothing can never be won: the run ends there.
  if (!load.error.empty()) reportContentDamage(engine(), load.error + "; this map spawns nothing");
  schedule_ = std::move(load.schedule);
}

int LevelDirector::currentLevel() const { return prefs().getInt(keys::CurrentLevel); }

bool LevelDirector::waitsForBriefing(int level) const {
  return schedule_ && schedule_->briefingLevel && *schedule_->briefingLevel == level;
}

void LevelDirector::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  const int level = currentLevel();
  // A map started with a level that is not its own (or no level at all) could never be won; it
  // says so rather than stand empty in silence.
  if (schedule_ && schedule_->poolSize(level) <= 0)
    logLine(map_ + " director: no schedule for level " + std::to_string(level) + "; nothing spawns");
  if (!waitsForBriefing(level)) levelstart();
  setAlert(false);
}

void LevelDirector::Update() {
  if (waitsForBriefing(currentLevel())) {
    LevelHandler* briefing = LevelHandler::instance.get();
    if (briefing && briefing->levelstart) {
      levelstart();
      briefing->levelstart = false;
    }
  }
  // Every frame, so the HUD stays hidden whatever turns it back on.
  const GamePlayUIManager* ui = GamePlayUIManager::instance.get();
  if (ui && (ui->iscomplete || ui->isfail))
    if (GameObject* hud = playerUI.get()) hud->setActive(false);
}

void LevelDirector::setAlert(bool on) {
  const GamePlayUIManager* ui = GamePlayUIManager::instance.get();
  GameObject* banner = ui ? ui->alert_text.get() : nullptr;
  if (Animator* a = banner ? banner->getComponent<Animator>() : nullptr) a->SetBool("IsAlert", on);
  if (on) MusicIntensity::waveArrived(engine(), true);  // the last wave is on its way
}

void LevelDirector::levelstart() {
  if (!schedule_) return;
  StartCoroutine(levelStartRoutine(), "levelstart");
}

void LevelDirector::startWave(float period, float length) {
  waveEndsAt_ = time().time + length;
  InvokeRepeating("zombiespowner", 0.0f, period);
}

Routine LevelDirector::levelStartRoutine() {
  // The table cannot change while the scene runs, so one copy serves the whole routine.
  const MapSchedule s = *schedule_;
  if (const FirstLevelWave* first = s.firstLevelFor(currentLevel())) {
    logLine(first->logLine);
    co_await waitSeconds(0);
    startWave(first->period, first->duration);
    co_await waitSeconds(first->duration);
    Invoke("stopspowning_fn", 0);
    co_return;
  }
  if (!s.startLogLine.empty()) logLine(s.startLogLine);
  co_await waitSeconds(0);
  // The first wave runs until the stop after the boss step; its end is set there.
  waveEndsAt_ = kNoEnd;
  InvokeRepeating("zombiespowner", 0.0f, s.period);
  co_await waitSeconds(s.firstWaveToBoss);
  if (const std::vector<float>* delays = s.bossDelays(currentLevel())) {
    if (s.bossStepLog) logLine("ZombieBossSpowner");
    for (float d : *delays) Invoke("ZombieBossSpowner", d);
  }
  waveEndsAt_ = time().time + s.bossToStop;
  co_await waitSeconds(s.bossToStop);
  Invoke("stopspowning_fn", 0);
  co_await waitSeconds(s.quiet);
  setAlert(true);
  co_await waitSeconds(kAlertSeconds);
  setAlert(false);
  co_await waitSeconds(kAfterAlertSeconds);
  startWave(s.period, s.secondWave);
  co_await waitSeconds(s.secondWave);
  Invoke("stopspowning_fn", 0);
}

bool LevelDirector::spawn(size_t templateIndex, const Ref<GameObject>* tmpl, size_t at, size_t facing) {
  const GameObject* original = nullptr;
  if (tmpl) {
    original = tmpl->get();
  } else if (templateIndex < Zombie.size()) {
    original = Zombie[templateIndex].get();
  }
  const GameObject* point = at < spowners.size() ? spowners[at].get() : nullptr;
  const GameObject* face = facing < spowners.size() ? spowners[facing].get() : nullptr;
  if (!original || !point || !face) return false;
  // The copy wakes under an inactive holder and goes live already in place: a zombie's navigation
  // agent joins the mesh and its agent takes its home where it wakes.
  GameObject& holder = engine().createObject("spawn holder");
  holder.setActive(false);
  GameObject* copy = engine().instantiate(*original, &holder);
  if (copy) {
    copy->transform().setPosition(point->transform().position());
    copy->transform().setRotation(face->transform().rotation());
    copy->transform().setParent(nullptr, true);
  }
  engine().destroy(holder);
  return copy != nullptr;
}

void LevelDirector::zombiespowner() {
  // A pass that falls due at the very instant its wave is stopped does not run: a wave of length
  // L with period P makes its passes at 0, P, 2P, ... strictly before L, whichever of the pass
  // and the stop the engine happens to reach first in that frame.
  if (time().time + kSameInstant >= waveEndsAt_) return;
  if (!schedule_) return;
  const int n = schedule_->poolSize(currentLevel());
  if (n <= 0) return;  // no entry for this level on this map
  MusicIntensity::waveArrived(engine(), false);
  for (size_t i = 0; i < spowners.size(); ++i) {
    if (i < static_cast<size_t>(kOrdinaryPoints)) {
      if (!spawn(static_cast<size_t>(random().range(0, n)), nullptr, i, i)) return;
    } else if (schedule_->crawlers) {
      if (!spawn(0, &CrowlingZombie, i, i)) return;
    }
  }
}

void LevelDirector::ZombieBossSpowner() {
  if (!schedule_) return;
  if (schedule_->bossWaveLog) logLine("ZombieBossSpowner");
  MusicIntensity::waveArrived(engine(), true);
  const int points = schedule_->bossSpawnPoints;
  for (int index : schedule_->bossTemplates) {
    const int p = random().range(0, points);
    const int q = random().range(0, points);
    if (!spawn(static_cast<size_t>(index), nullptr, static_cast<size_t>(p), static_cast<size_t>(q))) return;
  }
}

// The stop wins a tie: a spawn pass that falls due at the very instant of the stop does not run
// (see zombiespowner), although the stop itself lands through the timed calls a frame later.
void LevelDirector::stopspowning_fn() {
  CancelInvoke("zombiespowner");
  CancelInvoke("ZombieBossSpowner");
  waveEndsAt_ = kNoEnd;
}

}  // namespace ql

#pragma once
// The map director every level scene carries: it runs the level's schedule of spawn passes, boss
// waves, the alert and the second wave, and hides the HUD once the level is over. The four maps
// share this one design; each map's numbers come from its entry in the level table file, and the
// four director classes only name their entry.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/level/MapSchedule.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

class LevelDirector : public Component {
 public:
  Ref<GameObject> playerUI;             // HUD root, hidden when the level ends
  std::vector<Ref<GameObject>> Zombie;  // 0..4 ordinary templates, from 5 the bosses
  Ref<GameObject> CrowlingZombie;       // crawling zombie (maps whose table says so)
  std::vector<Ref<GameObject>> spowners;
  std::string levelTable = "config/levels.json";  // under the assets folder

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Starts the level-start routine.
  void levelstart();
  // One spawn pass: an ordinary zombie on each of the first four spawn points, and a crawler on
  // every further point where the map has crawlers.
  void zombiespowner();
  // One boss wave: each boss template on a random spawn point, facing the way of another.
  void ZombieBossSpowner();
  // Cancels every pending spawn pass and boss wave; zombies already out stay.
  void stopspowning_fn();

  // The map's schedule; empty when the level table could not be read.
  const MapSchedule* schedule() const { return schedule_ ? &*schedule_ : nullptr; }
  const std::string& mapName() const { return map_; }

  static constexpr int kOrdinaryPoints = 4;
  static constexpr float kAlertSeconds = 5.0f;
  static constexpr float kAfterAlertSeconds = 3.0f;

 protected:
  explicit LevelDirector(std::string map) : map_(std::move(map)) {}

 private:
  Routine levelStartRoutine();
  int currentLevel() const;
  bool waitsForBriefing(int level) const;
  void setAlert(bool on);
  void startWave(float period, float length);
  // Copies `tmpl` onto spawn point `at`, facing as spawn point `facing`; false when one is missing.
  bool spawn(size_t templateIndex, const Ref<GameObject>* tmpl, size_t at, size_t facing);

  std::string map_;
  std::optional<MapSchedule> schedule_;
  bool enabledOnce_ = false;
  // Game time at which the running wave stops; no spawn pass runs from that instant on.
  double waveEndsAt_ = std::numeric_limits<double>::infinity();
};

// Fields and handlers every director registers under its own type name.
template <class D>
void reflectLevelDirector(TypeBuilder<D>& t) {
  t.field("playerUI", &LevelDirector::playerUI);
  t.field("Zombie", &LevelDirector::Zombie);
  t.field("CrowlingZombie", &LevelDirector::CrowlingZombie);
  t.field("spowners", &LevelDirector::spowners);
  t.field("levelTable", &LevelDirector::levelTable);
  t.method("levelstart", &LevelDirector::levelstart);
  t.method("zombiespowner", &LevelDirector::zombiespowner);
  t.method("ZombieBossSpowner", &LevelDirector::ZombieBossSpowner);
  t.method("stopspowning_fn", &LevelDirector::stopspowning_fn);
}

}  // namespace ql

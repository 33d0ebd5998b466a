#pragma once
// One map's level schedule as data: the first-level wave, the standard two-wave timing, the boss
// waves per level and the ordinary zombie pool per level. The four maps share one director; they
// differ only in these numbers, which live in assets/config/levels.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// A single wave instead of the standard path, on one level of the map.
struct FirstLevelWave {
  int level = -1;
  std::string logLine;  // written when the wave starts
  float period = 0;     // seconds between spawn passes, > 0
  float duration = 0;   // seconds from the first pass to the stop, > 0
};

// A column of the boss table: these levels send one boss wave at each delay (seconds from the
// boss step).
struct BossColumn {
  std::vector<float> delays;
  std::vector<int> levels;
};

// A column of the pool table: these levels draw ordinary zombies from Zombie[0 .. size-1].
struct PoolColumn {
  int size = 0;
  std::vector<int> levels;
};

struct MapSchedule {
  std::string map;
  std::optional<FirstLevelWave> firstLevel;
  // The level that waits for the briefing to be dismissed before anything starts.
  std::optional<int> briefingLevel;
  std::string startLogLine;  // written when the standard path starts; empty writes nothing
  // Standard path, seconds: spawn period of both waves, first wave to the boss step, boss step
  // to the stop, quiet time before the alert, second wave length.
  float period = 10;
  float firstWaveToBoss = 15;
  float bossToStop = 15;
  float quiet = 18;
  float secondWave = 30;
  bool bossStepLog = true;                  // "ZombieBossSpowner" when the boss step schedules waves
  bool bossWaveLog = true;                  // "ZombieBossSpowner" at every boss wave
  std::vector<int> bossTemplates{5, 6, 7};  // indices into the director's Zombie list
  int bossSpawnPoints = 6;                  // a boss stands on (and faces) one of spowners[0 .. n-1]
  bool crawlers = false;                    // spawn points from index 4 up spawn the crawling zombie
  std::vector<BossColumn> bossWaves;
  std::vector<PoolColumn> pool;

  const FirstLevelWave* firstLevelFor(int level) const;
  // Delays of the level's boss waves; nullptr when the level sends none.
  const std::vector<float>* bossDelays(int level) const;
  // Ordinary pool size of the level; 0 when the level has no entry (nothing spawns).
  int poolSize(int level) const;
};

struct MapScheduleLoad {
  std::optional<MapSchedule> schedule;
  std::string error;  // one line naming the file and the entry; empty on success
};

// Reads the map's entry ("Hospital", "Train", "NightCity", "Industrial") of a level table file.
MapScheduleLoad loadMapSchedule(const std::string& path, std::string_view map);
MapScheduleLoad parseMapSchedule(std::string_view json, std::string_view map, std::string_view label);

}  // namespace ql

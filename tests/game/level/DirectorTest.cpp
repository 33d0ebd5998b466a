/*
 * Runs the map directors on game time and compares what they spawn, signal and log with tables of
 * expected times. Spawns come from a journal that run() condenses into pass and boss-wave times
 * once it has stepped the engine, while alert changes are sampled frame by frame. Later tests
 * cover the briefing gate, pausing, missing spawn points or templates, and levels with no
 * schedule. The last one hands level-table text straight to the parser, with no scene at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "LevelScene.h"
#include "game/level/CityNightSceneManager.h"
#include "game/level/HospitalSceneManager.h"
#include "game/level/IndustorySceneManager.h"
#include "game/level/MapSchedule.h"
#include "game/level/TrainScenemanager.h"

namespace ql::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// A pass lands a frame or two after its nominal instant (the routine resumes, then the timed call).
constexpr double kSlack = 3.5 * kFrame;

struct Timeline {
  std::vector<double> passes;                  // game times of ordinary spawn passes
  std::vector<double> bosses;                  // game times of boss waves
  std::vector<std::pair<double, bool>> alert;  // "IsAlert" changes
};

// Template names carry their index: Z0 to Z4 are ordinary and Z5 upwards are bosses. "Crawler"
// fits neither test, so crawlers never add a time to the timeline.
bool isOrdinary(const std::string& n) { return n.size() == 2 && n[0] == 'Z' && n[1] >= '0' && n[1] <= '4'; }
bool isBoss(const std::string& n) { return n.size() == 2 && n[0] == 'Z' && n[1] >= '5'; }

// Folds the spawns of one pass into a single time: four zombies at 10.0 give one entry. It
// compares with the last entry only, so the records must come in time order.
void groupTimes(std::vector<double>& out, double t) {
  if (out.empty() || t - out.back() > 1e-6) out.push_back(t);
}

Timeline run(LevelScene& s, double untilTime) {
  Timeline tl;
  // Read before the first step, so only real changes are recorded and an alert that is already on
  // is not taken for one.
  bool on = s.alert->GetBool("IsAlert");
  // Counts game time and not frames, so the scene must not be paused on entry: with the time scale
  // at 0 this loop would never end.
  while (s.e.time().time < untilTime) {
    s.e.step();
    bool now = s.alert->GetBool("IsAlert");
    if (now != on) tl.alert.push_back({s.e.time().time, now});
    on = now;
  }
  // The journal is read from its beginning and not from where this call started. A second run() on
  // the same scene therefore reports the earlier passes again, whereas its alert list holds only
  // the changes seen during that call.
  for (const SpawnRecord& r : spawnJournal()) {
    if (isOrdinary(r.name)) groupTimes(tl.passes, r.time);
    if (isBoss(r.name)) groupTimes(tl.bosses, r.time);
  }
  return tl;
}

// `origin` is the game time at which the level-start routine began: 0 for most levels, or the
// moment the briefing released it.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want, double origin,
                 const char* what) {
  // Stops before the loop could index past the shorter list. An ASSERT leaves only this helper, so
  // the calling test carries on with its other checks.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i] - origin, want[i], kSlack) << what << " #" << i;
}

std::vector<std::string> scheduleLog(const LevelScene& s) {
  std::vector<std::string> out;
  for (const LogLine& l : s.lines)
    if (l.text.rfind("Level ", 0) == 0 || l.text == "ZombieBossSpowner") out.push_back(l.text);
  return out;
}

// One map and level with everything its schedule should produce. Times are in seconds, and an
// empty `alert` means the signal must not change at all.
struct ScheduleCase {
  const char* director;
  int level;
  std::vector<double> passes;
  std::vector<double> bosses;
  std::optional<std::pair<double, double>> alert;
  // Compared line for line and in order. The number of "ZombieBossSpowner" lines is not the number
  // of waves: where there are bosses, the train logs one more than its waves, the city exactly as
  // many, and the hospital a single line however many come.
  std::vector<std::string> log;
  int pool;  // ordinary templates Z0..Z(pool-1)
  // 2 stands for Z5 and Z6, 3 for Z5 to Z7, and 0 for a level without bosses.
  int bossesPerWave;
  int bossPoints;       // bosses stand on spowners[0 .. bossPoints-1]
  int crawlersPerPass;  // with six spawn points
};

const std::vector<std::string> kStep = {"ZombieBossSpowner"};
std::vector<std::string> lines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// Times in seconds from the start of the level-start routine.
const std::vector<double> kHospitalStandard = {0, 10, 20, 56, 66, 76};
// The same three passes ten seconds apart as in the hospital, but the second wave starts at 63
// instead of 56.
const std::vector<double> kCityStandard = {0, 10, 20, 63, 73, 83};
// Levels are dealt to the four maps in turn, so a map's rows are four levels apart: 1, 5, 9 and 13
// for the train. The alert lasts 5 s and ends 3 s before the second wave, as in 48 to 53 and then
// 56. Higher levels add boss waves: one, then a second 8 s later, then three spaced 7 s apart.
const ScheduleCase kCases[] = {
    {"HospitalSceneManager",
     4,
     kHospitalStandard,
     {15},
     {{48, 53}},
     lines({"Level 2", "ZombieBossSpowner"}),
     4,
     2,
     6,
     0},
    {"HospitalSceneManager",
     8,
     kHospitalStandard,
     {15, 23},
     {{48, 53}},
     lines({"Level 2", "ZombieBossSpowner"}),
     5,
     2,
     6,
     0},
    {"HospitalSceneManager",
     12,
     kHospitalStandard,
     {15, 22, 29},
     {{48, 53}},
     lines({"Level 2", "ZombieBossSpowner"}),
     5,
     2,
     6,
     0},
    {"TrainScenemanager", 1, {0, 15, 30, 45}, {}, std::nullopt, lines({"Level 2"}), 3, 0, 6, 0},
    {"TrainScenemanager",
     5,
     kCityStandard,
     {15},
     {{55, 60}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner"}),
     4,
     3,
     6,
     0},
    {"TrainScenemanager",
     9,
     kCityStandard,
     {15, 23},
     {{55, 60}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     6,
     0},
    {"TrainScenemanager",
     13,
     kCityStandard,
     {15, 22, 29},
     {{55, 60}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     6,
     0},
    {"CityNightSceneManager", 2, {0, 15, 30, 45, 60}, {}, std::nullopt, lines({"Level 3"}), 3, 0, 6, 0},
    // The worked example: passes at 0, 10, 20; boss at 15; stop at 30 (the pass due then does not
    // run); alert 55-60; second wave 63, 73, 83; stop at 93.
    {"CityNightSceneManager", 6, kCityStandard, {15}, {{55, 60}}, lines({"ZombieBossSpowner"}), 4, 3, 6, 0},
    {"CityNightSceneManager",
     10,
     kCityStandard,
     {15, 23},
     {{55, 60}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     6,
     0},
    {"CityNightSceneManager",
     14,
     kCityStandard,
     {15, 22, 29},
     {{55, 60}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     6,
     0},
    // Industrial: 20 s period; its first level runs the standard path with no boss.
    {"IndustorySceneManager", 3, {0, 20, 66}, {}, {{58, 63}}, {}, 3, 0, 4, 2},
    {"IndustorySceneManager",
     7,
     {0, 20, 66},
     {20},
     {{58, 63}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner"}),
     4,
     3,
     4,
     2},
    {"IndustorySceneManager",
     11,
     {0, 20, 66},
     {20, 28},
     {{58, 63}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     4,
     2},
    {"IndustorySceneManager",
     15,
     {0, 20, 66},
     {20, 27, 34},
     {{58, 63}},
     lines({"ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner", "ZombieBossSpowner"}),
     5,
     3,
     4,
     2},
};

class DirectorSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(DirectorSchedule, RunsTheLevelsWholeScheduleOnGameTime) {
  const ScheduleCase& c = GetParam();
  LevelOptions o;
  o.level = c.level;
  o.director = c.director;
  LevelScene s(o);
  ASSERT_NE(s.director, nullptr);
  ASSERT_NE(s.director->schedule(), nullptr);
  // Runs well past the last expected pass at 83, so any surplus pass or wave would upset the
  // counts.
  Timeline tl = run(s, 130);

  expectTimes(tl.passes, c.passes, 0, "spawn pass");
  expectTimes(tl.bosses, c.bosses, 0, "boss wave");
  if (c.alert) {
    ASSERT_EQ(tl.alert.size(), 2u);
    EXPECT_TRUE(tl.alert[0].second);
    EXPECT_NEAR(tl.alert[0].first, c.alert->first, kSlack);
    EXPECT_FALSE(tl.alert[1].second);
    EXPECT_NEAR(tl.alert[1].first, c.alert->second, kSlack);
  } else {
    EXPECT_TRUE(tl.alert.empty());
  }
  EXPECT_EQ(scheduleLog(s), c.log);
  // Both repeating calls must have been cancelled by the end; one still pending would go on
  // spawning after the time observed here.
  EXPECT_FALSE(s.director->IsInvoking("zombiespowner"));
  EXPECT_FALSE(s.director->IsInvoking("ZombieBossSpowner"));

  // Each pass: one ordinary zombie per point 0..3, from the level's pool, standing and facing as
  // its point; crawlers on every further point where the map has them.
  std::vector<int> ordinaryPerPass(tl.passes.size()), crawlersPerPass(tl.passes.size());
  // Finds the pass a spawn belongs to by its time, or -1 if there is none. A crawler that appears
  // apart from the ordinary zombies therefore fails the check on its index.
  auto passOf = [&](double t) {
    for (size_t i = 0; i < tl.passes.size(); ++i)
      if (std::fabs(tl.passes[i] - t) < 1e-6) return static_cast<int>(i);
    return -1;
  };
  std::map<double, std::multiset<std::string>> bossWaves;
  for (const SpawnRecord& r : spawnJournal()) {
    if (isOrdinary(r.name)) {
      // The digit is the template index, so a pool of 4 allows Z0 to Z3.
      EXPECT_LT(r.name[1] - '0', c.pool) << r.name;
      int p = passOf(r.time);
      ASSERT_GE(p, 0);
      // The number already seen in this pass is the index of the next point, so the journal must
      // list a pass in point order: its third ordinary zombie has to stand at point 2.
      const Vec3 at =
          s.points[static_cast<size_t>(ordinaryPerPass[static_cast<size_t>(p)])]->transform().position();
      EXPECT_NEAR(r.position.x, at.x, 1e-4f);
      ++ordinaryPerPass[static_cast<size_t>(p)];
    } else if (r.name == "Crawler") {
      int p = passOf(r.time);
      ASSERT_GE(p, 0);
      ++crawlersPerPass[static_cast<size_t>(p)];
    } else if (isBoss(r.name)) {
      // Grouped by exact game time, since the bosses of a wave appear in the same frame. The
      // multiset keeps duplicates, so two copies of Z5 in one wave would not pass as a full set.
      bossWaves[r.time].insert(r.name);
      bool onBossPoint = false;
      // Unlike ordinary zombies, bosses have no fixed point, so any of the first `bossPoints` will
      // do.
      for (int i = 0; i < c.bossPoints; ++i)
        onBossPoint |=
            (r.position - s.points[static_cast<size_t>(i)]->transform().position()).length() < 1e-4f;
      EXPECT_TRUE(onBossPoint) << r.name;
    }
  }
  for (size_t i = 0; i < tl.passes.size(); ++i) {
    // On the industrial map four ordinary zombies and two crawlers together fill all six points.
    EXPECT_EQ(ordinaryPerPass[i], 4) << "pass " << i;
    EXPECT_EQ(crawlersPerPass[i], c.crawlersPerPass) << "pass " << i;
  }
  std::multiset<std::string> wave = {"Z5", "Z6", "Z7"};
  // A level with no bosses keeps the three-name set, but its list of waves is empty and nothing is
  // compared with it.
  if (c.bossesPerWave == 2) wave = {"Z5", "Z6"};
  for (auto& [t, names] : bossWaves) EXPECT_EQ(names, wave) << "wave at " << t;
}

INSTANTIATE_TEST_SUITE_P(EveryMapAndColumn, DirectorSchedule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScheduleCase>& i) {
                           // Director and level together are unique among the rows, as the names
                           // of parameterised tests must be.
                           return std::string(i.param.director) + "_level" + std::to_string(i.param.level);
                         });

TEST(Director, HospitalLevelZeroWaitsForTheBriefingThenRunsItsSingleWave) {
  LevelOptions o;
  o.level = 0;
  o.director = "HospitalSceneManager";
  o.briefing = true;
  LevelScene s(o);
  // Forty seconds is far longer than the first pass would need, so an empty journal means that the
  // schedule is held back and not merely slow.
  run(s, 40);
  EXPECT_TRUE(spawnJournal().empty());
  EXPECT_TRUE(scheduleLog(s).empty());

  s.briefing->levelstart = true;  // the third press of the briefing's continue button
  // The schedule counts from here, so this time becomes the origin of the expected passes: they
  // fall due about 40 and 50 s into the game.
  const double gate = s.e.time().time;
  Timeline tl = run(s, 100);
  EXPECT_FALSE(s.briefing->levelstart) << "the director takes the start and clears it";
  expectTimes(tl.passes, {0, 10}, gate, "spawn pass");  // stopped at 20, when the third falls due
  EXPECT_TRUE(tl.bosses.empty());
  EXPECT_TRUE(tl.alert.empty());
  EXPECT_EQ(scheduleLog(s), lines({"Level 1"}));
  for (const SpawnRecord& r : spawnJournal()) EXPECT_TRUE(r.name == "Z0" || r.name == "Z1") << r.name;
}

TEST(Director, OtherMapsStartTheirFirstLevelWithoutWaitingForABriefing) {
  LevelOptions o;
  o.level = 0;  // level 0 is a hospital level; a train director in its place has no entry for it
  o.director = "TrainScenemanager";
  LevelScene s(o);
  Timeline tl = run(s, 5);
  EXPECT_TRUE(tl.passes.empty()) << "no pool entry: nothing spawns";
  EXPECT_TRUE(s.director->IsInvoking("zombiespowner")) << "but the schedule runs";
}

TEST(Director, PauseFreezesPassesWaitsAndTheAlertUntilResume) {
  LevelOptions o;
  o.level = 6;
  o.director = "CityNightSceneManager";
  LevelScene s(o);
  // Pausing at 12 lands between the pass at 10 and the boss wave at 15, so both the repeating pass
  // and the schedule's own wait are pending when time stops.
  run(s, 12);
  const size_t before = spawnJournal().size();
  s.ui->pause_fn();
  s.e.stepFrames(60 * 120);  // two minutes of real time
  EXPECT_EQ(spawnJournal().size(), before);
  EXPECT_FALSE(s.alert->GetBool("IsAlert"));
  EXPECT_NEAR(s.e.time().time, 12, kSlack);
  s.ui->resume_fn();
  Timeline tl = run(s, 130);
  // The full list is expected, including the passes at 0 and 10 from before the pause, because
  // run() reads the journal from the start.
  expectTimes(tl.passes, kCityStandard, 0, "spawn pass on game time");
  ASSERT_EQ(tl.alert.size(), 2u);
  EXPECT_NEAR(tl.alert[0].first, 55, kSlack);
}

TEST(Director, APassStopsAtAMissingSpawnPointAndLaterPassesStillRun) {
  LevelOptions o;
  o.level = 6;
  o.director = "CityNightSceneManager";
  LevelScene s(o);
  // Removed before the first frame, so all three passes meet the gap. Each fills points 0 and 1
  // and ends at point 2, which leaves point 3 empty even though it still exists.
  s.e.destroy(*s.points[2]);
  Timeline tl = run(s, 25);
  ASSERT_EQ(tl.passes.size(), 3u);
  int ordinary = 0;
  for (const SpawnRecord& r : spawnJournal()) ordinary += isOrdinary(r.name);
  EXPECT_EQ(ordinary, 3 * 2) << "points 0 and 1 only";
}

TEST(Director, ABossWaveStopsAtAMissingTemplate) {
  LevelOptions o;
  o.level = 6;
  o.director = "CityNightSceneManager";
  LevelScene s(o);
  // Index 5 is now the last template. A wave places Z5 and gives up at index 6, so two waves make
  // two copies of Z5 and nothing more.
  s.director->Zombie.resize(6);  // Z6 and Z7 missing
  s.director->ZombieBossSpowner();
  s.director->ZombieBossSpowner();
  EXPECT_EQ(s.spawnsOf("Z5").size(), 2u);
  EXPECT_EQ(s.spawnsOf("Z6").size() + s.spawnsOf("Z7").size(), 0u);
}

TEST(Director, ABossMayFaceTheWayOfAnotherSpawnPoint) {
  LevelOptions o;
  o.level = 6;
  o.director = "CityNightSceneManager";
  LevelScene s(o);
  // Which point's facing a boss takes varies from one to the next. Twenty waves of three bosses
  // make at least one mismatch all but certain, while a single wave could easily show none.
  for (int i = 0; i < 20; ++i) s.director->ZombieBossSpowner();
  s.e.step();  // the copies take their poses by their first frame
  int facingElsewhere = 0;
  for (const SpawnRecord& r : spawnJournal()) {
    if (!isBoss(r.name)) continue;
    for (GameObject* p : s.points)
      if ((p->transform().position() - r.position).length() < 1e-4f)
        facingElsewhere += angleBetween(p->transform().rotation(), r.rotation) > 1.0f;
  }
  EXPECT_GT(facingElsewhere, 0);
  EXPECT_EQ(s.e.log().count("ZombieBossSpowner"), 20);
}

TEST(Director, HudStaysHiddenEveryFrameOnceTheLevelIsOver) {
  for (bool failed : {false, true}) {
    LevelOptions o;
    o.director = "HospitalSceneManager";
    LevelScene s(o);
    s.e.step();
    EXPECT_TRUE(s.hud->activeSelf());
    (failed ? s.ui->isfail : s.ui->iscomplete) = true;
    s.e.step();
    EXPECT_FALSE(s.hud->activeSelf());
    // Switched back on by hand: the next step has to hide it again, which a director that hid the
    // HUD just once would not do.
    s.hud->setActive(true);
    s.e.step();
    EXPECT_FALSE(s.hud->activeSelf());
  }
}

TEST(Director, ALevelWithoutAScheduleOnItsMapSaysSoOnceAndSpawnsNothing) {
  struct Case {
    int level;
    const char* director;
    bool scheduled;
  };
  // Only the first row pairs a level with its own map. The others cover a level of another map and
  // numbers below and above the table's range.
  const Case cases[] = {
      {5, "TrainScenemanager", true},    // its own map
      {4, "TrainScenemanager", false},   // a hospital level on the train
      {-1, "TrainScenemanager", false},  // outside the table
      {30, "TrainScenemanager", false}, {1000, "HospitalSceneManager", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.director << " level " << c.level);
    LevelOptions o;
    o.level = c.level;
    o.director = c.director;
    LevelScene s(o);
    // Long enough for the whole standard path, whose alert is over by 60 s on the train and sooner
    // in the hospital.
    Timeline tl = run(s, 100);
    EXPECT_EQ(spawnJournal().empty(), !c.scheduled);
    EXPECT_EQ(tl.alert.size(), 2u) << "the standard path still runs";
    // Counted over the full run because the path makes several passes; the message must come once
    // for the level and not once for each pass.
    int said = 0;
    for (const LogLine& l : s.lines)
      said += l.text.find("no schedule for level " + std::to_string(c.level) + "; nothing spawns") !=
              std::string::npos;
    EXPECT_EQ(said, c.scheduled ? 0 : 1);
  }
}

TEST(Director, AnUnreadableLevelTableIsOneMessageAndAnIdleMap) {
  LevelOptions o;
  o.director = "HospitalSceneManager";
  o.assetsDir = QL_TEST_DATA_DIR;  // has no level table
  LevelScene s(o);
  run(s, 40);
  EXPECT_EQ(s.director->schedule(), nullptr);
  EXPECT_TRUE(spawnJournal().empty());
  // Forty seconds of frames went by, so a count of 1 also shows that loading is not tried and
  // reported again each frame.
  int messages = 0;
  for (const LogLine& l : s.lines) messages += l.text.find("Level table") != std::string::npos;
  EXPECT_EQ(messages, 1);
}

TEST(Director, EachDirectorClassKeepsItsOwnFirstInstance) {
  LevelOptions o;
  o.director = "HospitalSceneManager";
  LevelScene s(o);
  EXPECT_EQ(HospitalSceneManager::instance.get(), s.director);
  // The pointer belongs to each director class separately, so a hospital director does not fill
  // the train's. It is also not replaced by a later one, as the second component shows.
  EXPECT_FALSE(TrainScenemanager::instance);
  auto& second = s.e.createObject("Second");
  second.addComponent<HospitalSceneManager>();
  EXPECT_EQ(HospitalSceneManager::instance.get(), s.director);
}

// ---- the level table file

const char* kGoodMap =
    R"("period": 10, "firstWaveToBoss": 15, "bossToStop": 15, "quiet": 18, "secondWave": 30,
  "bossStepLog": true, "bossWaveLog": true, "bossTemplates": [5], "bossSpawnPoints": 6, "crawlers": false)";

// `extra` goes inside the Train object after the shared entries, so it must begin with a comma.
// The three closing braces end the map, the list of maps and the document.
std::string mapJson(const std::string& extra) {
  return std::string(R"({"maps": {"Train": {)") + kGoodMap + extra + "}}}";
}

TEST(LevelTable, BadEntriesAreOneMessageNamingTheEntry) {
  // Each row pairs an input with a fragment its error must contain. Matching a fragment leaves the
  // rest of the wording free but still insists that the faulty entry is named. Level 30 is one
  // past the last level, and a pool size or period of 0 is refused as well.
  const std::string cases[][2] = {
      {"not json", "not a JSON object"},
      {R"({"maps": {}})", "no entry for map \"Train\""},
      {mapJson(R"(, "bossWaves": [], "pool": [], "speed": 3)"), "maps.Train.speed: unknown entry"},
      {mapJson(R"(, "bossWaves": [{"delays": [0, 15], "levels": [1]}], "pool": [])"), "bossWaves[0].delays"},
      {mapJson(R"(, "bossWaves": [], "pool": [{"size": 2, "levels": [1, 30]}])"), "pool[0].levels"},
      {mapJson(R"(, "bossWaves": [], "pool": [{"size": 2, "levels": [1]}, {"size": 3, "levels": [1]}])"),
       "level 1 appears twice"},
      {mapJson(R"(, "bossWaves": [], "pool": [{"size": 0, "levels": [1]}])"), "size"},
      {mapJson(
           R"(, "bossWaves": [], "pool": [], "firstLevel": {"level": 1, "log": "x", "period": 0, "duration": 5})"),
       "period"},
      {mapJson(R"(, "pool": [])"), "bossWaves"},
  };
  // Bad input comes back as an empty schedule with an error text, even when it is not JSON at all.
  for (const auto& c : cases) {
    MapScheduleLoad load = parseMapSchedule(c[0], "Train", "levels.json");
    EXPECT_FALSE(load.schedule) << c[0];
    EXPECT_NE(load.error.find(c[1]), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos);
  }
  // A valid table built from the same shared entries shows that the rows above fail because of
  // their additions and not because of the common part.
  MapScheduleLoad good = parseMapSchedule(
      mapJson(R"(, "bossWaves": [], "pool": [{"size": 2, "levels": [1]}])"), "Train", "levels.json");
  ASSERT_TRUE(good.schedule) << good.error;
  EXPECT_EQ(good.schedule->poolSize(1), 2);
  // A level the table does not list gets a pool of 0, and one without boss waves gets null for its
  // delays. Neither is an error, so callers must expect both answers.
  EXPECT_EQ(good.schedule->poolSize(2), 0);
  EXPECT_EQ(good.schedule->bossDelays(1), nullptr);
}

}  // namespace
}  // namespace ql::test

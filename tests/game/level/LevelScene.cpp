/*
 * Builds a complete level in code for the level tests: saved settings, zombie and popup templates,
 * the canvas with its panels and texts, and on request a mission briefing and a director with
 * spawn points. Everything under the level's root is wired while that root is inactive, then woken
 * together as the last step. Copies made from the zombie templates note their time and pose in one
 * journal shared by the whole process. A new scene clears that journal, so records belong to the
 * latest scene built. The queries at the end search the journal and the captured log.
 */
#include "LevelScene.h"

#include <cstdint>

namespace ql {

// Writes where and when a copy of a zombie stand-in woke.
class SpawnProbe : public Component {
 public:
  // Woken by the copy (its time); placed by the time it starts (its pose).
  void Awake() override {
    // The size before the push is the index of the new record. An index still holds when the
    // vector grows and moves its records; a pointer would not.
    entry_ = test::spawnJournal().size();
    test::spawnJournal().push_back({gameObject().name, time().time, {}, {}});
  }
  void Start() override {
    // Skips the pose when there is no record to fill: the journal may have been cleared since this
    // probe woke, or the index may still be at its initial value.
    if (entry_ >= test::spawnJournal().size()) return;
    test::spawnJournal()[entry_].position = transform().position();
    test::spawnJournal()[entry_].rotation = transform().rotation();
  }

 private:
  // The largest value stands for no record yet, since it fails the bounds check in Start.
  size_t entry_ = SIZE_MAX;
};

QL_REFLECT(SpawnProbe) {}

namespace test {

// Created on the first call and kept until the process ends, so probes and scenes all reach the
// same list without passing it around.
std::vector<SpawnRecord>& spawnJournal() {
  static std::vector<SpawnRecord> journal;
  return journal;
}

// A null parent puts the object at the scene's root. An object marked active still sleeps while
// any of its parents is inactive, which the constructor relies on.
GameObject& LevelScene::object(const char* name, GameObject* parent, bool active) {
  GameObject& g = e.createObject(name, parent);
  g.setActive(active);
  return g;
}

Text* LevelScene::text(const char* name, GameObject& parent) {
  return object(name, &parent).addComponent<Text>();
}

LevelScene::LevelScene(const LevelOptions& o, int storedMusic) : e(configFor(o.assetsDir)) {
  // Drops what an earlier scene in the same process recorded, or spawnsOf would count its zombies
  // as well.
  spawnJournal().clear();
  // The text is copied because a view need not outlive the call. The sink holds this scene's
  // address, so the scene must stay where it was built.
  e.log().addSink([this](double t, std::string_view line) { lines.push_back({t, std::string(line)}); });
  // Settings are stored before anything wakes, so a component that reads them as it starts finds
  // the level and music the test asked for.
  e.prefs().setInt(keys::CurrentLevel, o.level);
  e.prefs().setInt(keys::OpenLevels, o.level);
  e.prefs().setInt(keys::Music, storedMusic);
  // Gives the scene its name and no objects; the rest is created below.
  e.loadSceneFromText(o.sceneName, R"({"objects": []})");

  // Stand-ins under an inactive parent: they never wake, their copies (at the scene root) do.
  templates = &object("Templates", nullptr, false);
  std::vector<GameObject*> zombies;
  for (int i = 0; i < 8; ++i) {
    // Names run from Z0 to Z7, so that a test can ask the journal for one kind. The temporary
    // string lives until the statement ends, which covers the call.
    GameObject& z = object(("Z" + std::to_string(i)).c_str(), templates);
    z.addComponent<SpawnProbe>();
    zombies.push_back(&z);
  }
  GameObject& crawler = object("Crawler", templates);
  crawler.addComponent<SpawnProbe>();
  headshotImage = &object("HeadshotPopup", templates);
  headshotImage->addComponent<Animator>();
  cashImage = &object("CashPopup", templates);
  cashImage->addComponent<Animator>();

  // Inactive until the last line of the constructor. Components added below it do not wake yet, so
  // the order in which they are created and linked does not matter to them.
  root = &object("Level", nullptr, false);
  wallet = object("Wallet", root).addComponent<MyCoinManager>();
  gm = object("GameManager", root).addComponent<GameManager>();
  // Fills in 30 kill targets, from 3 at index 0 to 32 at index 29. A test picks a short or a long
  // level by its number.
  for (int i = 0; i < 30; ++i) gm->Killcounter.push_back(3 + i);
  GameObject& canvas = object("Canvas", root);
  hud = &object("HUD", &canvas);
  headshotAnchor = &object("HeadshotAnchor", hud);
  // The two anchors get different positions away from zero, so a popup placed at one cannot be
  // mistaken for one at the other or at the origin.
  headshotAnchor->transform().localPosition = {100, 200, 0};
  cashAnchor = &object("CashAnchor", hud);
  cashAnchor->transform().localPosition = {-50, 20, 0};
  grenades = text("Grenades", *hud);
  healthkits = text("Healthkits", *hud);
  GameObject& banner = object("Alert", &canvas);
  alert = banner.addComponent<Animator>();
  alert->SetBool("IsAlert", true);  // the director must switch it off
  pause = &object("Pause", &canvas, false);
  complete = &object("Complete", &canvas, false);
  fail = &object("Fail", &canvas, false);
  rateUs = &object("RateUs", &canvas, false);
  rateBtn = &object("FiveStars", rateUs);
  // Starts off, so a test that finds it interactable knows something switched it on.
  rateBtn->addComponent<Button>()->interactable = false;
  // The panels reuse names such as Mission and Kills, so a lookup needs the panel's path; the
  // stored pointers avoid that.
  cMission = text("Mission", *complete);
  cKills = text("Kills", *complete);
  cHead = text("HeadshotCash", *complete);
  cCombo = text("Combo", *complete);
  cDrops = text("Drops", *complete);
  cTotal = text("Total", *complete);
  fMission = text("Mission", *fail);
  fKills = text("Kills", *fail);
  fHead = text("HeadshotCash", *fail);
  fCombo = text("Combo", *fail);
  fDrops = text("Drops", *fail);
  fTotal = text("Total", *fail);
  pMission = text("Mission", *pause);
  pKills = text("Kills", *pause);
  pHead = text("Headshots", *pause);
  GameObject& audio = object("Audio", root);
  // Sources do not play on waking, so a source heard later was started by the code under test. All
  // four share one clip, so tell them apart by the source and not by the clip's name.
  auto sound = [&](const char* name) {
    AudioSource* a = object(name, &audio).addComponent<AudioSource>();
    a->playOnAwake = false;
    a->volume = 0.3f;
    a->clip = "button_tap";
    return a;
  };
  tapSound = sound("Tap");
  music1 = sound("Music1");
  music2 = sound("Music2");
  music3 = sound("Music3");

  // Added after the widgets it refers to, and still asleep, so it first runs with every reference
  // below filled.
  ui = object("UI", root).addComponent<GamePlayUIManager>();
  ui->pause_pnl = Ref<GameObject>(pause);
  ui->levelcmplt_pnl = Ref<GameObject>(complete);
  ui->levelfail_pnl = Ref<GameObject>(fail);
  ui->RateUs_pnl = Ref<GameObject>(rateUs);
  ui->RateUs_Btn = Ref<GameObject>(rateBtn);
  ui->alert_text = Ref<GameObject>(&banner);
  ui->headshot_Image = Ref<GameObject>(headshotImage);
  ui->headshortspowner = Ref<GameObject>(headshotAnchor);
  ui->cash_Image = Ref<GameObject>(cashImage);
  ui->CashSpowner = Ref<GameObject>(cashAnchor);
  ui->messionLevelcomplete_text = cMission;
  ui->zombiekilledLevelcomplete_text = cKills;
  ui->headshotCashLevelcomplete_text = cHead;
  ui->CombocashLevelcomplete_text = cCombo;
  ui->ItemdropsLevelcomplete_text = cDrops;
  ui->totalrewardLevelcomplete_text = cTotal;
  ui->messionLevelFail_text = fMission;
  ui->zombiekilledLevelFail_text = fKills;
  ui->headshotCashLevelFail_text = fHead;
  ui->CombocashLevelFail_text = fCombo;
  ui->ItemdropsLevelFail_text = fDrops;
  ui->totalrewardLevelFail_text = fTotal;
  ui->messionLevelPause_text = pMission;
  ui->zombiekilledLevelPause_text = pKills;
  ui->headshotCashLevelPause_text = pHead;
  ui->tap_sound = tapSound;
  ui->GP_Music1 = music1;
  ui->GP_Music2 = music2;
  ui->GP_Music3 = music3;
  ui->Grenade_text = grenades;
  ui->Healthkit_text = healthkits;
  ui->rateUsUrl = "https://play.example.com/store/apps/details?id=quarantine.line";

  if (o.briefing) {
    objective = &object("Objective", &canvas, false);
    // One button serves all three tasks: it starts hidden and each typer gets the same reference
    // to it.
    nextButton = &object("Continue", objective, false);
    for (int i = 0; i < 3; ++i) {
      // Only the first task starts active; the other two wait to be switched on.
      task[i] = &object(("Task" + std::to_string(i + 1)).c_str(), objective, i == 0);
      typers[i] = task[i]->addComponent<TaskManager>();
      typers[i]->taskDescription = text("Description", *task[i]);
      typers[i]->task = std::string("Mission ") + std::to_string(i + 1) + " go";  // 12 letters
      typers[i]->next = Ref<GameObject>(nextButton);
      typers[i]->NextChrecterTime = 0.05f;
    }
    controls = &object("Controls", hud);
    ammo = &object("Ammo", hud);
    shadowAmmo = &object("AmmoShadow", hud);
    sounds = &object("Sounds", root);
    briefing = object("LevelHandler", root).addComponent<LevelHandler>();
    briefing->objectivepanel = Ref<GameObject>(objective);
    briefing->task1 = Ref<GameObject>(task[0]);
    briefing->task2 = Ref<GameObject>(task[1]);
    briefing->task3 = Ref<GameObject>(task[2]);
    briefing->controlls = Ref<GameObject>(controls);
    briefing->Ammo_text = Ref<GameObject>(ammo);
    briefing->ShadoAmmo_text = Ref<GameObject>(shadowAmmo);
    briefing->GameSounds = Ref<GameObject>(sounds);
  }

  // An empty name builds a level with no director and no spawn points.
  if (!o.director.empty()) {
    const TypeInfo* type = TypeRegistry::instance().byName(o.director);
    GameObject& d = object("Director", root);
    // Stays null if the name is not registered or the type is not a LevelDirector. No spawn points
    // are made then, so a test should check the pointer before using it.
    director = type ? dynamic_cast<LevelDirector*>(d.addComponent(*type)) : nullptr;
    if (director) {
      director->playerUI = Ref<GameObject>(hud);
      for (GameObject* z : zombies) director->Zombie.emplace_back(z);
      director->CrowlingZombie = Ref<GameObject>(&crawler);
      for (int i = 0; i < o.spawnPoints; ++i) {
        GameObject& p = object(("Spawn" + std::to_string(i)).c_str(), root);
        // Each point has its own x, and its yaw grows by 30 degrees: Spawn2 stands at x = 20
        // turned by 60. A recorded pose therefore tells which point a zombie came from.
        p.transform().localPosition = {10.0f * static_cast<float>(i), 0, 5};
        p.transform().localRotation = Quat::euler(0, 30.0f * static_cast<float>(i), 0);
        points.push_back(&p);
        director->spowners.emplace_back(&p);
      }
    }
  }
  // Must stay last. It wakes managers, UI, briefing and director together, and a reference
  // assigned after it would be missing when they start.
  root->setActive(true);
}

// Returns copies in the order the zombies woke, so the result does not change if more spawn later.
// A zombie that has not started yet appears with an empty pose.
std::vector<SpawnRecord> LevelScene::spawnsOf(const std::string& name) const {
  std::vector<SpawnRecord> out;
  for (const SpawnRecord& r : spawnJournal())
    if (r.name == name) out.push_back(r);
  return out;
}

// Matches the whole line exactly; part of a line does not count.
bool LevelScene::logged(const std::string& line) const {
  for (const LogLine& l : lines)
    if (l.text == line) return true;
  return false;
}

}  // namespace test
}  // namespace ql

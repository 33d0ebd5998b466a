// Every text a player reads comes from the language tables: the scenes' and templates' texts
// name keys, the code's own captions name keys, and choosing a language changes every screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/FingerTap.h"
#include "platform/l10n/LanguageService.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/ui/Text.h"

namespace ql::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value and a
// failure naming the path instead of a throw.
json readJson(const fs::path& p) {
  std::ifstream in(p);
  json doc = json::parse(in, nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << p;
  return doc;
}

// A letter of a word: Latin (accents too) or Cyrillic. Digits, signs and icons ("◆", "+", "/")
// are no words to translate.
bool hasLetter(const std::string& s) {
  // Bytes are compared unsigned, since a plain char may be negative above 0x7F. The lead byte is
  // enough to decide: "П" is D0 9F and counts, "◆" is E2 97 86 and does not. Continuation bytes
  // lie in 0x80 to 0xBF and so never match a range.
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // Two-byte UTF-8 leads 0xC3 to 0xC9 hold U+00C0 to U+027F, 0xD0 to 0xD3 Cyrillic.
    if ((c >= 0xC3 && c <= 0xC9) || (c >= 0xD0 && c <= 0xD3)) return true;
  }
  return false;
}

std::map<std::string, std::string> table(const char* code) {
  std::map<std::string, std::string> out;
  json doc = readJson(fs::path(QL_SOURCE_DIR "/assets/lang") / (std::string(code) + ".json"));
  // An entry is either a plain string or an object with its string under "text". An object without
  // one becomes an empty text, which the test for missing translations reports.
  for (const auto& [k, v] : doc["texts"].items())
    out[k] = v.is_string() ? v.get<std::string>() : v.value("text", "");
  return out;
}

// Walks an object tree of a scene or template file: texts without keys, and the keys named.
void walk(const json& o, const std::string& where, std::vector<std::string>& unkeyed,
          std::set<std::string>& keys) {
  if (!o.is_object()) return;
  // An object without a name goes by its template's, so that a reported path can still be found in
  // the file.
  const std::string path = where + "/" + o.value("name", o.value("template", std::string("?")));
  std::string text;
  bool hasText = false, keyed = false;
  // Text and LocalizedText are separate components in either order, so whether the text has its
  // key is judged only after the loop.
  for (const json& c : o.value("components", json::array())) {
    const std::string type = c.value("type", "");
    if (type == "Text") {
      hasText = true;
      text = c.value("text", "");
    }
    if (type == "LocalizedText" && !c.value("key", "").empty()) {
      keyed = true;
      keys.insert(c.value("key", ""));
    }
    // A mission's text sits in the TaskManager itself, with its key beside it, and needs no
    // LocalizedText.
    if (type == "TaskManager") {
      if (c.value("taskKey", "").empty() && hasLetter(c.value("task", "")))
        unkeyed.push_back(path + " (mission text)");
      if (!c.value("taskKey", "").empty()) keys.insert(c.value("taskKey", ""));
    }
  }
  if (hasText && !keyed && hasLetter(text)) unkeyed.push_back(path + ": \"" + text + "\"");
  for (const json& ch : o.value("children", json::array())) walk(ch, path, unkeyed, keys);
}

// The arsenal's entries by id, with the gun table's own (English) names.
std::map<int, std::string> gunNames() {
  // Guns and skins go into one map and so share one range of ids; a repeated id would overwrite
  // the earlier name.
  std::map<int, std::string> out;
  const json guns = readJson(QL_SOURCE_DIR "/assets/config/guns.json");
  for (const char* list : {"guns", "skins"})
    for (const json& g : guns[list]) out[g.value("id", -1)] = g.value("name", "");
  return out;
}

// Keys the code shows by itself (the arsenal's captions and gun names, the spin reel's prizes).
std::set<std::string> keysOfTheCode() {
  // The walk over the files cannot find these, as no component names them. Left out, they would be
  // reported as texts nothing shows.
  std::set<std::string> k = {"arsenal.upgrade", "arsenal.buy", "arsenal.maxed", "arsenal.useGold",
                             "arsenal.equipped"};
  const json spin = readJson(QL_SOURCE_DIR "/assets/config/spin_rewards.json");
  for (const json& r : spin["rewards"]) k.insert("spin.reward." + r.value("RewardID", ""));
  for (const auto& [id, name] : gunNames()) k.insert("gun." + std::to_string(id));
  return k;
}

// The check runs both ways: each key in use must be in every table, and each table entry must be
// in use. A new caption picked by code therefore also needs its key in keysOfTheCode().
TEST(Translations, EveryTextInTheScenesAndTemplatesNamesAKeyThatEveryLanguageHas) {
  std::vector<std::string> unkeyed;
  std::set<std::string> used = keysOfTheCode();
  for (const char* dir : {"scenes", "templates"})
    for (const auto& f : fs::directory_iterator(fs::path(QL_SOURCE_DIR "/assets") / dir)) {
      const json doc = readJson(f.path());
      const std::string file = f.path().filename().string();
      // A file holds either a single tree under "object" or a list under "objects"; both forms are
      // read.
      if (doc.contains("object")) walk(doc["object"], file, unkeyed, used);
      for (const json& o : doc.value("objects", json::array())) walk(o, file, unkeyed, used);
    }
  EXPECT_EQ(unkeyed, std::vector<std::string>{}) << "texts without a key";

  const auto english = table("en");
  // Doubled ids, or several entries without one, would shrink the map, so the count catches those
  // as well as a lost entry.
  EXPECT_EQ(gunNames().size(), 42u);
  for (const auto& [id, name] : gunNames())
    EXPECT_EQ(english.count("gun." + std::to_string(id)) ? english.at("gun." + std::to_string(id)) : "", name)
        << "the English name is the gun table's";
  // English goes first on purpose: a key it lacks ends the test there, so the english.at(k) below
  // cannot throw while the other languages are checked.
  for (const char* code : {"en", "es", "fr", "ru"}) {
    SCOPED_TRACE(code);
    const auto t = table(code);
    for (const std::string& k : used) {
      auto it = t.find(k);
      // Must be an ASSERT, because the iterator is dereferenced right after.
      ASSERT_NE(it, t.end()) << "lacks " << k;
      EXPECT_FALSE(it->second.empty()) << k;
      // A number the text shows must have its place in every language.
      for (const char* place : {"{0}", "{1}"})
        EXPECT_EQ(english.at(k).find(place) == std::string::npos, it->second.find(place) == std::string::npos)
            << k << " " << place;
    }
    for (const auto& [k, v] : t) EXPECT_TRUE(used.count(k)) << "a text nothing shows: " << k;
  }
}

TEST(Translations, AnOldSceneTextWithoutAKeyIsFoundAndAMissingTranslationToo) {
  // The check itself, on the faults it is there for.
  json scene =
      json::parse(R"({"objects": [{"name": "Panel", "components": [{"type": "Text", "text": "PAUSED"}],
      "children": [{"name": "Count", "components": [{"type": "Text", "text": "10 / 0"}]},
                   {"name": "Icon", "components": [{"type": "Text", "text": "◆"}]},
                   {"name": "Ru", "components": [{"type": "Text", "text": "ПАУЗА"}]},
                   {"name": "Keyed", "components": [{"type": "Text", "text": "Resume"},
                                                    {"type": "LocalizedText", "key": "hud.resume"}]}]}]})");
  std::vector<std::string> unkeyed;
  std::set<std::string> keys;
  walk(scene["objects"][0], "s.json", unkeyed, keys);
  // "10 / 0" and "◆" hold no letter and "Resume" has its key, which leaves one Latin and one
  // Cyrillic text to report.
  EXPECT_EQ(unkeyed, (std::vector<std::string>{"s.json/Panel: \"PAUSED\"", "s.json/Panel/Ru: \"ПАУЗА\""}));
  EXPECT_EQ(keys, std::set<std::string>{"hud.resume"});
}

struct Menu {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};
  Menu() {
    e.setService(std::make_shared<AdsSdk>(instantAds()));
    // Marks the first start as done, so the menu opens on its main panel and not on the language
    // panel.
    e.prefs().setInt(keys::FirstTime, 1);
  }
  // A failed ASSERT in here leaves only this function; the calling test goes on.
  void load(const char* scene) {
    std::string error;
    ASSERT_TRUE(e.loadSceneNow(scene, &error)) << error;
    pump(e, 4);
  }
  // False when the object is not found or does not take the tap. The two frames let the screen
  // that was opened or closed settle before anything is read.
  bool tap(const std::string& path) {
    GameObject* o = e.find(path);
    const bool ok = o && fingerTap(*o);
    pump(e, 2);
    return ok;
  }
  // Every shown keyed text under `root` that does not read as the table says.
  std::vector<std::string> wrongTexts(const std::string& root, const std::map<std::string, std::string>& t) {
    std::vector<std::string> wrong;
    for (LocalizedText* l : e.findObjectsOfType<LocalizedText>()) {
      // rfind from position 0 is a test for a prefix, which keeps the texts below `root`.
      if (l->gameObject().path().rfind(root, 0) != 0 || l->key.empty()) continue;
      const Text* text = l->gameObject().getComponent<Text>();
      auto it = t.find(l->key);
      // The arguments are filled into the table's entry first, so a text with numbers is compared
      // as it is shown. A key the table lacks becomes a text that matches nothing and is reported.
      const std::string want = it == t.end() ? "<no entry>" : LocalizedText::fill(it->second, l->args);
      // A text with a fallback may read differently from the table, so for it only the Text
      // component is required.
      if (!text || (l->fallback.empty() && text->text != want))
        wrong.push_back(l->gameObject().path() + " shows \"" + (text ? text->text : "") + "\"");
    }
    return wrong;
  }
};

TEST(Translations, ALanguageChosenInTheSettingsReachesEveryScreenAndTheLevel) {
  Menu m;
  m.load("MM");
  ASSERT_TRUE(m.tap("Canvas/MainPanel/Settings"));
  ASSERT_TRUE(m.tap("Canvas/SettingsPanel/Language/Lang_fr"));
  ASSERT_TRUE(m.tap("Canvas/SettingsPanel/Back"));
  const auto fr = table("fr");
  EXPECT_EQ(m.wrongTexts("Canvas/MainPanel", fr), std::vector<std::string>{});
  struct Screen {
    const char* button;
    const char* screen;
  };
  // Each round ends with the screen's Back, because the next button is on the main panel and has
  // to be showing to take a tap.
  for (Screen s : {Screen{"Arsenal", "Canvas/ArsenalScreen"}, Screen{"Store", "Canvas/StoreScreen"},
                   Screen{"Spin", "Canvas/SpinScreen"}, Screen{"Quests", "Canvas/QuestScreen"},
                   Screen{"Levels", "Canvas/LevelSelection"}}) {
    SCOPED_TRACE(s.screen);
    ASSERT_TRUE(m.tap(std::string("Canvas/MainPanel/") + s.button));
    ASSERT_TRUE(m.e.find(s.screen)) << "open";
    // wrongTexts() also returns an empty list when it finds no texts at all, so a few keyed ones
    // must be present for its answer to mean anything.
    size_t keyed = 0;
    for (LocalizedText* l : m.e.findObjectsOfType<LocalizedText>())
      keyed += l->gameObject().path().rfind(s.screen, 0) == 0 ? 1 : 0;
    EXPECT_GE(keyed, 3u);
    EXPECT_EQ(m.wrongTexts(s.screen, fr), std::vector<std::string>{});
    ASSERT_TRUE(m.tap(std::string(s.screen) + "/Back"));
  }
  // The arsenal has been closed again by now, hence the search that includes inactive objects.
  EXPECT_EQ(
      m.e.findIncludingInactive("Canvas/ArsenalScreen/UpgradeButton/Caption")->getComponent<Text>()->text,
      fr.at("arsenal.upgrade"))
      << "the caption the arsenal's code picks";

  // The level: its HUD and the pause panel a tap on the pause button opens.
  m.e.prefs().setInt(keys::CurrentLevel, 4);
  // The engine and its services outlive the menu scene, so the language chosen there has to reach
  // texts that are only now created.
  m.load("Hospital Map");
  ASSERT_TRUE(m.tap("HUD/PlayerUI/Controls/Pause"));
  ASSERT_TRUE(m.e.find("HUD/Pause"));
  // Written out and not taken from the table, so this holds even if the table itself were wrong.
  EXPECT_EQ(m.e.find("HUD/Pause/Title")->getComponent<Text>()->text, "PAUSE");
  EXPECT_EQ(m.wrongTexts("HUD", fr), std::vector<std::string>{});
}

}  // namespace
}  // namespace ql::test

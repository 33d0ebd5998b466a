// Every screen of the menus and every panel of a level, laid out as a player sees it on a
// 1280x720 window, a phone's 2340x1080 and a 4:3 tablet: what reads or takes a tap (a text with
// something to say, a button) stays on the screen and runs into nothing else, and every text is
// set in one of the type scale's sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/FingerTap.h"
#include "platform/l10n/LanguageService.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ql::test {
namespace {

// The menus' sizes of type, in reference pixels: the game's name, a screen's title, a heading or
// the main button, a button, body text, small print and the smallest captions.
const std::set<int> kTypeScale = {96, 72, 56, 44, 36, 28, 24};

struct Screen {
  int width, height;
  const char* name;
};
const Screen kScreens[] = {
    {1280, 720, "1280x720"}, {2340, 1080, "phone 2340x1080"}, {2048, 1536, "tablet 4:3"}};

bool visibleThing(const UiNode& n) {
  if (n.alpha <= 0.01f) return false;
  if (const Button* b = n.object->getComponent<Button>(); b && b->isActiveAndEnabled()) return true;
  const Text* t = n.object->getComponent<Text>();
  return t && t->isActiveAndEnabled() && !t->text.empty();
}

// The first node drawn after the last opaque full-screen backing: a panel hides what lies under it.
size_t firstOnTop(const UiLayout& ui) {
  size_t first = 0;
  const CanvasScaler& s = ui.scaler();
  for (size_t i = 0; i < ui.nodes().size(); ++i) {
    const UiNode& n = ui.nodes()[i];
    const Image* img = n.object->getComponent<Image>();
    if (!img || !img->isActiveAndEnabled() || img->color.a * n.alpha < 0.6f) continue;
    if (n.windowRect.w >= s.windowWidth - 1 && n.windowRect.h >= s.windowHeight - 1) first = i;
  }
  return first;
}

bool within(const GameObject& inner, const GameObject& outer) {
  for (const GameObject* g = inner.parent(); g; g = g->parent())
    if (g == &outer) return true;
  return false;
}

// The part of a node that is seen (a scroll view cuts what runs out of it).
Rect seen(const UiNode& n) { return n.clipped ? intersect(n.windowRect, n.clip) : n.windowRect; }

// Every fault of the frame laid out at `screen`, one line each.
std::vector<std::string> faults(Engine& e, const Screen& screen) {
  UiLayout ui;
  ui.build(e, CanvasScaler::forWindow(screen.width, screen.height));
  std::vector<const UiNode*> things;
  for (size_t i = firstOnTop(ui); i < ui.nodes().size(); ++i) {
    const UiNode& n = ui.nodes()[i];
    const Rect r = seen(n);
    if (visibleThing(n) && r.w > 0.5f && r.h > 0.5f) things.push_back(&n);
  }
  std::vector<std::string> out;
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  for (const UiNode* n : things) {
    const Rect r = seen(*n);
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > w + 0.5f || r.y + r.h > h + 0.5f)
      out.push_back(n->object->path() + " leaves the screen");
  }
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t j = i + 1; j < things.size(); ++j) {
      const GameObject &a = *things[i]->object, &b = *things[j]->object;
      if (within(a, b) || within(b, a)) continue;  // a caption on its own button
      const Rect o = intersect(seen(*things[i]), seen(*things[j]));
      if (o.w > 0.5f && o.h > 0.5f) out.push_back(a.path() + " runs into " + b.path());
    }
  return out;
}

// Whether `text` at `px` fits a `box` as the painter sets it: broken at its spaces into lines no
// wider than the box, the lines no taller together than the box (a word wider than the box stays
// whole, and fails).
bool fits(FontAtlas& font, const std::string& text, float px, const Rect& box) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string tryLine = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.measure(tryLine, px).x > box.w) {
      lines.push_back(line);
      line = word;
    } else {
      line = tryLine;
    }
    if (end < text.size() && text[end] == '\n') {
      lines.push_back(line);
      line.clear();
    }
    start = end + 1;
  }
  lines.push_back(line);
  float widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, font.measure(l, px).x);
  const float tall = font.lineHeight(px) * static_cast<float>(lines.size());
  return widest <= box.w + 1 && tall <= box.h * 1.15f + 1;
}

std::vector<std::string> overflowing(Engine& e, FontAtlas& font) {
  UiLayout ui;
  ui.build(e, CanvasScaler::forWindow(kScreens[0].width, kScreens[0].height));
  std::vector<std::string> out;
  for (size_t i = firstOnTop(ui); i < ui.nodes().size(); ++i) {
    const UiNode& n = ui.nodes()[i];
    const Text* t = n.object->getComponent<Text>();
    if (!t || !t->isActiveAndEnabled() || t->text.empty() || n.alpha <= 0.01f) continue;
    const float px = static_cast<float>(std::max(1, t->fontSize)) * ui.scaler().scale;
    if (!fits(font, t->text, px, n.windowRect))
      out.push_back(n.object->path() + ": \"" + t->text + "\" does not fit its box");
  }
  return out;
}

struct RealMenu {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};
  explicit RealMenu(bool firstStart = false) {
    e.setService(std::make_shared<AdsSdk>(instantAds()));
    if (!firstStart) e.prefs().setInt(keys::FirstTime, 1);
    e.prefs().setInt(keys::OpenLevels, 4);
    e.prefs().setInt(keys::CurrentLevel, 3);
    std::string error;
    EXPECT_TRUE(e.loadSceneNow("MM", &error)) << error;
    pump(e, 3);
  }
  void tap(const std::string& path) {
    GameObject* o = e.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(fingerTap(*o)) << path;
    pump(e, 2);
  }
};

void expectClean(Engine& e, const std::string& what) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(what + " at " + s.name);
    for (const std::string& f : faults(e, s)) ADD_FAILURE() << f;
  }
}

struct MenuCase {
  const char* name;
  bool firstStart;
  std::vector<std::string> taps;
};
const MenuCase kMenuCases[] = {
    {"the first start's language panel", true, {}},
    {"the main menu", false, {}},
    {"the level selection", false, {"Canvas/MainPanel/Levels"}},
    {"the settings", false, {"Canvas/MainPanel/Settings"}},
    {"the store's gold packs", false, {"Canvas/MainPanel/Store"}},
    {"the store's cash packs", false, {"Canvas/MainPanel/Store", "Canvas/StoreScreen/CashTab"}},
    {"the quests", false, {"Canvas/MainPanel/Quests"}},
    {"the daily quests", false, {"Canvas/MainPanel/Quests", "Canvas/QuestScreen/DailyTab"}},
    {"the spin wheel", false, {"Canvas/MainPanel/Spin"}},
    {"the arsenal", false, {"Canvas/MainPanel/Arsenal"}},
    {"the free cash offer", false, {"Canvas/MainPanel/WatchVideo"}},
    {"the exit question", false, {"Canvas/MainPanel/Exit"}},
};

TEST(MenuLayout, NothingOnAnyMenuScreenRunsIntoAnythingOrOffTheScreen) {
  for (const MenuCase& c : kMenuCases) {
    SCOPED_TRACE(c.name);
    RealMenu m(c.firstStart);
    for (const std::string& t : c.taps) m.tap(t);
    expectClean(m.e, c.name);
  }
}

TEST(MenuLayout, EveryTextFitsItsBoxInEveryLanguage) {
  FontAtlas font;
  ASSERT_TRUE(font.load(std::string(QL_SOURCE_DIR "/assets/") + kGameFontFile));
  for (const char* language : {"en", "es", "fr", "ru"}) {
    for (const MenuCase& c : kMenuCases) {
      SCOPED_TRACE(std::string(c.name) + " in " + language);
      RealMenu m(c.firstStart);
      ASSERT_TRUE(LanguageService::of(m.e).setLanguage(language));
      pump(m.e);
      for (const std::string& t : c.taps) m.tap(t);
      for (const std::string& f : overflowing(m.e, font)) ADD_FAILURE() << f;
    }
  }
}

TEST(MenuLayout, ALevelsPanelsKeepClearOfEachOther) {
  Engine e{menuTestConfig(QL_SOURCE_DIR "/assets")};
  GameObject* hud = e.instantiateTemplate("HudLevel");
  ASSERT_NE(hud, nullptr);
  for (const char* panel : {"Objective", "Pause", "Complete", "Fail", "RateUs"}) {
    SCOPED_TRACE(panel);
    GameObject* p = e.findIncludingInactive(std::string("HUD/") + panel);
    ASSERT_NE(p, nullptr);
    p->setActive(true);
    expectClean(e, panel);
    p->setActive(false);
  }
}

TEST(MenuLayout, EveryMenuTextIsSetInTheTypeScale) {
  RealMenu m;
  for (const char* screen :
       {"Canvas/ArsenalScreen", "Canvas/StoreScreen", "Canvas/SpinScreen", "Canvas/QuestScreen"})
    ASSERT_NE(m.e.findIncludingInactive(screen), nullptr) << screen;
  int texts = 0;
  for (const Text* t : m.e.findObjectsOfType<Text>(true)) {
    ++texts;
    EXPECT_TRUE(kTypeScale.count(t->fontSize)) << t->gameObject().path() << " is set at " << t->fontSize;
  }
  EXPECT_GT(texts, 100);
}

}  // namespace
}  // namespace ql::test

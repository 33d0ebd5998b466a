#include "app/Gallery.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "app/ArsenalPictures.h"
#include "app/GameApp.h"
#include "app/GameSession.h"
#include "game/level/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "platform/core/Engine.h"

namespace ql {

namespace {

// One picture: how its run starts, and when (after each drawn frame) it is taken. `ready`
// answers the number of frames still to draw before the picture, or -1 to keep playing.
struct Shot {
  std::string name;
  std::string scene;  // or a level
  int level = -1;
  double limitSeconds = 60;  // the picture is taken then at the latest
  std::function<long(GameSession&, long frame)> ready;
};

long afterSeconds(GameSession& s, double seconds) { return s.engine().time().time >= seconds ? 1 : -1; }

// The first start asks for a language: answered (English) once the menu has settled.
constexpr long kLanguageAnswered = 20;

void answerLanguage(GameSession& s, long frame) {
  if (frame == kLanguageAnswered) s.tapWidget("LanguagePanel/Ok");
}

// Taps the main panel's button `button` after the language, and takes the picture once the
// screen it opens has come up.
std::function<long(GameSession&, long)> openFromMenu(const std::string& button) {
  return [button](GameSession& s, long frame) -> long {
    answerLanguage(s, frame);
    if (frame == kLanguageAnswered + 25 && !s.tapWidget("MainPanel/" + button))
      std::cerr << "qline: gallery: no " << button << " button on the main menu\n";
    return frame >= kLanguageAnswered + 90 ? 1 : -1;
  };
}

std::vector<Shot> shots() {
  std::vector<Shot> v;
  // Levels 4 to 7 play the four maps without the first level's briefing in the way, at the
  // desktop's first "Graphics" setting (low), then at medium and high: those switch over for the
  // picture's last frames only, so every run plays alike.
  const char* maps[] = {"hospital", "train", "city_night", "industrial"};
  const std::pair<const char*, int> qualities[] = {{"", -1}, {"_medium", 1}, {"_high", 2}};
  for (const auto& [suffix, quality] : qualities)
    for (int i = 0; i < 4; ++i)
      v.push_back(
          {std::string("map_") + maps[i] + suffix, "", 4 + i, 60, [q = quality](GameSession& s, long) {
             const long more = afterSeconds(s, 16);
             if (more >= 0 && q >= 0) s.engine().prefs().setInt(keys::Graphics, q);
             return more < 0 ? more : 2L;
           }});
  // The first kill on the night street, a few frames after the shot, as the zombie goes down.
  v.push_back({"kill", "", 6, 90, [](GameSession&, long) -> long {
                 const Ref<GameManager>& gm = GameManager::instance;
                 return gm && gm->killcount > 0 ? 6 : -1;
               }});
  v.push_back({"main_menu", "MM", -1, 30, [](GameSession& s, long frame) {
                 answerLanguage(s, frame);
                 return frame >= kLanguageAnswered + 60 ? 1L : -1L;
               }});
  v.push_back({"level_selection", "MM", -1, 30, openFromMenu("Levels")});
  v.push_back({"arsenal", "MM", -1, 30, openFromMenu("Arsenal")});
  for (const char* screen : {"Settings", "Store", "Quests", "Spin"}) {
    std::string name = screen;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    v.push_back({name, "MM", -1, 30, openFromMenu(screen)});
  }
  return v;
}

}  // namespace

int writeGallery(const CommandLine& options, const std::atomic<bool>* stop) {
  namespace fs = std::filesystem;
  const fs::path dir(options.gallery);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    std::cerr << "qline: cannot make the gallery folder " << dir.string() << "\n";
    return 1;
  }
  int failed = 0;
  // The arsenal's gun pictures, from the models the player holds (gun_icons.py copies them in).
  std::string noAssets;
  const std::string assets = GameApp::assetsDir(&noAssets);
  if (assets.empty() || writeArsenalPictures(assets, dir.string()) != 0) {
    std::cerr << "qline: gallery: the arsenal pictures were not all written " << noAssets << "\n";
    ++failed;
  } else {
    std::cout << "GALLERY " << (dir / "arsenal").string() << std::endl;
  }
  for (const Shot& shot : shots()) {
    if (stop && stop->load()) return 1;
    CommandLine c;
    c.seed = options.seed;
    c.screenshot = (dir / (shot.name + ".png")).string();
    // Fresh progress of its own for each picture, so every run starts the same.
    const fs::path progress = dir / ".progress" / shot.name;
    fs::remove_all(progress, ec);
    fs::create_directories(progress, ec);
    c.dataDir = progress.string();
    c.seconds = shot.limitSeconds;
    c.frames = 1000000;  // the shot says when
    if (shot.level >= 0) {
      c.level = shot.level;
      c.bot = true;
      c.god = true;
    } else {
      c.scene = shot.scene;
    }
    int code = 0;
    std::unique_ptr<GameSession> session = GameSession::start(c, stop, code);
    if (!session) {
      std::cerr << "qline: gallery: " << shot.name << " did not start\n";
      ++failed;
      continue;
    }
    double idle = 0;
    long frame = 0;
    bool asked = false;
    while (session->frame(-1, idle)) {
      ++frame;
      if (asked) continue;
      const long more = shot.ready(*session, frame);
      if (more >= 0) {
        session->stopAfter(more);
        asked = true;
      }
    }
    if (!asked) std::cerr << "qline: gallery: " << shot.name << " taken at its time limit\n";
    code = session->finish();
    session.reset();
    fs::remove_all(progress, ec);
    if (code != 0 || !fs::is_regular_file(c.screenshot, ec)) {
      std::cerr << "qline: gallery: " << shot.name << " was not saved\n";
      ++failed;
      continue;
    }
    std::cout << "GALLERY " << c.screenshot << std::endl;
  }
  fs::remove_all(dir / ".progress", ec);
  return failed ? 1 : 0;
}

}  // namespace ql

#pragma once
// The live picture behind the main menu: one map's scenery (its look, geometry and lights, read
// from the map's own scene file, so it always matches what is played), a few zombie bodies
// walking up and down the street and a camera gliding along a fixed loop. Nothing of it exists
// until someone looks: the window's loop calls show() when it draws the menu, so a headless run
// never reads the map. It draws at a reduced quality and pixel budget (the menu is in front of
// it), and goes with the menu when a level loads. It takes nothing from the game's random source
// and touches no saved progress, so a recording made in a window plays the same headless.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ql {

class MenuBackdrop : public Component {
 public:
  std::string map = "City Night";                                // scene whose scenery is shown
  std::vector<std::string> parts{"Look", "Geometry", "Lights"};  // its root objects taken
  std::string walker = "MenuWalker";                             // template of a walking body
  // Each walker goes back and forth between two points: entries 2k and 2k+1 (metres).
  std::vector<Vec3> walks;
  float walkSpeed = 0.75f;  // metres per second
  // The camera's loop: positions and the points it looks at, one of each per stop; it passes
  // every stop in `loopSeconds` and starts over (a smooth curve through them).
  std::vector<Vec3> flight;
  std::vector<Vec3> lookAt;
  float loopSeconds = 60;
  float fieldOfView = 55;
  // How it is drawn: the "Graphics" level (0 low) and the most pixels the 3D picture takes.
  int quality = 0;
  int pixelBudget = 640 * 360;
  // The street is drawn only while this panel is up (the main menu's own); the full screens that
  // cover it (levels, arsenal, store...) then cost no 3D at all. None: always.
  Ref<GameObject> seenWith;

  // Loads the scenery, the walkers and the camera (once). False, with one log line, when the
  // map cannot be read; the menu then stands on its plain background.
  bool show();
  bool shown() const { return shown_; }
  void LateUpdate() override;

  // The camera's place and aim `seconds` into the loop (exposed for tests).
  Vec3 cameraAt(float seconds) const;
  Vec3 aimAt(float seconds) const;
  // Where walker `i` stands `seconds` after it set off, and whether it walks towards its end.
  Vec3 walkerAt(size_t i, float seconds, bool* outbound = nullptr) const;

 private:
  bool loadScenery(GameObject& root);
  void addWalkers(GameObject& root);
  void place(float seconds);

  Ref<GameObject> root_;
  bool shown_ = false;
  bool failed_ = false;
  float clock_ = 0;
  Ref<GameObject> camera_;
  std::vector<Ref<GameObject>> walkers_;
};

}  // namespace ql

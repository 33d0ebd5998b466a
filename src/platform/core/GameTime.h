#pragma once
// The engine's clock. Game time is scaled by timeScale and stands still at 0; unscaled time always
// runs. The game steps at a fixed frame time; nothing in game code reads the wall clock.
#include <cstdint>

namespace ql {

struct GameTime {
  double time = 0;                // game time since start, seconds
  double unscaledTime = 0;        // seconds since start, ignoring the time scale
  double timeSinceLevelLoad = 0;  // game time since the current scene loaded
  float deltaTime = 0;            // game time of this frame
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;  // deltaTime smoothed over recent frames
  float fixedDeltaTime = 1.0f / 60.0f;
  float timeScale = 1;
  uint64_t frameCount = 0;
};

}  // namespace ql

#pragma once
// The zombies' voices, heard from where each zombie is: an idle zombie groans now and then, a
// chasing one snarls, a striking one roars with its swipe, a dead one falls silent. Only a few
// are heard at once, the nearest first, on a small pool of positional voices that follow their
// zombies; the agents' own taunts and alerts are voiced through the same pool. Sits on the
// level's sound object; when nobody can hear the mix (headless) it switches itself off.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SynthRandom.h"
#include "platform/audio/VoicePool.h"
#include "platform/core/Component.h"

namespace ql {

class NpcAgent;
class NpcRoster;

class ZombieVoices : public Component {
 public:
  int voices = 4;                 // zombies heard at once [Limit: 1 to 32]
  float idleGap[2] = {5, 11};     // s between two groans of one idle zombie (drawn in the range)
  float chaseGap[2] = {2.5f, 5};  // s between two snarls of one chasing zombie
  float chaseSpeed = 1.6f;        // m/s: a zombie moving faster is chasing (a patrol walks at 1)
  float hearing = 24.0f;          // m: silent from here on, full up to 2 m
  float mouthHeight = 1.6f;       // m above the zombie's feet
  std::vector<std::string> groans = {"zombie_groan_1", "zombie_groan_2", "zombie_groan_3", "zombie_groan_4"};
  std::vector<std::string> snarls = {"zombie_snarl_1", "zombie_snarl_2", "zombie_snarl_3"};
  std::vector<std::string> strikes = {"zombie_strike_1", "zombie_strike_2", "zombie_strike_3"};
  float groanVolume = 0.55f, snarlVolume = 0.6f, strikeVolume = 0.6f;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Zombies being listened to (for tests).
  std::size_t tracked() const { return tracked_.size(); }
  const VoicePool* pool() const { return pool_.get(); }

 private:
  struct Tracked {
    Ref<NpcAgent> agent;
    unsigned asked = 0;  // the agent's own voice requests seen so far
    int strikes = 0;
    double next = 0;  // game time of its next groan or snarl
    int voice = -1;   // pool voice it sounds on, or -1
    Vec3 lastPosition;
    float speed = 0.0f;     // m/s, smoothed
    float distance = 0.0f;  // m from the listener this frame, to sort by
  };
  enum class Kind { Groan, Snarl, Strike, Own };
  void refresh(NpcRoster& roster, double now);
  void listen(Tracked& t, double now);
  void say(Tracked& t, Kind kind, const std::string& clip, float volume);
  const std::string* pickFrom(const std::vector<std::string>& list);
  float gap(const float range[2]);

  std::unique_ptr<VoicePool> pool_;
  std::vector<Tracked> tracked_;
  Ref<NpcRoster> roster_;
  SynthRandom rng_{SynthRandom::seedFor("zombie voices")};  // never the game's own random source
};

}  // namespace ql

#pragma once
// The level's music rising to the fight: a fight layer (driving drums and bass, in step with the
// level's other music layers) fades in when a wave or a boss arrives and settles away once no
// zombie is left standing. It follows the level's music exactly: it plays only while the bed
// layer plays, at the bed's volume times the intensity, so the "Music" setting silences it as it
// silences the rest. Sits on the level's sound object; switches itself off when nobody can hear.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ql {

class Engine;
class NpcRoster;

class MusicIntensity : public Component {
 public:
  Ref<AudioSource> bed;                  // the layer whose playing and volume the fight layer follows
  std::vector<Ref<AudioSource>> layers;  // every layer that loops in step with the fight layer
  Ref<AudioSource> surge;                // the fight layer
  float waveLevel = 0.7f;                // intensity a wave brings [Limit: 0 to 1]
  float bossLevel = 1.0f;                // and a boss wave, or the alert before the last wave
  float riseSeconds = 1.5f;              // from silent to full [Limit: > 0]
  float settleSeconds = 8.0f;            // from full to silent [Limit: > 0]
  float calmAfter = 3.0f;                // s with no zombie standing before the music settles

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // A wave (or, `boss`, a boss wave) has come.
  void raise(bool boss);
  // The same on the scene's music, if it has one and anyone can hear it (cheap otherwise).
  static void waveArrived(Engine& engine, bool boss);

  float intensity() const { return level_; }
  float target() const { return target_; }

 private:
  bool zombiesStanding();
  void keepInStep();

  float level_ = 0.0f;
  float target_ = 0.0f;
  double calmSince_ = 0.0;  // game time the last zombie was seen standing (or a wave came)
  double nextCheck_ = 0.0;
  bool bedWasPlaying_ = false;
  Ref<NpcRoster> roster_;
};

}  // namespace ql

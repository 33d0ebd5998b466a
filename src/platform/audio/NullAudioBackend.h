#pragma once
// The backend without a sound card: nothing is heard, every play is recorded, and voices run on
// the frame time handed to update(), so a headless game sees clips end as it would with sound.
// The record keeps only the latest plays: a headless game or a bot may run for hours on it.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ql {

// One play() or playOneShot() as the mixer would have heard it.
struct PlayRecord {
  SourceId source = 0;
  std::string clip;          // the clip's name; empty when the source had no clip
  float volume = 1.0f;       // the source's volume
  float volumeScale = 1.0f;  // the one-shot's scale (1 for play())
  float pitch = 1.0f;
  float spatialBlend = 0.0f;
  Vec3 position;
  bool oneShot = false;
  bool music = false;
  float gain = 1.0f;  // what the listener would hear at that moment, 0 to 1
};

class NullAudioBackend final : public AudioBackend {
 public:
  // `pretendHeard`: tests of the managers that stand aside when nobody listens (impact pools,
  // the zombies' voices, the music's intensity) record what they would have played.
  explicit NullAudioBackend(bool pretendHeard = false) : heard_(pretendHeard) {}
  std::string_view name() const override { return "null"; }
  bool audible() const override { return heard_; }
  SourceId createSource() override;
  void destroySource(SourceId id) override;
  void setSource(SourceId id, const SourceSettings& settings) override;
  void play(SourceId id) override;
  void playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
  void stop(SourceId id) override;
  void pause(SourceId id) override;
  void unpause(SourceId id) override;
  bool isPlaying(SourceId id) const override;
  int oneShotCount(SourceId id) const override;
  void setListener(const ListenerState& listener) override { listener_ = listener; }
  void setMix(const MixSettings& mix) override { mix_ = mix; }
  void update(float dtSeconds) override;

  // The most recent plays, oldest first: at most kPlayLogLimit of them.
  static constexpr std::size_t kPlayLogLimit = 1024;
  const std::deque<PlayRecord>& plays() const { return plays_; }
  void clearPlays() {
    plays_.clear();
    recorded_ = 0;
  }
  // Every play since the backend was made (or the log last cleared), dropped ones included.
  std::size_t playsRecorded() const { return recorded_; }
  // The gain the source's own clip would be heard at now (0 for an unknown source).
  float currentGain(SourceId id) const;
  std::size_t sourceCount() const { return sources_.size(); }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float scale = 1.0f;
    float remaining = 0.0f;  // seconds of clip time left
  };
  struct Source {
    SourceSettings settings;
    bool playing = false;
    bool paused = false;
    float remaining = 0.0f;
    std::vector<Voice> shots;
  };
  void record(SourceId id, const Source& s, const AudioClip* clip, float scale, bool oneShot);

  std::map<SourceId, Source> sources_;
  SourceId next_ = 1;
  ListenerState listener_;
  MixSettings mix_;
  std::deque<PlayRecord> plays_;
  std::size_t recorded_ = 0;
  bool heard_ = false;
};

}  // namespace ql

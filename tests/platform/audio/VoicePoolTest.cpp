// A family's shared voices: how many sound at once, which sound wins a voice, and how a burst in
// one frame is softened.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestTools.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/VoicePool.h"

namespace ql {
namespace {

using test::tone;

class VoicePoolTest : public ::testing::Test {
 protected:
  VoicePoolTest() {
    auto backend = std::make_unique<NullAudioBackend>(true);
    null = backend.get();
    device = std::make_unique<AudioDevice>(std::move(backend));
  }

  static PoolSound at(float distance) {
    PoolSound s;
    s.position = {0, 0, distance};
    s.priority = distance;
    return s;
  }

  NullAudioBackend* null = nullptr;
  std::unique_ptr<AudioDevice> device;
  std::shared_ptr<const AudioClip> hit = tone("hit", 0.5f);
};

TEST_F(VoicePoolTest, ANearerSoundTakesTheFarthestVoiceAndAFartherOneIsDropped) {
  VoicePool pool(*device, {.voices = 3, .perFrame = 8}, "test");
  EXPECT_EQ(pool.play(hit, at(5)), 0);
  EXPECT_EQ(pool.play(hit, at(20)), 1);
  EXPECT_EQ(pool.play(hit, at(10)), 2);
  EXPECT_EQ(pool.soundingCount(), 3);

  struct Case {
    float distance;
    int voice;  // -1: dropped
  };
  // Full: 21 m is farther than everything sounding; 19 m beats the 20 m sound; 20 m is not
  // nearer than the 19 m one now holding that voice, but beats nothing at all: dropped.
  for (Case c : {Case{21, -1}, Case{19, 1}, Case{20, -1}}) {
    SCOPED_TRACE(c.distance);
    EXPECT_EQ(pool.play(hit, at(c.distance)), c.voice);
  }
  EXPECT_EQ(pool.soundingCount(), 3);
}

TEST_F(VoicePoolTest, EqualImportanceStealsTheOldestUnlessStealingIsOff) {
  VoicePool pool(*device, {.voices = 2, .perFrame = 8}, "test");
  ASSERT_EQ(pool.play(hit, at(8)), 0);
  ASSERT_EQ(pool.play(hit, at(8)), 1);
  EXPECT_EQ(pool.play(hit, at(7)), 0) << "the older of two at 8 m";

  VoicePool fixed(*device, {.voices = 1, .perFrame = 8, .steal = false}, "fixed");
  ASSERT_EQ(fixed.play(hit, at(30)), 0);
  EXPECT_EQ(fixed.play(hit, at(1)), -1);
}

TEST_F(VoicePoolTest, AFrameStartsAtMostItsBudgetEachQuieterThanTheOneBefore) {
  VoicePool pool(*device, {.voices = 8, .perFrame = 3, .sameFrameGain = 0.5f}, "test");
  null->clearPlays();
  for (int i = 0; i < 3; ++i) EXPECT_GE(pool.play(hit, at(2)), 0) << i;
  EXPECT_EQ(pool.play(hit, at(2)), -1) << "the fourth pellet of the frame";
  ASSERT_EQ(null->plays().size(), 3u);
  EXPECT_FLOAT_EQ(null->plays()[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(null->plays()[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(null->plays()[2].volume, 0.25f);

  pool.beginFrame();
  EXPECT_GE(pool.play(hit, at(2)), 0);
  EXPECT_FLOAT_EQ(null->plays().back().volume, 1.0f) << "a new frame starts loud again";
}

TEST_F(VoicePoolTest, AFinishedSoundFreesItsVoiceAndAMovedOneFollows) {
  VoicePool pool(*device, {.voices = 1, .perFrame = 8, .steal = false}, "test");
  const int v = pool.play(hit, at(3));
  ASSERT_EQ(v, 0);
  pool.move(v, {4, 0, 3});
  EXPECT_EQ(pool.play(hit, at(1)), -1);
  device->update(0.49f);
  EXPECT_TRUE(pool.sounding(v));
  device->update(0.02f);  // past the half second of the clip
  EXPECT_FALSE(pool.sounding(v));
  EXPECT_EQ(pool.play(hit, at(1)), 0);
  EXPECT_FALSE(pool.sounding(-1));
  EXPECT_FALSE(pool.sounding(1)) << "no such voice";
}

}  // namespace
}  // namespace ql

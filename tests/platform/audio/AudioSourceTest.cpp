/*
 * Drives an AudioSource on an engine object and checks the result in the play records of the null
 * backend, reached through the engine's AudioDevice service. The first test walks one source
 * through wake, one-shot, mute and stop, so its record indices depend on the order of the calls.
 * The second asks for an unknown clip and looks for its name in the engine's log.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestTools.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"

namespace ql {

// An audio source on an object, over the null device that records what played.
TEST(AudioSourceComponent, PlaysOnWakeOneShotsAndMuteAsRecorded) {
  ASSERT_TRUE(test::registerTestClips());
  Engine e;
  auto& o = e.createObject("Speaker");
  // Inactive while the fields are set, so activation starts playback with them in place.
  o.setActive(false);
  auto* src = o.addComponent<AudioSource>();
  src->clip = "music";
  src->music = true;
  src->loop = true;
  src->volume = 0.5f;
  o.transform().localPosition = {1, 2, 3};
  o.setActive(true);  // play on wake
  auto& null = dynamic_cast<NullAudioBackend&>(e.service<AudioDevice>()->backend());
  ASSERT_EQ(null.plays().size(), 1u);
  EXPECT_EQ(null.plays()[0].clip, "music");
  EXPECT_FLOAT_EQ(null.plays()[0].volume, 0.5f);
  EXPECT_TRUE(null.plays()[0].music);
  EXPECT_EQ(null.plays()[0].position, (Vec3{1, 2, 3}));
  EXPECT_TRUE(src->isPlaying());

  src->PlayOneShot("tap", 0.8f);
  ASSERT_EQ(null.plays().size(), 2u);
  EXPECT_TRUE(null.plays()[1].oneShot);
  EXPECT_FLOAT_EQ(null.plays()[1].volumeScale, 0.8f);

  // A muted one-shot is still recorded, at volume 0.
  src->mute = true;
  src->PlayOneShot("tap");
  EXPECT_FLOAT_EQ(null.plays().back().volume, 0.0f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  o.setActive(false);
  e.stepFrames(2);
}

TEST(AudioSourceComponent, UnknownClipIsLoggedAndPlaysNothing) {
  Engine e;
  auto* src = e.createObject("Speaker").addComponent<AudioSource>();
  src->PlayOneShot("no_such_clip");
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_TRUE(e.log().contains("no_such_clip"));
}

}  // namespace ql

// The measures of a rendered mix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/MixMeter.h"

namespace ql {
namespace {

std::vector<float> steady(float value, int frames) { return std::vector<float>(2u * frames, value); }

TEST(MixMeterTest, FullScaleAndBeyondCountAsClippedJustBelowDoesNot) {
  struct Case {
    float sample;
    long long clipped;  // of the two channels of one frame
  };
  for (Case c : {Case{0.999f, 0}, Case{1.0f, 2}, Case{-1.0f, 2}, Case{1.5f, 2},
                 Case{std::numeric_limits<float>::quiet_NaN(), 2}}) {
    SCOPED_TRACE(c.sample);
    MixMeter m(4);
    m.add(steady(c.sample, 1));
    EXPECT_EQ(m.figures().clipped, c.clipped);
  }
  MixMeter m(4);
  m.add(std::vector<float>{0.2f, -0.7f, 0.1f, 0.0f});
  EXPECT_FLOAT_EQ(m.figures().peak, 0.7f);
  EXPECT_EQ(m.figures().peakFrame, 0);
  m.add(std::vector<float>{0.1f, 0.2f, -0.9f, 0.0f});
  EXPECT_EQ(m.figures().peakFrame, 3) << "the fourth frame";
  EXPECT_EQ(m.figures().frames, 4);
}

TEST(MixMeterTest, LevelsAreMeasuredOverTheWholeAndOverEachCompleteWindow) {
  MixMeter m(100);
  m.add(steady(0.5f, 150));
  m.add(steady(0.1f, 50));  // completes the second window, half loud, half quiet
  m.add(steady(0.1f, 30));  // an incomplete third window is not reported
  ASSERT_EQ(m.windows().size(), 2u);
  EXPECT_NEAR(m.windows()[0], 0.5f, 1e-6f);
  EXPECT_NEAR(m.windows()[1], std::sqrt((0.25f + 0.01f) / 2.0f), 1e-6f);
  EXPECT_NEAR(MixMeter::decibels(0.1), -20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(MixMeter::decibels(0.0), -120.0f);
}

TEST(MixMeterTest, EffectsOverMusicIsTakenWhereTheEffectsAreLoudest) {
  // Ten windows of music at 0.05; the effects are silent but for two shots at 0.5 and a faint
  // tail at 0.01. The loudest fifth are the shots: 20 dB above the music.
  MixMeter music(10), effects(10);
  music.add(steady(0.05f, 100));
  for (int w = 0; w < 10; ++w) effects.add(steady(w == 2 || w == 7 ? 0.5f : (w == 8 ? 0.01f : 0.0f), 10));
  EXPECT_NEAR(MixMeter::effectsOverMusic(effects, music, 0.2f), 20.0f, 0.01f);
  // All three audible windows: the median is still a shot's.
  EXPECT_NEAR(MixMeter::effectsOverMusic(effects, music, 1.0f), 20.0f, 0.01f);
  MixMeter silent(10);
  silent.add(steady(0.0f, 100));
  EXPECT_FLOAT_EQ(MixMeter::effectsOverMusic(silent, music, 0.2f), -120.0f);
}

}  // namespace
}  // namespace ql

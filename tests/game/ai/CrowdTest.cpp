// A pack of hunters round a player who stands his ground: the ones that cannot get at him are
// not seen running on the spot, and they do not stand pressed behind the front ring for long
// but go round it to another side within a second or so.
#include <algorithm>
#include <cmath>
#include <vector>

#include "AiWorld.h"

namespace ql {
namespace {

using namespace aitest;

TEST(Crowd, HuntersThatCannotReachThePlayerNeitherRunInPlaceNorStandPressedBehindTheOthers) {
  Engine e;
  AiWorld w{e};
  w.floor();
  w.roster();
  PlayerVitals& p = w.player();
  p.hitPoints = 1e9f;  // he stands his ground for the whole test
  e.stepSeconds(1.1);
  constexpr int kPack = 18;
  std::vector<AI*> pack;
  for (int i = 0; i < kPack; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kPack;
    const float r = 9.0f + static_cast<float>(i % 3);
    pack.push_back(&w.agent("Z" + std::to_string(i), {r * std::sin(a), 0, r * std::cos(a)},
                            [](AI& ai) { ai.huntPlayer = true; }));
  }
  e.stepSeconds(6);  // the pack has closed in

  constexpr double kFrame = 1.0 / 60.0;
  std::vector<double> legsWithoutBody(pack.size(), 0), pressed(pack.size(), 0);
  double longestLegs = 0, longestPressed = 0;
  const Vec3 me = p.transform().position();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    e.step();
    const double now = e.time().time;
    for (std::size_t i = 0; i < pack.size(); ++i) {
      AI& a = *pack[i];
      const Vec3 v = a.agent->velocity();
      const bool still = std::sqrt(v.x * v.x + v.z * v.z) < 0.3f;
      const int legs = a.AnimatorComponent->GetInteger("AnimState");
      legsWithoutBody[i] = still && (legs == 1 || legs == 2) ? legsWithoutBody[i] + kFrame : 0;
      const bool striking = !a.attackFinished || a.attackTime > now;
      const bool near = flatDistance(a.transform().position(), me) < 7.0f;
      pressed[i] = still && near && !striking ? pressed[i] + kFrame : 0;
      longestLegs = std::max(longestLegs, legsWithoutBody[i]);
      longestPressed = std::max(longestPressed, pressed[i]);
    }
  }
  EXPECT_LE(longestLegs, 0.25 + 2 * kFrame) << "walk or run shown while standing still";
  EXPECT_LT(longestPressed, 2.0) << "stood pressed in the crowd without striking";
}

}  // namespace
}  // namespace ql

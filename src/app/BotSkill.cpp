#include "app/BotSkill.h"

namespace ql {

const BotSkill& BotSkill::sharp() {
  static const BotSkill s{};
  return s;
}

// Measured against people: a first sight takes a quarter of a second to act on; a mouse flick
// peaks near 300 degrees per second and slows as it closes in; a fresh target is missed by a few
// degrees and settled on within half a second; a zombie running across the view spoils the aim;
// most players shoot at the middle of what they see; and now and then the hands just lag a frame.
const BotSkill& BotSkill::human() {
  static const BotSkill h = [] {
    BotSkill k;
    k.name = "human";
    k.seesEverything = false;
    k.viewConeDegrees = 100;  // about what the 65-degree vertical view shows across a wide screen
    k.hearingMetres = 14;
    k.reactionSeconds = 0.25f;
    k.reactionSpread = 0.05f;
    k.forgetSeconds = 1.5f;
    k.exploreAfterSeconds = 8;
    k.maxTurnDegreesPerSecond = 300;
    k.turnGain = 0.22f;
    k.scanDegreesPerSecond = 60;
    k.aimErrorStart = 4.0f;
    k.aimErrorFloor = 0.6f;
    k.settleSeconds = 0.35f;
    k.aimErrorPerDegreePerSecond = 0.05f;
    k.fireSlackDegrees = 0.8f;
    k.headShotChance = 0.25f;
    k.missedFrameChance = 0.08f;
    return k;
  }();
  return h;
}

std::optional<BotSkill> BotSkill::named(std::string_view name) {
  if (name == "sharp") return sharp();
  if (name == "human") return human();
  return std::nullopt;
}

}  // namespace ql

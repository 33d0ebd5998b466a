#pragma once
// How well the bot plays: one table of parameters per profile. "sharp" is the test bot (it turns
// at once, aims at heads, sees every zombie it has a line to); "human" plays as a fair new player
// with a mouse does, and is what the campaign's difficulty is measured with. Every random draw the
// profiles make comes from the bot's own seeded source, so a seed plays the same game twice.
#include <optional>
#include <string_view>

namespace ql {

struct BotSkill {
  const char* name = "sharp";
  // Noticing. A zombie is known when it is seen (inside the view cone with a clear line to it) or
  // heard (within hearingMetres). A seen zombie is shot at only after the reaction time.
  bool seesEverything = true;     // sharp: any zombie with a clear line, behind the bot too
  float viewConeDegrees = 360;    // full width of the cone the bot looks out of
  float hearingMetres = 0;        // 0: hearing plays no part (seesEverything covers it)
  float reactionSeconds = 0;      // from first seeing a zombie to acting on it
  float reactionSpread = 0;       // +- seconds, drawn per zombie noticed
  float forgetSeconds = 1.5f;     // out of sight this long, a zombie must be noticed afresh
  float exploreAfterSeconds = 6;  // nothing seen this long: walk toward the fight (a person explores)
  // Turning: each frame takes `turnGain` of the angle left, at most maxTurnDegreesPerSecond.
  float maxTurnDegreesPerSecond = 720;
  float turnGain = 0.6f;
  float scanDegreesPerSecond = 0;  // nothing known: look round at this speed (0: stand still)
  // Aim error (degrees, an angle around the point aimed at). It starts at aimErrorStart on a new
  // target, settles toward aimErrorFloor with the time constant settleSeconds while the target
  // holds still, and grows by aimErrorPerDegreePerSecond for each degree per second the target
  // moves across the view. The direction of the error is drawn afresh every 0.3 to 0.8 s.
  float aimErrorStart = 0.35f;
  float aimErrorFloor = 0.35f;
  float settleSeconds = 0;  // 0: no settling, the error stays at its floor
  float aimErrorPerDegreePerSecond = 0;
  float fireSlackDegrees = 0.35f;  // fires while the crosshair is this near the (erring) aim
  float headShotChance = 1;        // share of targets aimed at the head (else the chest)
  float missedFrameChance = 0;     // share of frames in which the hands do nothing new

  static const BotSkill& sharp();
  static const BotSkill& human();
  // "sharp" or "human"; nothing for another name.
  static std::optional<BotSkill> named(std::string_view name);
};

}  // namespace ql

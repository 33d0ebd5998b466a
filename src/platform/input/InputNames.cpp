/*
 * Translates axes and buttons to and from their names through two tables indexed by enum value.
 * Lookups by value index the table directly, while lookups by name scan it and turn the matching
 * position back into the enum.
 */
#include "platform/input/InputNames.h"

#include <iterator>

namespace ql {

namespace {
constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                           "Mouse Scroll Wheel"};
static_assert(std::size(kAxisNames) == static_cast<std::size_t>(kInputAxisCount));

constexpr std::string_view kButtonNames[] = {
    "fire",     "aim",       "reload",  "jump",       "crouch",         "prone",   "sprint",
    "leanLeft", "leanRight", "grenade", "weaponNext", "weaponPrevious", "use",     "cameraToggle",
    "pause",    "healthKit", "weapon1", "weapon2",    "weapon3",        "weapon4", "weapon5",
    "weapon6",  "weapon7",   "weapon8", "weapon9",    "submit"};
// Checks the number of names only, so inserting a button in the middle of the enum needs its name
// at the same place here.
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(kInputButtonCount));
}  // namespace

std::string_view axisName(InputAxis a) {
  auto i = static_cast<std::size_t>(a);
  // Count or an out-of-range value gives an empty name.
  return i < std::size(kAxisNames) ? kAxisNames[i] : std::string_view();
}

// The match is exact, including case and spaces: "Mouse X" is found, "mouse x" is not.
std::optional<InputAxis> axisFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kAxisNames); ++i)
    if (kAxisNames[i] == name) return static_cast<InputAxis>(i);
  return std::nullopt;
}

std::string_view buttonName(InputButton b) {
  auto i = static_cast<std::size_t>(b);
  return i < std::size(kButtonNames) ? kButtonNames[i] : std::string_view();
}

std::optional<InputButton> buttonFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kButtonNames); ++i)
    if (kButtonNames[i] == name) return static_cast<InputButton>(i);
  return std::nullopt;
}

std::optional<InputButton> weaponButton(int number) {
  if (number < 1 || number > 9) return std::nullopt;
  // Relies on Weapon1 to Weapon9 being consecutive in the enum: 3 gives Weapon1 + 2, which is
  // Weapon3.
  return static_cast<InputButton>(static_cast<int>(InputButton::Weapon1) + number - 1);
}

}  // namespace ql

#pragma once
// The game-facing vocabulary of the input layer: the named axes and the frame's buttons.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ql {

enum class InputAxis : std::uint8_t { Horizontal, Vertical, MouseX, MouseY, MouseScrollWheel, Count };

// clang-format off
enum class InputButton : std::uint8_t {
  Fire, Aim, Reload, Jump, Crouch, Prone, Sprint, LeanLeft, LeanRight, Grenade,
  WeaponNext, WeaponPrevious, Use, CameraToggle, Pause, HealthKit,
  Weapon1, Weapon2, Weapon3, Weapon4, Weapon5, Weapon6, Weapon7, Weapon8, Weapon9,
  Submit,  // presses the main button of a panel that is up (Enter, Space, the controller's A)
  Count
};
// clang-format on

inline constexpr int kInputAxisCount = static_cast<int>(InputAxis::Count);
inline constexpr int kInputButtonCount = static_cast<int>(InputButton::Count);

// One button over one frame. `down` and `up` are true on exactly one frame each per press.
struct ButtonState {
  bool down = false;
  bool held = false;
  bool up = false;
  constexpr bool operator==(const ButtonState&) const = default;
};

// "Horizontal", "Mouse X", ... exactly as the game's components ask for them.
std::string_view axisName(InputAxis a);
std::optional<InputAxis> axisFromName(std::string_view name);

std::string_view buttonName(InputButton b);
std::optional<InputButton> buttonFromName(std::string_view name);
// Weapon1..Weapon9 for 1..9; nothing for other numbers.
std::optional<InputButton> weaponButton(int number);

}  // namespace ql

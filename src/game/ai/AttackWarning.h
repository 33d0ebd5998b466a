#pragma once
// How a zombie's attack reaches the HUD without the zombie knowing the HUD: the level installs
// the warning (its damage-direction indicators) and an attacker raises it. Nothing installed,
// raising does nothing.
namespace ql {

class GameObject;

struct AttackWarning {
  using Raise = void (*)(GameObject& attacker);
  static inline Raise installed = nullptr;

  static void raise(GameObject& attacker) {
    if (installed) installed(attacker);
  }
};

}  // namespace ql

#pragma once
// The moving parts of a first-person gun, on the gun's weapon object beside its WeaponUnit: the
// slide (or pump, or bolt) runs back and home after each shot and throws the spent case out of
// the ejection port as it opens; a revolver's cylinder or a minigun's barrels turn with each
// shot; the magazine drops out and is pushed home during a reload (in time with WeaponSway's
// slap). A gun without cases (the flamethrower, the revolver until it is emptied) sets `ejects`
// false. Parts are the weapon's children named here; a name the gun lacks is left alone.
//
// It is only for eyes: where nothing draws the game (headless), it does nothing at all.
#include <string>

#include "platform/core/Component.h"

namespace ql {

class WeaponUnit;

class GunAction : public Component {
 public:
  std::string slide;           // child that runs back with each shot; empty: none
  float slideTravel = 0.02f;   // m back along the gun
  float cycleDelay = 0;        // s from the shot until it runs back (a pump waits for the kick)
  float cycleTime = 0.08f;     // s back and home again
  std::string spinner;         // child that turns about the barrel's axis with each shot
  float spinPerShot = 60;      // degrees
  std::string magazine;        // child that drops out during a reload
  float magazineDrop = 0.14f;  // m
  bool ejects = true;
  Vec3 ejectPort{0.03f, 0.08f, 0.1f};  // where the case comes out, in the weapon's frame (m)
  Vec3 ejectSpeed{1.8f, 1.4f, -0.4f};  // the case's speed at the port, in the weapon's frame (m/s)
  float caseLength = 0.03f;            // m; its width follows

  void Start() override;
  void Update() override;

  // Cases thrown out since the gun was drawn (for tests and tuning).
  int casesEjected() const { return casesEjected_; }

 private:
  void cycle(const WeaponUnit& w, double now);
  void reloadMagazine(const WeaponUnit& w, double now);
  void eject();
  float floorBelow(Vec3 from) const;

  Ref<GameObject> slide_, spinner_, magazine_;
  Vec3 slideRest_{}, magazineRest_{};
  Quat spinRest_{};
  float spin_ = 0, spinTarget_ = 0;
  float lastShot_ = -16;
  double cycleStart_ = -1;
  double reloadStart_ = -1;
  bool ejectPending_ = false;
  int casesEjected_ = 0;
};

}  // namespace ql

#pragma once
// The player's capsule controller: walk, sprint, crouch, prone, jump and lean, moved by sweeps
// against the world every frame. The player object's position is the capsule's centre; the
// camera rig and the agents read the fields below.
#include "platform/core/Component.h"

namespace ql {

class CapsuleCollider;
class Collider;
class InputState;

class PlayerWalker : public Component {
 public:
  // Links (found on the player object when unset; the lean object is made when missing).
  Ref<CapsuleCollider> capsule;
  Ref<GameObject> leanObj;
  Ref<Collider> leanCol;
  Ref<GameObject> mainObj;  // the player prefab's root, the parent while it is kept
  Ref<InputState> input;

  // Settings.
  float walkSpeed = 4.0f, sprintSpeed = 7.0f, crouchSpeed = 2.0f, proneSpeed = 1.0f;  // m/s
  float jumpSpeed = 5.5f;                                                             // m/s upwards
  float gravity = 20.0f;                                                              // m/s^2
  float crouchHeight = 1.2f, proneHeight = 0.6f;  // capsule heights; standing is the capsule's own
  float leanDistance = 0.6f;                      // m sideways at full lean
  float leanSpeed = 4.0f;                         // lean amount per second
  float camDampSpeed = 0.1f;                      // smoothing time the camera uses for midPos
  float fallDamageHeight = 6.0f;                  // falls longer than this hurt...
  float fallDamagePerMetre = 10.0f;               // ...this much per metre beyond it
  int clipMask = -1;                              // layers the capsule collides with (all)

  // State the camera and the agents read.
  float leanAmt = 0;    // -1 (left) .. 1 (right)
  float leanPos = 0;    // leanAmt x leanDistance
  float midPos = 0.9f;  // eye height above the player's position for the stance
  float inputX = 0, inputY = 0;
  float fallingDistance = 0;  // height of the feet above the ground below
  bool jumping = false;
  bool grounded = false;
  bool sprintActive = false;
  bool crouched = false;
  bool prone = false;
  bool swimming = false;
  bool moving = false;
  float dropTime = -16;  // when the player last dropped a held object
  Vec3 velocity{};

  void Awake() override;
  void Update() override;

  void DropObject();  // stamps dropTime
  float standHeight() const { return standHeight_; }
  float capsuleHeight() const;  // the capsule's current height (0 without one)

 private:
  void setStance(bool crouch, bool lie);
  void ignoreOwnLean(CapsuleCollider& cap);
  float standHeight_ = 2.0f;
  float fallStartY_ = 0;
  bool wasGrounded_ = true;
};

}  // namespace ql

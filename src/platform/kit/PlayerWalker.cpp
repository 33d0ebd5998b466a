/*
 * Moves the player by sweeping the capsule through the physics world instead of letting forces act
 * on it. Each Update reads the input, settles the stance, builds a velocity, sweeps, and then
 * derives grounding, fall damage and lean from where the capsule ended up. The order matters: the
 * stance changes the capsule the sweep uses, and the sprint and jump tests rely on the grounding
 * found by the previous frame's sweep. Without a capsule body the object moves freely and never
 * counts as grounded.
 */
#include "platform/kit/PlayerWalker.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/SphereCollider.h"

namespace ql {

void PlayerWalker::Awake() {
  if (!capsule) capsule = getComponent<CapsuleCollider>();
  if (!input) input = getComponent<InputState>();
  if (CapsuleCollider* c = capsule.get()) {
    // Kinematic because Update sets the position itself; simulated forces would compete with it.
    c->kinematic = true;
    // Taken before any stance change, as this is the height that standing up returns to.
    standHeight_ = c->height;
  }
  if (!leanObj) {
    GameObject& lean = engine().createObject("Lean", &gameObject());
    lean.layer = 10;
    lean.transform().localPosition = {0, midPos, 0};
    auto* s = lean.addComponent<SphereCollider>();
    s->radius = 0.25f;
    s->kinematic = true;
    leanObj = &lean;
    leanCol = s;
  }
  if (!leanCol && leanObj) leanCol = leanObj->getComponent<Collider>();
  fallStartY_ = transform().position().y;
}

// The lean sphere sits inside the top of the capsule; the capsule must not bump into it (it
// would be pushed by it every frame). Checked before each move, as either body may have been
// rebuilt since (a stance change makes the capsule anew).
void PlayerWalker::ignoreOwnLean(CapsuleCollider& cap) {
  Collider* lean = leanCol.get();
  if (!lean || lean == &cap || Physics::IsIgnoringCollision(cap, *lean)) return;
  Physics::IgnoreCollision(cap, *lean);
}

float PlayerWalker::capsuleHeight() const {
  const CapsuleCollider* c = capsule.get();
  return c ? c->height : 0.0f;
}

void PlayerWalker::DropObject() { dropTime = static_cast<float>(time().time); }

void PlayerWalker::setStance(bool crouch, bool lie) {
  CapsuleCollider* c = capsule.get();
  crouched = crouch;
  prone = lie;
  if (!c) return;
  // Prone wins if both flags are set. Going from 2.0 to 1.2 lowers the centre by 0.4, so feet at
  // height 0 stay at 0 while the centre drops from 1.0 to 0.6.
  const float h = lie ? proneHeight : (crouch ? crouchHeight : standHeight_);
  if (h == c->height) return;
  // Keep the feet where they are: the centre moves by half the change.
  transform().translate({0, (h - c->height) * 0.5f, 0});
  c->height = h;
  c->rebuild();
}

void PlayerWalker::Update() {
  const float dt = time().deltaTime;
  // With time stopped nothing is processed, stance and jump presses included.
  if (dt <= 0) return;
  InputState* in = input.get();
  CapsuleCollider* cap = capsule.get();
  inputX = in ? clampf(in->moveX, -1, 1) : 0;
  inputY = in ? clampf(in->moveY, -1, 1) : 0;

  // Stance: crouch and prone toggle; standing up needs room above the head.
  if (in && (in->crouchPress || in->pronePress)) {
    // Pressing one key clears the other stance, so crouch pressed while prone leads to a crouch,
    // not to standing.
    bool wantCrouch = in->crouchPress ? !crouched : false;
    bool wantProne = in->pronePress ? !prone : false;
    if (cap && (crouched || prone) && !wantCrouch && !wantProne) {
      PhysicsScene& ps = PhysicsScene::of(engine());
      // The head rises by the whole height difference although the centre moves by half of it, so
      // the sweep covers all of it: 0.8 m from a 1.2 m crouch to 2.0 m. A rise under 0.79 m means
      // something is overhead.
      const float up = standHeight_ - cap->height;
      auto r = ps.world().moveCapsule(transform().position(), cap->worldRadius(), cap->worldHeight(),
                                      {0, up, 0}, static_cast<uint32_t>(clipMask), cap->body());
      if (r.position.y - transform().position().y < up - 0.01f) wantCrouch = true;  // ceiling: stay down
    }
    setStance(wantCrouch, wantProne);
  }

  sprintActive = in && in->sprintHold && inputY > 0.1f && !crouched && !prone && grounded;
  const float speed = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
  Vec3 wish{inputX, 0, inputY};
  // Caps diagonal input, whose length would be 1.41, at walking speed, while a half-pushed stick
  // keeps its half speed.
  if (wish.sqrLength() > 1) wish = wish.normalized();
  // Yaw alone is used, so a tilted player object doesn't steer the walk into the ground or the
  // air.
  Quat yaw = Quat::angleAxis(transform().eulerAngles().y, Vec3::up());
  Vec3 horiz = yaw * wish * speed;
  // Horizontal speed is replaced each frame, without momentum; only the vertical part carries
  // over.
  velocity.x = horiz.x;
  velocity.z = horiz.z;
  // With the defaults a jump rises about 0.76 m (5.5 squared over twice 20).
  if (grounded && in && in->jumpPress && !crouched && !prone) {
    velocity.y = jumpSpeed;
    jumping = true;
  }
  // Applied on the ground too: the small downward push makes the sweep meet the floor and report
  // grounded again.
  velocity.y -= gravity * dt;

  const Vec3 start = transform().position();
  if (cap && !cap->body().isNull()) {
    PhysicsScene& ps = PhysicsScene::of(engine());
    ps.syncTransforms(true);  // this frame's teleports, stance changes and moved bodies count
    ignoreOwnLean(*cap);
    CapsuleMoveResult r = ps.world().moveCapsule(start, cap->worldRadius(), cap->worldHeight(), velocity * dt,
                                                 static_cast<uint32_t>(clipMask), cap->body());
    transform().setPosition(r.position);
    grounded = r.grounded;
    // Hitting a ceiling cancels the upward speed; otherwise the player would hang there until
    // gravity used it up.
    if (r.flags & CollidedAbove) velocity.y = std::min(velocity.y, 0.0f);
    // The ray starts 5 cm above the feet so it doesn't begin at or below the floor, and the same 5
    // cm is subtracted from the result. Finding nothing within 100 m reads as 100.
    const float feet = r.position.y - cap->worldHeight() * 0.5f;
    auto down = ps.world().rayCast({r.position.x, feet + 0.05f, r.position.z}, {0, -1, 0}, 100.0f,
                                   QueryFilter{static_cast<uint32_t>(clipMask), false, cap->body()});
    fallingDistance = grounded ? 0.0f : (down ? std::max(0.0f, down->distance - 0.05f) : 100.0f);
  } else {
    transform().translate(velocity * dt);
    grounded = false;
    fallingDistance = 100.0f;
  }
  if (grounded) {
    if (!wasGrounded_) {
      // Measured from the highest point since leaving the ground. A 9 m drop with the default 6 m
      // limit costs (9 - 6) x 10 = 30 hit points, and as it isn't a melee hit, guarding doesn't
      // soften it.
      const float fall = fallStartY_ - transform().position().y;
      if (fall > fallDamageHeight)
        if (PlayerVitals* v = getComponent<PlayerVitals>())
          v->ApplyDamage((fall - fallDamageHeight) * fallDamagePerMetre, nullptr, false);
    }
    // Discards the speed built up in the fall, so walking off the next ledge starts slowly.
    velocity.y = std::max(velocity.y, -1.0f);
    jumping = false;
    fallStartY_ = transform().position().y;
  } else {
    // Keeps the peak, so a jump off a ledge counts from the top of the jump.
    fallStartY_ = std::max(fallStartY_, transform().position().y);
  }
  wasGrounded_ = grounded;
  const Vec3 moved = transform().position() - start;
  // Compares the distance really covered with 0.05 m/s, so pushing against a wall doesn't count as
  // moving.
  moving = Vec3{moved.x, 0, moved.z}.length() > 0.05f * dt;

  // Lean: only while standing still enough to peek.
  float goal = 0;
  // Holding both lean keys cancels out to upright.
  if (in && !sprintActive && !prone)
    goal = (in->leanRightHold ? 1.0f : 0.0f) - (in->leanLeftHold ? 1.0f : 0.0f);
  // The lean changes at a constant rate: at 4 per second it goes from upright to full in 0.25 s.
  const float step = leanSpeed * dt;
  leanAmt = leanAmt + clampf(goal - leanAmt, -step, step);
  leanPos = leanAmt * leanDistance;
  const float h = cap ? cap->height : standHeight_;
  // Follows the stance: 0.9 at a height of 2.0, 0.5 at 1.2 and 0.2 at 0.6.
  midPos = h * 0.5f - 0.1f;
  if (GameObject* lo = leanObj.get()) lo->transform().localPosition = {leanPos, midPos, 0};
}

QL_REFLECT(PlayerWalker) {
  t.field("capsule", &PlayerWalker::capsule);
  t.field("leanObj", &PlayerWalker::leanObj);
  t.field("leanCol", &PlayerWalker::leanCol);
  t.field("mainObj", &PlayerWalker::mainObj);
  t.field("input", &PlayerWalker::input);
  t.field("walkSpeed", &PlayerWalker::walkSpeed);
  t.field("sprintSpeed", &PlayerWalker::sprintSpeed);
  t.field("crouchSpeed", &PlayerWalker::crouchSpeed);
  t.field("proneSpeed", &PlayerWalker::proneSpeed);
  t.field("jumpSpeed", &PlayerWalker::jumpSpeed);
  t.field("gravity", &PlayerWalker::gravity);
  t.field("crouchHeight", &PlayerWalker::crouchHeight);
  t.field("proneHeight", &PlayerWalker::proneHeight);
  t.field("leanDistance", &PlayerWalker::leanDistance);
  t.field("leanSpeed", &PlayerWalker::leanSpeed);
  t.field("camDampSpeed", &PlayerWalker::camDampSpeed);
  t.field("fallDamageHeight", &PlayerWalker::fallDamageHeight);
  t.field("fallDamagePerMetre", &PlayerWalker::fallDamagePerMetre);
  t.field("clipMask", &PlayerWalker::clipMask);
  t.method("DropObject", &PlayerWalker::DropObject);
}

}  // namespace ql

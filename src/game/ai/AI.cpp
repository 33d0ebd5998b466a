#include "game/ai/AI.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/ai/AttackWarning.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointRoute.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Effects.h"

namespace ql {

namespace {

constexpr const char* kNoNavMesh =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer "
    "to "
    "navmesh.";

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

AudioSource* makeSource(GameObject& g, float volume) {
  auto* s = g.addComponent<AudioSource>();
  s->playOnAwake = false;
  s->volume = volume;
  s->spatialBlend = 1.0f;
  s->pitch = 1.0f;
  s->dopplerLevel = 0.0f;
  s->bypassEffects = true;
  s->bypassListenerEffects = true;
  s->bypassReverbZones = true;
  s->maxDistance = 10.0f;
  s->rolloffMode = AudioRolloff::Linear;
  return s;
}

}  // namespace

float AI::now() const { return static_cast<float>(time().time); }

// ---------------------------------------------------------------- set-up

void AI::findPlayer() {
  // The player object that the camera follows is the one whose vitals the level watches.
  GameObject* p = nullptr;
  if (PlayerVitals* v = PlayerVitals::instance.get()) p = &v->gameObject();
  if (!p) p = engine().findWithTag("Player");
  playerObj = p;
  playerTransform = p;
  FPSWalker = p ? p->getComponent<PlayerWalker>() : nullptr;
  WeaponSet* ws = nullptr;
  if (PlayerVitals* v = p ? p->getComponent<PlayerVitals>() : nullptr)
    if (GameObject* w = v->weaponObj.get()) ws = w->getComponentInChildren<WeaponSet>(true);
  if (!ws) ws = WeaponSet::instance.get();
  PlayerWeaponsComponent = ws;
}

void AI::OnEnable() {
  myTransform = &gameObject();
  upVec = Vec3::up();
  startPosition = transform().position();
  timeout = 0;
  attackedTime = -16;
  if (!jokeFx.empty()) jokePlaying = -2.0f * clipLength(jokeFx);
  collisionState = false;
  // Once per object: a re-enabled agent keeps the sources it made before.
  if (!footstepsFx) footstepsFx = makeSource(gameObject(), footStepVol);
  if (!vocalFx) vocalFx = makeSource(gameObject(), vocalVol);
  searchMask = kSearchMask;
  if (!objectWithAnims) objectWithAnims = &gameObject();
  if (GameObject* m = objectWithAnims.get()) {
    Animator* a = m->getComponent<Animator>();
    if (!a) a = m->getComponentInChildren<Animator>(true);
    AnimatorComponent = a;
  }
  findPlayer();
  NPCAttackComponent = getComponent<NpcGun>();
  CharacterDamageComponent = getComponent<BodyDamage>();
  agent = getComponent<NavMeshAgent>();
  if (NavMeshAgent* nav = agent.get()) {
    nav->speed = runSpeed;
    nav->acceleration = 60.0f;
  }
  colliders.clear();
  for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) colliders.emplace_back(c);
  attackRangeAmt = attackRange;
  setAnimInt("AnimState", 0);
  setAnimBool("IsWalking", false);
  if (!spawned) SpawnNPC();
  Invoke("walk_fn", 5.0f);
}

void AI::Start() {
  GameObject* mgr = engine().find("NPC Manager");
  NPCMgrObj = mgr;
  NpcRoster* roster = mgr ? mgr->getComponent<NpcRoster>() : nullptr;
  if (!roster) roster = NpcRoster::find(engine());
  NPCRegistryComponent = roster;
  if (roster) roster->Register(*this);
  findPlayer();
  if (random().value() > randomSpawnChance) engine().destroy(gameObject());
}

void AI::walk_fn() { walk = true; }

void AI::Update() {
  setAnimBool("IsAttack", attack);
  if (walk) setAnimBool("IsCrowling", true);
  updateGait();
  if (drawDebugGizmos) drawDebug();
}

void AI::SpawnNPC() {
  StopAllCoroutines();
  // Stopping the routines cuts any strike or turn short; their flags must not outlive them, or
  // the new behaviour would never move or turn.
  attackFinished = true;
  turning = false;
  NavMeshAgent* nav = agent.get();
  if (!nav || !nav->isOnNavMesh()) {
    logLine(kNoNavMesh);
    return;
  }
  spawnTime = now();
  StartCoroutine(PlayFootSteps(), "PlayFootSteps");
  if (objectWithAnims.get() != &gameObject()) StartCoroutine(UpdateModelYaw(), "UpdateModelYaw");

  if (huntPlayer) {
    factionNum = 2;
    target = playerTransform;
    targetEyeHeight = playerChestHeight();
    attackRange = 2048.0f;
    if (GameObject* t = target.get())
      lastVisibleTargetPosition = t->transform().position() + t->transform().up() * targetEyeHeight;
    StartCoroutine(AttackTarget(), "AttackTarget");
    speedAmt = runSpeed;
    if (GameObject* p = playerTransform.get()) TravelToPoint(p->transform().position());
    return;
  }
  WaypointRoute* route = waypointGroup.get();
  Vec3 first;
  if (!standWatch && route && route->position(firstWaypoint - 1, first)) {
    curWayPoint = route->wayPoints[static_cast<size_t>(firstWaypoint - 1)];
    speedAmt = runSpeed;
    startPosition = first;
    TravelToPoint(first);
    StartCoroutine(Patrol(), "Patrol");
    return;
  }
  TravelToPoint(startPosition);
  StartCoroutine(StandWatch(), "StandWatch");
}

// ---------------------------------------------------------------- movement and animation

void AI::TravelToPoint(Vec3 position) {
  if (!attackFinished) return;
  NavMeshAgent* nav = agent.get();
  if (!nav) return;
  nav->SetDestination(position);
  nav->Resume();
  nav->speed = speedAmt;
  SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
  const NavMeshAgent* nav = agent.get();
  const bool path = nav && nav->hasPath();
  if (speed > walkSpeed && path) {
    askedGait = 2;
    setAnimInt("AnimState", 2);
    stepInterval = runStepTime;
  } else if (speed > 0 && path) {
    askedGait = 1;
    setAnimInt("AnimState", 1);
    setAnimBool("IsWalking", true);
    stepInterval = walkStepTime;
  } else {
    askedGait = 0;
    if (attackFinished && attackTime < now()) setAnimInt("AnimState", 0);
    stepInterval = -1;
  }
  shownGait = askedGait;
}

// Every frame: the legs follow the body. A zombie pushed in place by the crowd, or held by a
// hit, stands instead of running on the spot; one asked to run but carried along slowly walks.
void AI::updateGait() {
  if (askedGait == 0 || !attackFinished || attackTime >= now()) {
    stuckTime = slowTime = 0;
    return;
  }
  const NavMeshAgent* nav = agent.get();
  const Vec3 v = nav && nav->enabled() ? flat(nav->velocity()) : Vec3{};
  const float speed = v.length();
  const float dt = time().deltaTime;
  stuckTime = speed < kStandSpeed ? stuckTime + dt : 0.0f;
  slowTime = speed <= walkSpeed ? slowTime + dt : 0.0f;
  int gait = askedGait;
  if (stuckTime >= kStuckSeconds)
    gait = 0;
  else if (gait == 2 && slowTime >= kStuckSeconds)
    gait = 1;
  if (gait == shownGait) return;
  shownGait = gait;
  setAnimInt("AnimState", gait);
}

void AI::InitializeAnim() {
  if (animInit || animInitialized) {
    animInit = false;
  } else {
    animInit = true;
    animInitialized = true;
  }
}

void AI::setAnimInt(const char* name, int v) {
  if (Animator* a = AnimatorComponent.get()) a->SetInteger(name, v);
}

void AI::setAnimBool(const char* name, bool v) {
  if (Animator* a = AnimatorComponent.get()) a->SetBool(name, v);
}

void AI::stopMoving() {
  speedAmt = 0;
  if (NavMeshAgent* nav = agent.get()) nav->Stop();
  SetSpeed(0);
  if (attackFinished && attackTime < now()) {
    setAnimInt("AnimState", 0);
    setAnimBool("IsWalking", false);
  }
}

void AI::followThePlayer(bool initializeAnim) {
  GameObject* p = playerTransform.get();
  if (!p) {
    stopMoving();
    return;
  }
  const Vec3 pp = p->transform().position();
  const float dp = distance(transform().position(), pp);
  if (dp <= pickNextDestDist) {
    stopMoving();
    return;
  }
  if (dp > 2.0f * pickNextDestDist) {
    speedAmt = runSpeed;
    lastRunTime = now();
  } else if (now() > lastRunTime + 2.0f) {
    speedAmt = walkSpeed;
  }
  if (initializeAnim) InitializeAnim();
  TravelToPoint(pp);
}

// Where a hunter runs: at the player, unless it has stood stuck in the crowd near him, unable to
// strike; then it walks round the crowd to another side for a while, which spreads the pack
// around the player instead of piling it up behind the front ring.
Vec3 AI::huntGoal(Vec3 player, float dist) {
  const float t = now();
  const Vec3 me = transform().position();
  if (t < circleUntil) {
    if (distance(flat(me), flat(circleGoal)) > pickNextDestDist * 0.5f) return circleGoal;
    circleUntil = 0;  // round: press in again
  }
  const bool canStrike = targetVisible && dist < shootRange;
  if (stuckTime < kCircleAfter || dist > kCrowdRange || canStrike) return player;
  const Vec3 out = flat(me - player);
  const float r = std::max(out.length(), 2.0f);
  const Vec3 dir = out.length() > kNoHeading ? out.normalized() : transform().forward() * -1.0f;
  circleGoal = player + Quat::euler(0, kCircleDegrees * static_cast<float>(circleSide), 0) * flat(dir) * r;
  circleSide = -circleSide;
  circleUntil = t + kCircleSeconds;
  stuckTime = 0;
  return circleGoal;
}

void AI::updateRange() { attackRangeAmt = now() < attackedTime + 6.0f ? attackRange * 6.0f : attackRange; }

void AI::ignorePlayerCollisions() {
  GameObject* p = playerObj.get();
  PlayerWalker* w = FPSWalker.get();
  CapsuleCollider* cap = w ? w->capsule.get() : nullptr;
  if (collisionState || !p || !p->activeInHierarchy() || !cap) return;
  for (auto& r : colliders)
    if (Collider* c = r.get()) Physics::IgnoreCollision(*c, *cap);
  collisionState = true;
}

// ---------------------------------------------------------------- perception

float AI::playerChestHeight() const {
  const PlayerWalker* w = FPSWalker.get();
  return w ? 0.25f * w->capsuleHeight() : 0.0f;
}

GameObject* AI::leanObject() const {
  const PlayerWalker* w = FPSWalker.get();
  return w ? w->leanObj.get() : nullptr;
}

bool AI::targetIsPlayer() const {
  GameObject* t = target.get();
  return t && t == playerTransform.get();
}

bool AI::targetIsLean() const {
  GameObject* t = target.get();
  return t && t == leanObject();
}

Vec3 AI::eye() const { return transform().position() + upVec * eyeHeight; }

// The sight and hearing test, run by every guard, patrol and engagement pass.
void AI::CanSeeTarget() {
  const float t0 = now();
  if (t0 < spawnTime + 1.0f) return;  // just spawned: keep whatever was known
  if (dropLostTarget()) return;
  if (senseThePlayer(t0)) return;  // heard a shot: no sight test on this pass

  GameObject* t = target.get();
  NpcAgent* tai = TargetAIComponent.get();
  const bool lookAtPlayer = targetIsPlayer() || targetIsLean();
  if (!lookAtPlayer && !(tai && tai->enabled() && t)) {
    targetVisible = false;
    return;
  }
  const Vec3 myEye = eye();
  targetPos = t->transform().position() + t->transform().up() * targetEyeHeight;
  targetDistance = distance(myEye, targetPos);
  targetDirection = (targetPos - myEye).normalized();
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  castTheSightRay(myEye, *t);
  sightBlocked = false;
  if (playerCreepsUpBehind(t0)) {
    sightBlocked = true;
    playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;
  if (sightRayIsClear(*t)) {
    pursueTarget = targetIsLean();
    targetVisible = true;
    return;
  }
  sightBlocked = true;
  hearAFightingTarget(t0, *t);
  targetVisible = false;
}

// A target that is gone, inactive or a dead agent is dropped; true when it was.
bool AI::dropLostTarget() {
  NpcAgent* tai = TargetAIComponent.get();
  GameObject* t = target.get();
  if (!(tai && !tai->enabled()) && !(t && !t->activeInHierarchy())) return false;
  target.reset();
  TargetAIComponent.reset();
  targetVisible = false;
  heardTarget = false;
  return true;
}

// What the agent makes of the player before looking: a shot heard (true: stop here), the hunt's
// fixed target, and the switch between the player's body and his lean object.
bool AI::senseThePlayer(float t0) {
  GameObject* player = playerTransform.get();
  PlayerWalker* walker = FPSWalker.get();
  const CapsuleCollider* cap = walker ? walker->capsule.get() : nullptr;
  if ((factionNum == 1 && !playerAttacked) || !player || !cap) return false;
  const float chest = playerChestHeight();
  const float d = distance(eye(), player->transform().position() + upVec * chest);
  if (!heardPlayer && !huntPlayer && hearAShot(t0, d, chest)) return true;
  if (huntPlayer) {
    target = player;
    targetEyeHeight = chest;
  }
  if (d < attackRangeAmt) followTheLean(t0, d, chest);
  return false;
}

// A shot of the player's weapon within earshot makes him (or his lean object) the target.
bool AI::hearAShot(float t0, float d, float chest) {
  GameObject* player = playerTransform.get();
  const PlayerWalker* walker = FPSWalker.get();
  GameObject* lean = leanObject();
  WeaponSet* ws = PlayerWeaponsComponent.get();
  WeaponUnit* weapon = ws ? ws->CurrentWeaponBehaviorComponent.get() : nullptr;
  GameObject* t = target.get();
  if (!walker || !weapon || t0 <= walker->dropTime + 2.5f || d >= listenRange) return false;
  if (t && t != player && t != lean) return false;
  WeaponBehaviorComponent = weapon;
  if (t0 >= weapon->shootStartTime + 2.0f || weapon->silentShots) return false;
  if (t && t == lean) {
    target = lean;
    targetEyeHeight = 0;
    pursueTarget = true;
  } else {
    target = player;
    targetEyeHeight = chest;
  }
  timeout = t0 + kSightMemory;
  heardPlayer = true;
  return true;
}

// An alert agent aims at the lean object while the player leans round a corner, and back at
// his body when he stops leaning or comes close.
void AI::followTheLean(float t0, float d, float chest) {
  const PlayerWalker* walker = FPSWalker.get();
  GameObject* lean = leanObject();
  if (!walker) return;
  const bool hurtRecently = t0 < attackedTime + 6.0f;
  const float leanAmt = std::fabs(walker->leanAmt);
  if (d > 2.0f && leanAmt > 0.1f && targetIsPlayer() && lean && (hurtRecently || heardPlayer)) {
    target = lean;
    targetEyeHeight = 0;
  }
  if ((d < 2.0f || leanAmt < 0.1f) && targetIsLean()) {
    target = playerTransform;
    targetEyeHeight = chest;
  }
}

// A player creeping up from behind is not seen, unless the agent is alert or the player runs.
bool AI::playerCreepsUpBehind(float t0) const {
  const PlayerWalker* walker = FPSWalker.get();
  const bool sprinting = walker && walker->sprintActive;
  return !huntPlayer && timeout < t0 && attackedTime + 6.0f < t0 && targetIsPlayer() && !heardPlayer &&
         !sprinting && dot(targetDirection, transform().forward()) < -0.45f;
}

// The sight ray's verdict lies with its first hit that is not the agent's own body: the nearest
// hit past its own parts settles it. In a pack, where the line to the player crosses many bodies,
// the ray stops at the first of them.
void AI::castTheSightRay(Vec3 from, GameObject& t) {
  const auto mask = static_cast<uint32_t>(searchMask);
  hits.clear();
  if (auto nearest = Physics::RaycastPastOwn(engine(), from, targetDirection, targetDistance, transform(),
                                             &t.transform(), mask))
    hits.push_back(*nearest);
}

// The hits of the sight ray, in the order the query hands them back: anything but the target and
// the agent itself blocks, and so do the player's colliders for a friend he never hurt.
bool AI::sightRayIsClear(GameObject& t) {
  const PlayerWalker* walker = FPSWalker.get();
  const Collider* cap = walker ? walker->capsule.get() : nullptr;
  const Collider* leanCol = walker ? walker->leanCol.get() : nullptr;
  const bool playerIsObstacle = factionNum == 1 && !playerAttacked;
  for (const RaycastHit& h : hits) {
    Transform* ht = h.transform();
    if (!ht) continue;  // its object went away during this frame
    const bool inTarget = ht->isChildOf(t.transform());
    const bool inSelf = ht->isChildOf(transform());
    if (!inTarget && !inSelf) return false;
    const Collider* c = h.collider.get();
    if (playerIsObstacle && c && (c == cap || c == leanCol)) return false;
    if (inTarget) {
      attackHit = h;
      return true;
    }
  }
  return true;
}

// An unseen target agent that strikes within earshot is heard.
void AI::hearAFightingTarget(float t0, GameObject& t) {
  const NpcAgent* tai = TargetAIComponent.get();
  if (tai && !huntPlayer && tai->attackTime > t0 &&
      distance(transform().position(), t.transform().position()) < listenRange) {
    timeout = t0 + kSightMemory;
    heardTarget = true;
  }
}

void AI::SearchTarget(Vec3) {
  if (!attackFinished) return;
  GameObject* t = target.get();
  NpcAgent* tai = TargetAIComponent.get();
  const bool player = targetIsPlayer() || targetIsLean();
  if (!player && !(tai && tai->enabled())) {
    timeout = 0;
    damaged = false;
    return;
  }
  if (huntPlayer) return;
  if (!t) return;
  speedAmt = runSpeed;
  TravelToPoint(t->transform().position());
}

// ---------------------------------------------------------------- routines

Routine AI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    updateRange();
    ignorePlayerCollisions();
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) {
      co_await StartCoroutine(AttackTarget(), "AttackTarget");
    } else if (NpcRoster* roster = NPCRegistryComponent.get()) {
      roster->FindClosestTarget(&gameObject(), this, transform().position(), attackRangeAmt, factionNum);
    }
    if (attackTime < now()) {
      if (!followPlayer || orderedMove) {
        if (distance(transform().position(), startPosition) > pickNextDestDist) {
          speedAmt = orderedMove ? runSpeed : walkSpeed;
          InitializeAnim();
          TravelToPoint(startPosition);
        } else {
          stopMoving();
        }
      } else {
        followThePlayer(true);
      }
    }
    if (animInit)
      co_await nextFrame();
    else
      co_await waitSeconds(kPassSeconds);
  }
}

Routine AI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    WaypointRoute* route = waypointGroup.get();
    GameObject* cur = curWayPoint.get();
    if (!cur || !route) {
      StartCoroutine(StandWatch(), "StandWatch");
      co_return;
    }
    const Vec3 wp = cur->transform().position();
    const float d = distance(wp, transform().position());
    const int n = route->indexOf(cur);
    const bool arrived = d < pickNextDestDist;
    if ((patrolOnce && n == route->count() - 1) || (arrived && route->count() == 1)) {
      if (arrived) {
        speedAmt = 0;
        startPosition = wp;
        StartCoroutine(StandWatch(), "StandWatch");
        co_return;
      }
    } else if (arrived) {
      curWayPoint = PickNextWaypoint(curWayPoint, n);
      if (spawned) walkOnPatrol = true;
    }

    updateRange();
    ignorePlayerCollisions();
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) {
      co_await StartCoroutine(AttackTarget(), "AttackTarget");
      co_await waitSeconds(kPassSeconds);
      continue;
    }
    if (NpcRoster* roster = NPCRegistryComponent.get())
      roster->FindClosestTarget(&gameObject(), this, transform().position(), attackRangeAmt, factionNum);

    if (attackTime < now()) {
      if (orderedMove && !followPlayer) {
        if (distance(transform().position(), startPosition) > pickNextDestDist) {
          speedAmt = runSpeed;
          TravelToPoint(startPosition);
        } else {
          stopMoving();
          StartCoroutine(StandWatch(), "StandWatch");
          co_return;
        }
      } else if (followPlayer && !orderedMove) {
        followThePlayer(false);
      } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(wp);
      }
    }
    co_await waitSeconds(kPassSeconds);
  }
}

Ref<GameObject> AI::PickNextWaypoint(const Ref<GameObject>&, int curWaypointNumber) {
  const WaypointRoute* route = waypointGroup.get();
  if (!route) return {};
  const int count = route->count();
  int next;
  if (!countBackwards) {
    if (curWaypointNumber >= count - 1) {
      countBackwards = true;
      next = curWaypointNumber - 1;
    } else {
      next = curWaypointNumber + 1;
    }
  } else if (curWaypointNumber == 0) {
    countBackwards = false;
    next = 1;
  } else {
    next = curWaypointNumber - 1;
  }
  // A number outside the route (or a waypoint that is not on it) reads nothing.
  if (next < 0 || next >= count) return {};
  return route->wayPoints[static_cast<size_t>(next)];
}

// The engagement: one pass every 0.3 s (or every frame after the first InitializeAnim) until the
// target is lost, out of range, or unseen for kSightMemory seconds. A hunter never gives up.
Routine AI::AttackTarget() {
  for (;;) {
    if (time().timeSinceLevelLoad < 1.0) co_await waitSeconds(1.0f);
    if (engagementLost()) co_return;
    tauntOrAlert();
    const float dist = distance(transform().position(), target->transform().position());
    if (!closeIn(dist)) co_return;
    aimAtTheTarget();
    CanSeeTarget();
    if (targetVisible) {
      if (faceAndStrike(dist)) co_await StartCoroutine(Shoot(), "Shoot");
    } else if (!huntPlayer && attackFinished) {
      if (giveUpSearching()) co_return;
    }
    if (animInit)
      co_await nextFrame();
    else
      co_await waitSeconds(kPassSeconds);
  }
}

// No target, or a dead target agent (a hunter keeps its player): the engagement ends.
bool AI::engagementLost() {
  NpcAgent* tai = TargetAIComponent.get();
  if (target && !(tai && !tai->enabled() && !huntPlayer)) return false;
  damaged = false;
  heardPlayer = false;
  heardTarget = false;
  timeout = 0;
  TargetAIComponent.reset();
  return true;
}

void AI::tauntOrAlert() {
  const float t0 = now();
  if (t0 > lastTauntTime + tauntDelay && random().value() < tauntChance &&
      (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
    if (const std::string* clip = randomClip(tauntSnds)) playVoice(*clip, tauntVol);
    lastTauntTime = t0;
  }
  if (!alertTaunt && !alertSnds.empty()) {
    if (const std::string* clip = randomClip(alertSnds)) playVoice(*clip, alertVol);
    lastTauntTime = t0;
    alertTaunt = true;
  }
}

// A hunter runs at the player; any other agent runs at what it heard. False when the target is
// beyond the range in force (dropped: the engagement ends).
bool AI::closeIn(float dist) {
  if (huntPlayer) {
    InitializeAnim();
    target = playerTransform;
    speedAmt = runSpeed;
    if (GameObject* p = playerTransform.get()) TravelToPoint(huntGoal(p->transform().position(), dist));
    return true;
  }
  if (heardPlayer && (targetIsPlayer() || targetIsLean())) {
    InitializeAnim();
    speedAmt = runSpeed;
    SearchTarget(lastVisibleTargetPosition);
  }
  if (heardTarget) {
    InitializeAnim();
    speedAmt = runSpeed;
    SearchTarget(lastVisibleTargetPosition);
  }
  if (!(dist > attackRangeAmt)) return true;
  target.reset();
  speedAmt = walkSpeed;
  return false;
}

void AI::aimAtTheTarget() {
  if (GameObject* lean = leanObject(); pursueTarget && lean) {
    lastVisibleTargetPosition = lean->transform().position();
  } else if (GameObject* t = target.get()) {
    lastVisibleTargetPosition = t->transform().position() + t->transform().up() * targetEyeHeight;
  }
}

// The target in sight: close in from afar, else stand and turn to it. True when a strike is to
// start now (near enough and facing it).
bool AI::faceAndStrike(float dist) {
  timeout = now() + kSightMemory;
  if (dist > shootRange) {
    if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
  } else {
    if (!turning) {
      StopCoroutine("RotateTowards");
      StartCoroutine(RotateTowards(lastVisibleTargetPosition, 20.0f, 2.0f, true), "RotateTowards");
    }
    speedAmt = 0;
    SetSpeed(0);
    if (NavMeshAgent* nav = agent.get()) nav->speed = 0;
  }
  InitializeAnim();
  speedAmt = runSpeed;
  const Vec3 myEye = transform().position() + transform().up() * eyeHeight;
  const float angle = angleBetween(flat(transform().forward()), flat(lastVisibleTargetPosition - myEye));
  if (dist < shootRange && angle < shootAngle) {
    if (attackFinished) return true;
    speedAmt = 0;
    SetSpeed(0);
    if (NavMeshAgent* nav = agent.get()) nav->Stop();
  } else if (dist > shootRange && angle > shootAngle) {
    attack = false;
  }
  return false;
}

// The target out of sight: search on until the sight memory runs out, then give up (true).
bool AI::giveUpSearching() {
  if (timeout > now()) {
    InitializeAnim();
    speedAmt = runSpeed;
    SetSpeed(runSpeed);
    SearchTarget(lastVisibleTargetPosition);
    return false;
  }
  heardPlayer = false;
  heardTarget = false;
  alertTaunt = false;
  speedAmt = 0;
  SetSpeed(0);
  if (NavMeshAgent* nav = agent.get()) nav->Stop();
  target.reset();
  return true;
}

Routine AI::Shoot() {
  AttackWarning::raise(gameObject());
  attackFinished = false;
  speedAmt = 0;
  SetSpeed(0);
  if (NavMeshAgent* nav = agent.get()) nav->Stop();
  attack = true;
  setAnimBool("IsAttack", true);
  setAnimInt("AnimState", 4);
  setAnimInt("AnimState", 3);
  if (Animator* a = AnimatorComponent.get()) a->SetTrigger("Attack");
  co_await waitSeconds(delayShootTime);
  if (NpcGun* gun = NPCAttackComponent.get()) gun->Fire();
  if (cancelAttackTaunt)
    if (AudioSource* v = vocalFx.get()) v->Stop();
  attackTime = now() + 2.0f;
  co_await waitSeconds(delayShootTime + random().range(shotDuration, shotDuration + 0.75f));
  attackFinished = true;
  setAnimInt("AnimState", 0);
}

Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
  const float start = now();
  SetSpeed(0);
  if (NavMeshAgent* nav = agent.get()) nav->Stop();
  while (now() < start + turnTimer && !cancelRotate) {
    turning = true;
    GameObject* lean = leanObject();
    GameObject* t = target.get();
    NpcAgent* tai = TargetAIComponent.get();
    if (pursueTarget && lean) {
      position = lean->transform().position();  // the engagement keeps the aim on the lean object
    } else if (t && attacking && (targetIsPlayer() || (tai && tai->enabled()))) {
      lastVisibleTargetPosition = t->transform().position() + t->transform().up() * targetEyeHeight;
    } else {
      lastVisibleTargetPosition = position;
    }
    // Only an aim point (almost) straight above or below the agent has no heading to turn to; one
    // that merely shares its x or z (a player at x = 0) does.
    const Vec3 toAim = flat(lastVisibleTargetPosition - transform().position());
    if (toAim.length() < kNoHeading) break;
    const Quat goal = Quat::lookRotation(toAim.normalized());
    const Quat turned = slerp(transform().rotation(), goal, rotationSpeed * time().deltaTime);
    transform().setRotation(Quat::euler(0, turned.eulerAngles().y, 0));
    co_await nextFrame();
  }
  turning = false;
  cancelRotate = false;
}

Routine AI::UpdateModelYaw() {
  for (;;) {
    const float goal = stepInterval > 0 ? movingYaw : idleYaw;
    yawAmt = moveTowards(yawAmt, goal, 180.0f * time().deltaTime);
    if (GameObject* m = objectWithAnims.get()) m->transform().localRotation = Quat::euler(0, yawAmt, 0);
    co_await nextFrame();
  }
}

Routine AI::PlayFootSteps() {
  for (;;) {
    // Steps are heard only while the legs are seen to move.
    if (!footSteps.empty() && stepInterval > 0 && shownGait > 0)
      if (AudioSource* s = footstepsFx.get()) {
        s->pitch = 1.0f;
        s->volume = footStepVol;
        if (const std::string* clip = randomClip(footSteps)) s->PlayOneShot(*clip, 1.0f);
      }
    // The period of the pace shown; -1 while standing: the next frame.
    const float period = shownGait == 2 ? runStepTime : shownGait == 1 ? walkStepTime : stepInterval;
    co_await waitSeconds(stepInterval > 0 && shownGait > 0 ? period : -1.0f);
  }
}

// ---------------------------------------------------------------- orders

void AI::GoToPosition(Vec3 position, bool runToPos) {
  startPosition = position;
  orderedMove = runToPos;
  cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
  target.reset();
  factionNum = factionChange;
}

void AI::CommandNPC() {
  const float t0 = now();
  if (factionNum == 1 && followOnUse && t0 > commandedTime + 0.5f) {
    orderedMove = false;
    cancelRotate = false;
    commandedTime = t0;
    if (attackFinished && !turning)
      if (GameObject* p = playerTransform.get()) {
        StopCoroutine("RotateTowards");
        StartCoroutine(RotateTowards(p->transform().position(), 10.0f, 2.0f, false), "RotateTowards");
      }
    if (followPlayer) {
      answer(stayFx1, stayFx2);
      startPosition = transform().position();
      followPlayer = false;
    } else {
      answer(followFx1, followFx2);
      followPlayer = true;
    }
  }
  if (!jokeFx.empty() && factionNum == 1 && followOnUse) {
    if (jokeCount == 0) talkedTime = t0;
    if (t0 < talkedTime + 0.5f) {
      talkedTime = t0;
      ++jokeCount;
      if (jokeCount > jokeActivate) {
        const std::string& clip = (!jokeFx2.empty() && random().value() <= 0.5f) ? jokeFx2 : jokeFx;
        playVoice(clip, -1.0f);
        jokePlaying = t0;
        jokeCount = 0;
      }
    } else {
      jokeCount = 0;
    }
  }
}

// ---------------------------------------------------------------- voice

float AI::clipLength(const std::string& clip) const {
  ClipLibrary* lib = engine().service<ClipLibrary>();
  if (!lib) {
    installAudioServices(engine());
    lib = engine().service<ClipLibrary>();
  }
  auto c = lib ? lib->clip(clip) : nullptr;
  return c ? c->durationSeconds() : 0.0f;
}

bool AI::jokeIsPlaying() const { return !jokeFx.empty() && now() <= jokePlaying + clipLength(jokeFx); }

const std::string* AI::randomClip(const std::vector<std::string>& list) {
  if (list.empty()) return nullptr;
  const auto i = static_cast<size_t>(random().range(0, static_cast<int>(list.size())));
  if (i >= list.size() || list[i].empty()) return nullptr;
  return &list[i];
}

// volume < 0 keeps the source's volume.
void AI::playVoice(const std::string& clip, float volume) {
  AudioSource* v = vocalFx.get();
  if (!v || clip.empty()) return;
  if (volume >= 0) v->volume = volume;
  v->clip = clip;
  v->pitch = random().range(0.94f, 1.0f);
  v->spatialBlend = 1.0f;
  v->PlayOneShot(clip, 1.0f);
}

void AI::answer(const std::string& a, const std::string& b) {
  if ((a.empty() && b.empty()) || jokeIsPlaying()) return;
  // When only one of the pair is set, a draw that picks the other one says nothing.
  playVoice(random().value() > 0.5f ? a : b, -1.0f);
}

// ---------------------------------------------------------------- debug overlay

void AI::drawDebug() {
  Effects& fx = Effects::of(engine());
  const Vec3 pos = transform().position();
  const Vec3 e = eye();
  const Color yellow{1, 0.92f, 0.016f, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  auto cross = [&fx](Vec3 c, float r, Color col) {
    fx.line(c - Vec3{r, 0, 0}, c + Vec3{r, 0, 0}, col);
    fx.line(c - Vec3{0, r, 0}, c + Vec3{0, r, 0}, col);
    fx.line(c - Vec3{0, 0, r}, c + Vec3{0, 0, r}, col);
  };
  cross(pos, 0.2f, yellow);
  cross(e, 0.2f, red);
  const bool clear =
      !Physics::Linecast(engine(), e, lastVisibleTargetPosition, static_cast<uint32_t>(searchMask));
  fx.line(e, lastVisibleTargetPosition, clear ? green : red);
  cross(lastVisibleTargetPosition, 0.2f, clear ? green : red);
  if (GameObject* t = target.get())
    fx.line(e, t->transform().position() + t->transform().up() * targetEyeHeight, yellow);
  cross(e + transform().forward() * 0.6f, 0.2f, green);
  const float r = agent ? agent->radius : 0.5f;
  cross(e - transform().right() * r, 0.2f, blue);
  cross(e + transform().right() * r, 0.2f, blue);
}

QL_REFLECT(AI) {
  reflectNpcAgentFields(t);
  // Settings.
  t.field("objectWithAnims", &AI::objectWithAnims);
  t.field("runSpeed", &AI::runSpeed);
  t.field("walkSpeed", &AI::walkSpeed);
  t.field("randomSpawnChance", &AI::randomSpawnChance);
  t.field("patrolOnce", &AI::patrolOnce);
  t.field("idleYaw", &AI::idleYaw);
  t.field("movingYaw", &AI::movingYaw);
  t.field("drawDebugGizmos", &AI::drawDebugGizmos);
  t.field("attackRange", &AI::attackRange);
  t.field("listenRange", &AI::listenRange);
  t.field("shootRange", &AI::shootRange);
  t.field("delayShootTime", &AI::delayShootTime);
  t.field("shotDuration", &AI::shotDuration);
  t.field("cancelAttackTaunt", &AI::cancelAttackTaunt);
  t.field("footSteps", &AI::footSteps);
  t.field("footStepVol", &AI::footStepVol);
  t.field("walkStepTime", &AI::walkStepTime);
  t.field("runStepTime", &AI::runStepTime);
  t.field("vocalVol", &AI::vocalVol);
  t.field("tauntSnds", &AI::tauntSnds);
  t.field("alertSnds", &AI::alertSnds);
  t.field("tauntDelay", &AI::tauntDelay);
  t.field("tauntChance", &AI::tauntChance);
  t.field("tauntVol", &AI::tauntVol);
  t.field("alertVol", &AI::alertVol);
  t.field("stayFx1", &AI::stayFx1);
  t.field("stayFx2", &AI::stayFx2);
  t.field("followFx1", &AI::followFx1);
  t.field("followFx2", &AI::followFx2);
  t.field("jokeFx", &AI::jokeFx);
  t.field("jokeFx2", &AI::jokeFx2);
  t.field("jokeActivate", &AI::jokeActivate);
  t.field("weaponObj", &AI::weaponObj);
  t.field("animSpeed", &AI::animSpeed);
  t.field("recycleNpcObjOnDeath", &AI::recycleNpcObjOnDeath);
  t.field("shootAnimSpeed", &AI::shootAnimSpeed);
  t.field("randShotDelay", &AI::randShotDelay);
  t.method("walk_fn", &AI::walk_fn);
}

}  // namespace ql

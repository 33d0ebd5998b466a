#pragma once
// The agent that drives one non-player character: every zombie, and any friendly follower. It
// decides where to go, whom to fight and which animation and sound to show; the navigation agent
// walks, the kit's NpcGun strikes and BodyDamage takes the hits.
//
// Exactly one outer routine runs at a time (StandWatch guards or follows, Patrol walks a route);
// an engagement (AttackTarget) runs inside it and is waited for, except for a hunting agent, whose
// engagement is its only routine. A strike (Shoot) is waited for by the engagement; a turn
// (RotateTowards) runs beside everything. The flags attackFinished, attackTime, turning,
// cancelRotate and timeout are how they hand over. Perception and decisions run every 0.3 s.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/kit/NpcAgent.h"
#include "platform/physics/Physics.h"

namespace ql {

class Animator;
class AudioSource;
class BodyDamage;
class Collider;
class NavMeshAgent;
class NpcGun;
class NpcRoster;
class PlayerWalker;
class WeaponSet;
class WeaponUnit;

class AI : public NpcAgent {
 public:
  // Layers the sight ray tests: level geometry 0, the lean object 10, the player 11,
  // characters 13 and 20.
  static constexpr int kSearchMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 20);
  static constexpr float kPassSeconds = 0.3f;
  static constexpr float kSightMemory = 6.0f;
  static constexpr float kNoHeading = 1e-4f;  // m: closer than this, an aim point has no heading
  // Slower than this the legs stand still whatever pace was asked for (m/s); held this long
  // (s), the agent counts as stuck.
  static constexpr float kStandSpeed = 0.3f;
  static constexpr float kStuckSeconds = 0.25f;
  // A hunter stuck this near the player (m) for kCircleAfter seconds, unable to strike, walks
  // round the crowd for kCircleSeconds to another side before pressing in again.
  static constexpr float kCrowdRange = 7.0f;
  static constexpr float kCircleAfter = 1.0f;
  static constexpr float kCircleSeconds = 1.5f;
  static constexpr float kCircleDegrees = 50.0f;

  // ---- links, filled at run time
  Ref<GameObject> myTransform;
  Ref<GameObject> objectWithAnims;  // the model node; the agent itself when unset
  Ref<Animator> AnimatorComponent;
  Ref<NavMeshAgent> agent;
  std::vector<Ref<Collider>> colliders;
  Ref<NpcGun> NPCAttackComponent;
  Ref<BodyDamage> CharacterDamageComponent;
  Ref<GameObject> NPCMgrObj;
  Ref<NpcRoster> NPCRegistryComponent;
  Ref<GameObject> playerObj;
  Ref<GameObject> playerTransform;
  Ref<PlayerWalker> FPSWalker;
  Ref<WeaponSet> PlayerWeaponsComponent;
  Ref<WeaponUnit> WeaponBehaviorComponent;
  Ref<AudioSource> footstepsFx;

  // ---- movement and mode settings
  float runSpeed = 6.0f;   // m/s
  float walkSpeed = 1.0f;  // m/s; faster animates as running
  float randomSpawnChance = 1.0f;
  bool patrolOnce = false;
  float idleYaw = 0, movingYaw = 0;  // degrees of the model node
  bool drawDebugGizmos = false;      // debug lines of sight and aim (drawn by the renderer)

  // ---- movement and mode state
  float speedAmt = 1.0f;
  float lastRunTime = 0;
  float yawAmt = 0;
  Vec3 startPosition{};
  float spawnTime = 0;
  Ref<GameObject> curWayPoint;
  bool countBackwards = false;
  bool collisionState = false;
  bool animInit = false, animInitialized = false;
  bool walk = false;
  float stepInterval = 0;
  // The pace the legs show: what SetSpeed asked for (0 stand, 1 walk, 2 run) and what the body's
  // real speed makes of it.
  int askedGait = 0;
  int shownGait = 0;
  float stuckTime = 0;    // how long the body has moved slower than kStandSpeed while asked to go
  float slowTime = 0;     // how long it has moved no faster than walkSpeed
  float circleUntil = 0;  // a stuck hunter walks round to circleGoal until then
  Vec3 circleGoal{};
  int circleSide = 1;

  // ---- perception
  float attackRange = 30.0f;
  float attackRangeAmt = 30.0f;
  float listenRange = 30.0f;
  int searchMask = 0;
  bool targetVisible = false;
  Vec3 targetPos{};
  float targetDistance = 0;
  Vec3 targetDirection{};
  std::vector<RaycastHit> hits;  // the hit that decides the last sight ray, if it met anything
  RaycastHit attackHit;
  bool sightBlocked = false;
  bool pursueTarget = false;
  float timeout = 0;
  bool heardTarget = false;

  // ---- attack
  float shootRange = 15.0f;
  float shootAngle = 3.0f;  // degrees
  float delayShootTime = 0.35f;
  float shotDuration = 0;
  bool attackFinished = true;
  bool attack = false;
  bool cancelAttackTaunt = false;
  bool turning = false;

  // ---- sound
  std::vector<std::string> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1.0f, runStepTime = 1.0f;
  float vocalVol = 0.7f;
  std::vector<std::string> tauntSnds, alertSnds;
  float tauntDelay = 2.0f, tauntChance = 0.5f, tauntVol = 0.7f;
  float alertVol = 0.7f;
  float lastTauntTime = 0;
  bool alertTaunt = false;
  std::string stayFx1, stayFx2, followFx1, followFx2;
  std::string jokeFx, jokeFx2;
  int jokeActivate = 33;
  int jokeCount = 0;
  float jokePlaying = 0, commandedTime = 0, talkedTime = 0;

  // ---- part of the shared record that no routine of ours reads
  Ref<GameObject> weaponObj;
  Ref<BodyDamage> TargetCharacterDamageComponent;
  Ref<Animator> AnimationComponent;
  float animSpeed = 1.0f;
  bool recycleNpcObjOnDeath = false;
  bool playerFollow = false;
  float stepTime = 0;
  float shootAnimSpeed = 1.0f;
  float randShotDelay = 0.75f;
  float targetRadius = 0;
  float lastVisibleTime = 0;
  bool damagedState = false;
  float lastDamageTime = 0;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void SpawnNPC() override;
  void GoToPosition(Vec3 position, bool runToPos) override;
  void CommandNPC() override;
  void ChangeFaction(int factionChange);
  void walk_fn();

  void TravelToPoint(Vec3 position);
  void SetSpeed(float speed);
  void InitializeAnim();

  // Perception: the sight and hearing test, and the move towards a searched target.
  void CanSeeTarget();
  void SearchTarget(Vec3 position);

  // The routines; the caller starts them.
  Routine StandWatch();
  Routine Patrol();
  Routine AttackTarget();
  Routine Shoot();
  Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) override;
  Routine UpdateModelYaw();
  Routine PlayFootSteps();
  // The waypoint after list index `curWaypointNumber`, walking the route back and forth; empty
  // when that slot is missing (the patrol then guards its home).
  Ref<GameObject> PickNextWaypoint(const Ref<GameObject>& currentWaypoint, int curWaypointNumber);

  float now() const;

 private:
  void findPlayer();
  float playerChestHeight() const;
  GameObject* leanObject() const;
  bool targetIsPlayer() const;
  bool targetIsLean() const;
  Vec3 eye() const;
  bool dropLostTarget();
  bool senseThePlayer(float t0);
  bool hearAShot(float t0, float d, float chest);
  void followTheLean(float t0, float d, float chest);
  bool playerCreepsUpBehind(float t0) const;
  void castTheSightRay(Vec3 from, GameObject& t);
  bool sightRayIsClear(GameObject& t);
  void hearAFightingTarget(float t0, GameObject& t);
  bool engagementLost();
  void tauntOrAlert();
  bool closeIn(float dist);
  void aimAtTheTarget();
  bool faceAndStrike(float dist);
  bool giveUpSearching();
  void updateRange();
  void ignorePlayerCollisions();
  void stopMoving();
  void followThePlayer(bool initializeAnim);
  void updateGait();
  Vec3 huntGoal(Vec3 player, float dist);
  void setAnimInt(const char* name, int v);
  void setAnimBool(const char* name, bool v);
  void playVoice(const std::string& clip, float volume);
  void answer(const std::string& a, const std::string& b);
  float clipLength(const std::string& clip) const;
  bool jokeIsPlaying() const;
  const std::string* randomClip(const std::vector<std::string>& list);
  void drawDebug();
};

}  // namespace ql

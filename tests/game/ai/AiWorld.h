#pragma once
// A small world for agent tests, shared by the AI and level tests: a 40 m x 40 m floor of box
// colliders (top at y = 0) that the scene bakes into a navigation mesh, optional walls, the
// "NPC Manager" roster, a player whose capsule centre stands 0.9 m above the floor with one gun
// in hand, and agents built like the zombie template (navigation agent, animator, body, melee
// attack, AI, one torso zone). Seen from above, the player stands at the origin by default:
//
//   z = +20 +---------------------+
//           |                     |
//           |       player (0,0)  |
//           |                     |
//   z = -20 +---------------------+
//         x = -20               +20
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "game/ai/AI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointRoute.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

namespace ql::aitest {

inline float flatDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Degrees between the agent's facing and the flat direction to `p`.
inline float facingError(const GameObject& a, Vec3 p) {
  Vec3 f = a.transform().forward(), d = p - a.transform().position();
  f.y = 0;
  d.y = 0;
  return angleBetween(f, d);
}

class AiWorld {
 public:
  explicit AiWorld(Engine& e, const char* cache = "ai-world") : e_(e) {
    NavSceneSettings s;
    s.cacheDir = std::filesystem::path(QL_BINARY_DIR) / "test-ai-nav" / cache;
    NavScene::of(e_).configure(s);
  }

  template <class F>
  GameObject& make(const std::string& name, Vec3 pos, F configure, GameObject* parent = nullptr,
                   int layer = 0) {
    GameObject& g = e_.createObject(name, parent);
    g.setActive(false);
    g.layer = layer;
    g.transform().setPosition(pos);
    configure(g);
    g.setActive(true);
    return g;
  }

  // A static box between two corners: level geometry on layer 0 (the mesh is baked from these).
  GameObject& box(const std::string& name, Vec3 min, Vec3 max) {
    return make(name, (min + max) * 0.5f,
                [&](GameObject& g) { g.addComponent<BoxCollider>()->size = max - min; });
  }
  void floor() { box("Floor", {-20, -0.2f, -20}, {20, 0, 20}); }

  NpcRoster& roster() {
    if (!roster_)
      roster_ = make("NPC Manager", {}, [](GameObject& g) {
                  g.addComponent<NpcRoster>();
                }).getComponent<NpcRoster>();
    return *roster_;
  }

  // The player standing on the floor at (x, z), with a rifle in slot 2.
  PlayerVitals& player(float x = 0, float z = 0) {
    GameObject& p = make(
        "Player", {x, 0.9f, z},
        [](GameObject& g) {
          g.tag = "Player";
          auto* cap = g.addComponent<CapsuleCollider>();
          cap->radius = 0.4f;
          cap->height = 1.8f;
          cap->kinematic = true;
          g.addComponent<InputState>()->manualInput = true;
          g.addComponent<PlayerWalker>();
          g.addComponent<PlayerVitals>();
        },
        nullptr, 11);
    GameObject& eye = make(
        "Eye", {x, 1.7f, z}, [](GameObject&) {}, &p);
    GameObject& weapons = make(
        "Weapons", {x, 1.5f, z}, [](GameObject&) {}, &eye);
    GameObject* slots[3];
    for (int i = 0; i < 3; ++i)
      slots[i] = &make(
          "Slot" + std::to_string(i), {x, 1.5f, z},
          [&](GameObject& g) {
            auto* u = g.addComponent<WeaponUnit>();
            u->haveWeapon = i == 2;
            u->damage = 50;
            u->baseSpread = 0;
            u->aimDirRecoilIncrease = 0;
            u->fireSound.clear();
            u->reloadSound.clear();
            u->aimOrigin = &eye;
          },
          &weapons);
    weapons.setActive(false);
    auto* ws = weapons.addComponent<WeaponSet>();
    for (GameObject* s : slots) ws->weaponOrder.emplace_back(s);
    ws->firstWeapon = 2;
    weapons.setActive(true);
    auto* v = p.getComponent<PlayerVitals>();
    v->weaponObj = &weapons;
    v->cameraObj = &eye;
    return *v;
  }

  // An agent like the zombie template; `configure` sets its fields before it wakes.
  AI& agent(const std::string& name, Vec3 pos, const std::function<void(AI&)>& configure = {},
            float yawDeg = 0, GameObject* parent = nullptr) {
    GameObject& z = e_.createObject(name, parent);
    z.setActive(false);
    z.layer = 13;
    z.transform().setPosition(pos);
    z.transform().setRotation(Quat::euler(0, yawDeg, 0));
    auto* nav = z.addComponent<NavMeshAgent>();
    nav->radius = 0.35f;
    nav->height = 1.8f;
    z.addComponent<Animator>();
    z.addComponent<BodyDamage>()->hitPoints = 100;
    auto* gun = z.addComponent<NpcGun>();
    gun->damage = 10;
    gun->fireRate = 1.0f;
    auto* ai = z.addComponent<AI>();
    ai->eyeHeight = 1.6f;
    ai->shootRange = 2.0f;
    ai->walkSpeed = 1.5f;
    ai->runSpeed = 4.0f;
    ai->factionNum = 2;
    if (configure) configure(*ai);
    GameObject& torso = e_.createObject("Torso", &z);
    torso.setActive(false);
    torso.layer = 13;
    torso.tag = "Flesh";
    torso.transform().setPosition(pos + Vec3{0, 1.15f, 0});
    auto* c = torso.addComponent<BoxCollider>();
    c->size = {0.5f, 0.6f, 0.28f};
    c->kinematic = true;
    torso.addComponent<HitZone>();
    z.setActive(true);
    return *ai;
  }

  // A route of waypoint objects at these places.
  WaypointRoute& route(const std::vector<Vec3>& points) {
    GameObject& r = make("Route" + std::to_string(routes_++), {}, [](GameObject&) {});
    r.setActive(false);
    auto* w = r.addComponent<WaypointRoute>();
    int i = 0;
    for (Vec3 p : points) {
      GameObject& g = make(
          "WP" + std::to_string(i++), p, [](GameObject&) {}, &r);
      w->wayPoints.emplace_back(&g);
    }
    r.setActive(true);
    return *w;
  }

  // Steps until `done` or the time is up; true when done.
  bool stepUntil(const std::function<bool()>& done, double seconds) {
    const double end = e_.time().time + seconds;
    while (e_.time().time < end) {
      if (done()) return true;
      e_.step();
    }
    return done();
  }

 private:
  Engine& e_;
  NpcRoster* roster_ = nullptr;
  int routes_ = 0;
};

}  // namespace ql::aitest

/*
 * The fixture's constructor installs the recording hooks as engine services before any object
 * exists, so calls made while objects wake are recorded too. Its helpers then build players,
 * zombies and guns through make, which sets an object up while it is inactive. They return
 * references to components that live in the engine, and tests adjust those fields before stepping
 * it. The agent and the hooks only write down what they are told, so a test reads the kit's
 * decisions from their lists and counters.
 */
#pragma once
// Small worlds for the kit's tests: a stand-in NPC agent that records the orders it is given, a
// player with a camera eye, zombies with a head and a torso zone, and hooks that count calls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/DamageHooks.h"
#include "platform/kit/HitZone.h"
#include "platform/kit/InputState.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcRoster.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ShotHooks.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"

namespace ql {

class TestAgent : public NpcAgent {
 public:
  int spawns = 0, commands = 0;
  std::vector<std::pair<Vec3, bool>> orders;
  void SpawnNPC() override { ++spawns; }
  // Nothing here moves the agent: a test that needs it to arrive sets its position by hand.
  void GoToPosition(Vec3 p, bool run) override {
    orders.emplace_back(p, run);
    orderedMove = run;
    cancelRotate = true;
  }
  void CommandNPC() override { ++commands; }
  // The co_return makes this a coroutine that finishes at once, without turning the agent.
  Routine RotateTowards(Vec3, float, float, bool) override { co_return; }
};

// Calls are kept as text in the order they came, so a test can compare the whole sequence or count
// one entry.
struct CountingHooks : DamageHooks {
  std::vector<std::string> calls;
  void onHit(BodyDamage& b) override { calls.push_back("hit " + b.gameObject().name); }
  void onZombieKilled(BodyDamage& b) override { calls.push_back("killed " + b.gameObject().name); }
  void onRagdollDeath(BodyDamage& b) override { calls.push_back("ragdoll " + b.gameObject().name); }
  void onHeadshot(HitZone& z) override { calls.push_back("headshot " + z.gameObject().name); }
  void onPlayerDeath(PlayerVitals&) override { calls.push_back("player died"); }
  // The suffixes are added in a fixed order, so a fatal head hit on Z reads "player hit Z head
  // killed".
  void onPlayerHit(BodyDamage& b, const PlayerHit& h) override {
    calls.push_back("player hit " + b.gameObject().name + (h.head ? " head" : "") +
                    (h.killed ? " killed" : "") + (h.explosion ? " blast" : ""));
  }
  // Matches whole entries: "killed" alone does not count "killed Zombie".
  int count(const std::string& c) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), c));
  }
};

struct CountingShots : ShotHooks {
  int spent = 0;
  void bulletSpent(WeaponUnit&) override { ++spent; }
};

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    e.setService<DamageHooks>(hooks);
    e.setService<ShotHooks>(shots);
  }

  // Runs `configure` on a fresh object before it goes live (colliders take their shape then).
  template <class F>
  GameObject& make(const std::string& name, Vec3 pos, F configure, GameObject* parent = nullptr,
                   int layer = 0) {
    GameObject& g = e.createObject(name, parent);
    g.setActive(false);
    g.layer = layer;
    // This is a world position even under a parent, which is why callers pass pos plus an offset
    // for child objects.
    g.transform().setPosition(pos);
    configure(g);
    g.setActive(true);
    return g;
  }

  // The player stands at `pos` looking along +z from an eye 0.8 m up.
  PlayerVitals& player(Vec3 pos = {0, 1, 0}) {
    GameObject& p = make(
        "Player", pos,
        [](GameObject& g) {
          g.tag = "Player";
          g.addComponent<CapsuleCollider>()->kinematic = true;
          g.addComponent<InputState>()->manualInput = true;
          g.addComponent<PlayerWalker>();
          g.addComponent<PlayerVitals>();
        },
        nullptr, 11);
    GameObject& eye = make(
        "Eye", pos + Vec3{0, 0.8f, 0}, [](GameObject&) {}, &p);
    auto* v = p.getComponent<PlayerVitals>();
    // The eye is a child of the player and can only be made after it, so the vitals are already
    // awake when they get their camera.
    v->cameraObj = &eye;
    return *v;
  }

  // A zombie standing at `pos`: agent and body on the root, a torso and a head zone as children.
  TestAgent& zombie(const std::string& name, Vec3 pos, float hp = 100, float headMultiplier = 2) {
    // Faction 2 is the hostile default; tests that need a friend or a rival change it on the
    // returned agent. With pos on the ground, the torso box spans heights 0.6 to 1.4 m and the
    // head box 1.55 to 1.85 m, numbers that the aiming tests depend on.
    GameObject& z = make(name, pos, [hp](GameObject& g) {
      g.addComponent<TestAgent>()->factionNum = 2;
      g.addComponent<BodyDamage>()->hitPoints = hp;
    });
    make(
        "Torso", pos + Vec3{0, 1, 0},
        [](GameObject& g) {
          g.tag = "Flesh";
          auto* c = g.addComponent<BoxCollider>();
          c->size = {0.6f, 0.8f, 0.4f};
          c->kinematic = true;
          g.addComponent<HitZone>();
        },
        &z, 13);
    make(
        "Head", pos + Vec3{0, 1.7f, 0},
        [headMultiplier](GameObject& g) {
          g.tag = "Flesh";
          auto* c = g.addComponent<BoxCollider>();
          c->size = {0.3f, 0.3f, 0.3f};
          c->kinematic = true;
          auto* h = g.addComponent<HitZone>();
          h->damageMultiplier = headMultiplier;
          h->headShot = "headshot";
        },
        &z, 13);
    return *z.getComponent<TestAgent>();
  }

  // A gun in hand, aiming from `from` along `dir`.
  WeaponUnit& gun(Vec3 from, Vec3 dir, int damage = 20) {
    // The aim is an object of its own, so the shot's origin and direction do not depend on how the
    // gun is turned.
    GameObject& aim = make("Aim", from, [](GameObject&) {});
    aim.transform().setRotation(Quat::lookRotation(dir));
    GameObject& w = make("Gun", from, [damage](GameObject& g) {
      auto* u = g.addComponent<WeaponUnit>();
      u->haveWeapon = true;
      u->damage = damage;
      // With no spread and no recoil on the aim, a shot goes exactly along dir and tests can
      // predict what it hits.
      u->baseSpread = 0;
      u->aimDirRecoilIncrease = 0;
      u->fireSound.clear();
      u->reloadSound.clear();
    });
    auto* u = w.getComponent<WeaponUnit>();
    u->aimOrigin = &aim;
    return *u;
  }

  // Members are destroyed in reverse order, so the hooks, declared ahead of the engine, are still
  // there while it shuts down.
  std::shared_ptr<CountingHooks> hooks = std::make_shared<CountingHooks>();
  std::shared_ptr<CountingShots> shots = std::make_shared<CountingShots>();
  Engine e;
};

}  // namespace ql

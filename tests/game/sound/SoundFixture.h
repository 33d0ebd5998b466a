#pragma once
// A small world for the sound managers' tests: an engine whose null device pretends someone is
// listening (so what would be heard is recorded), the game's clips in memory, a roster, and
// stand-in zombies with a voice, a strike and a body.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sound/GameSounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/kit/BodyDamage.h"
#include "platform/kit/NpcAgent.h"
#include "platform/kit/NpcGun.h"
#include "platform/kit/NpcRoster.h"

namespace ql::test {

class StandInZombie : public NpcAgent {
 public:
  void SpawnNPC() override {}
  void GoToPosition(Vec3, bool) override {}
  void CommandNPC() override {}
  Routine RotateTowards(Vec3, float, float, bool) override { co_return; }
};

class SoundWorld {
 public:
  explicit SoundWorld(bool heard = true) {
    auto backend = std::make_unique<NullAudioBackend>(heard);
    null = backend.get();
    AudioDevice dev(std::move(backend));
    device = &installAudioServices(e, &dev);
    roster = e.createObject("NPC Manager").addComponent<NpcRoster>();
  }

  // A zombie standing `distance` m ahead of the listener (at the origin), registered and alive.
  StandInZombie& zombie(float distance) {
    GameObject& g = e.createObject("Zombie " + std::to_string(zombies.size()));
    g.transform().setPosition({0, 0, distance});
    auto* a = g.addComponent<StandInZombie>();
    a->factionNum = 2;
    a->vocalFx = g.addComponent<AudioSource>();
    a->vocalFx->playOnAwake = false;
    g.addComponent<NpcGun>();
    g.addComponent<BodyDamage>()->hitPoints = 100;
    roster->Register(*a);
    zombies.push_back(a);
    return *a;
  }

  // Plays since the last call, one-shots only (the music layers' plays are not ours to count).
  std::vector<PlayRecord> takePlays() {
    std::vector<PlayRecord> out;
    for (const PlayRecord& r : null->plays())
      if (r.oneShot) out.push_back(r);
    null->clearPlays();
    return out;
  }

  Engine e;
  NullAudioBackend* null = nullptr;
  AudioDevice* device = nullptr;
  NpcRoster* roster = nullptr;
  std::vector<StandInZombie*> zombies;
  const bool registered = kGameSoundsRegistered;
};

}  // namespace ql::test

#pragma once
// The plain zombie's box rig as its template lays it out, built from the components the
// animation folder knows (the template itself also needs the kit's AI and physics).
#include "platform/anim/Animator.h"
#include "platform/anim/BoxRigPoser.h"
#include "platform/anim/SkinnedBody.h"
#include "platform/core/Engine.h"

namespace ql::test {

inline SkinnedBody& spawnZombieRig(Engine& e, Vec3 at, Quat facing = Quat::identity()) {
  GameObject& z = e.createObject("Zombie");
  z.setActive(false);
  z.transform().setPosition(at);
  z.transform().setRotation(facing);
  struct Part {
    const char* name;
    Vec3 position;
  } parts[] = {{"Torso", {0, 1.15f, 0}},    {"Head", {0, 1.62f, 0}},      {"ArmL", {-0.34f, 1.15f, 0}},
               {"ArmR", {0.34f, 1.15f, 0}}, {"LegL", {-0.12f, 0.45f, 0}}, {"LegR", {0.12f, 0.45f, 0}}};
  Ref<GameObject> refs[6];
  for (int i = 0; i < 6; ++i) {
    GameObject& p = e.createObject(parts[i].name);
    p.transform().setParent(&z.transform(), false);
    p.transform().localPosition = parts[i].position;
    refs[i] = Ref<GameObject>(&p);
  }
  z.addComponent<Animator>()->controller = "Zombie";
  auto* poser = z.addComponent<BoxRigPoser>();
  auto* body = z.addComponent<SkinnedBody>();
  poser->torso = body->torso = refs[0];
  poser->head = body->head = refs[1];
  poser->armL = body->armL = refs[2];
  poser->armR = body->armR = refs[3];
  poser->legL = body->legL = refs[4];
  poser->legR = body->legR = refs[5];
  z.setActive(true);
  return *body;
}

}  // namespace ql::test

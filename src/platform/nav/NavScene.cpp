/*
 * Keeps one navigation mesh and one crowd for the running scene, built on first demand from
 * colliders that do not move. crowd() and mesh() start bake() while baked_ is false; it collects
 * geometry, builds or loads the mesh, then makes the crowd. After that frame() steps the crowd and
 * lets the joined agents follow. baked_ means a bake was tried, not that it succeeded, so crowd_
 * can still be null afterwards.
 */
#include "platform/nav/NavScene.h"

#include <chrono>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/UserFolders.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace ql {

NavScene::NavScene(Engine& engine) : engine_(engine) {
  settings_.cacheDir = defaultCacheDir();
  settings_.crowd.maxAgents = 1024;
}

std::filesystem::path NavScene::defaultCacheDir() { return resolveUserFolders().navMeshCache(); }

NavScene& NavScene::of(Engine& engine) {
  if (NavScene* s = engine.service<NavScene>()) return *s;
  NavScene& s = engine.setService<NavScene>(std::make_shared<NavScene>(engine));
  Engine* e = &engine;
  // Both hooks look the service up on every call instead of holding a NavScene pointer, so they do
  // nothing once it is gone.
  engine.addInputHook([e] {
    if (NavScene* n = e->service<NavScene>()) n->frame(e->time().deltaTime);
  });
  engine.addSceneUnloadHook([e] {
    if (NavScene* n = e->service<NavScene>()) n->drop();
  });
  return s;
}

void NavScene::configure(NavSceneSettings settings) { settings_ = std::move(settings); }

NavCrowd* NavScene::crowd() {
  if (!baked_) bake();
  return crowd_.get();
}

std::shared_ptr<const NavMesh> NavScene::mesh() {
  if (!baked_) bake();
  return lastBake_.mesh;
}

namespace {
void addBoxOf(NavGeometry& g, Vec3 pos, Quat rot, const PhysicsShape& s, Vec3 half) {
  Vec3 c = pos + rot * s.offset;
  // The scale is the full edge length: half extents (1, 0.5, 2) become (2, 1, 4).
  g.addBox(Mat4::trs(c, rot * s.offsetRotation, half * 2.0f));
}
}  // namespace

NavGeometry NavScene::collectGeometry() const {
  NavGeometry g;
  // In the scene's object order, so the same level gives the same geometry (and cache key).
  std::vector<Collider*> list;
  for (auto& o : engine_.objects())
    if (o->live() && !o->destroyPending())
      for (Collider* c : o->getComponents<Collider>()) list.push_back(c);
  for (Collider* c : list) {
    // Characters and triggers move or are walked through; only level geometry shapes the mesh.
    if (c->isTrigger || c->movesWithObject() || !c->isActiveAndEnabled()) continue;
    const PhysicsShape s = c->worldShape();
    const Vec3 pos = c->transform().position();
    const Quat rot = c->transform().rotation();
    switch (s.kind) {
      case ShapeKind::Box:
        addBoxOf(g, pos, rot, s, s.halfExtents);
        break;
      case ShapeKind::Sphere:
        addBoxOf(g, pos, rot, s, Vec3::one() * s.radius);
        break;
      case ShapeKind::Capsule:
        // Round shapes go in as their enclosing boxes: radius 0.5 and height 2 give half extents
        // (0.5, 1, 0.5).
        addBoxOf(g, pos, rot, s, Vec3{s.radius, s.height * 0.5f, s.radius});
        break;
      case ShapeKind::TriangleMesh: {
        NavGeometry m;
        m.vertices = s.vertices;
        bool ok = s.indices.size() % 3 == 0;
        for (uint32_t i : s.indices) {
          // One bad index rejects the whole mesh. MeshCollider turns negative indices into
          // 0xffffffff, so they are caught here too.
          if (i >= s.vertices.size()) ok = false;
          m.indices.push_back(static_cast<int>(i));
        }
        if (!ok) break;  // the physics world already reported this mesh
        // Unit scale, because worldShape() has already scaled the vertices; scaling again would
        // apply it twice.
        g.append(m, Mat4::trs(pos + rot * s.offset, rot, Vec3::one()));
        break;
      }
    }
  }
  return g;
}

void NavScene::bake() {
  // Set before the work, so an empty scene or a failed build is not tried again on each crowd()
  // call.
  baked_ = true;
  // With the old crowd gone first, each early return below leaves crowd_ null.
  crowd_.reset();
  NavGeometry geometry = collectGeometry();
  if (geometry.triangleCount() == 0) {
    lastBake_ = NavBakeResult{};
    lastBake_.message = "no static colliders to bake a navigation mesh from";
    return;
  }
  NavMeshBuilder builder(settings_.bake);
  builder.setCacheDirectory(settings_.cacheDir);
  Engine* e = &engine_;
  builder.setLog([e](std::string_view m) { e->log().write(m); });
  lastBake_ = builder.build(geometry);
  // Counts builds that did not come from the cache, failed ones included.
  if (!lastBake_.fromCache) ++bakeCount_;
  if (!lastBake_.ok) {
    engine_.log().write("Navigation mesh bake failed: " + lastBake_.message);
    return;
  }
  auto c = std::make_unique<NavCrowd>(lastBake_.mesh, settings_.crowd);
  if (!c->valid()) {
    engine_.log().write("Navigation crowd refused: " + c->error());
    return;
  }
  crowd_ = std::move(c);
}

void NavScene::rebake() {
  // Clearing the flag makes crowd() bake again. That replaces the crowd the agents were in, so
  // each live agent is then placed anew.
  baked_ = false;
  crowd();
  for (auto& r : agents_)
    if (NavMeshAgent* a = r.get()) a->placeOnMesh();
}

void NavScene::drop() {
  crowd_.reset();
  lastBake_.mesh.reset();
  baked_ = false;
  agents_.clear();
}

void NavScene::join(NavMeshAgent& a) {
  for (auto& r : agents_)
    if (r.get() == &a) return;
  agents_.emplace_back(&a);
}

void NavScene::leave(NavMeshAgent& a) {
  // Also sweeps out references whose agent is already gone.
  std::erase_if(agents_, [&a](const Ref<NavMeshAgent>& r) { return !r || r.get() == &a; });
}

void NavScene::frame(float dt) {
  // Stepping never starts a bake; until something asks for the crowd, a frame costs nothing here.
  if (!crowd_) return;
  // Settings go in before the update, so a change made since the last frame counts in this step.
  for (auto& r : agents_)
    if (NavMeshAgent* a = r.get()) a->pushSettings();
  const auto started = std::chrono::steady_clock::now();
  crowd_->update(dt);
  lastCrowdSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Following only moves and turns each agent's own transform, which wakes no component, so the
  // list cannot change under the walk; indices keep even that safe, without a copy per frame.
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i].get()) a->follow(dt);
}

}  // namespace ql

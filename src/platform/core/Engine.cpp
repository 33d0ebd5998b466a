/*
 * Owns the game's objects, the loaded templates and the frame clock, and drives the life cycle of
 * components. Objects built from scene text or cloned are staged outside the object list and enter
 * through adopt, which wakes and enables them; Start waits for a later runStarts. step advances
 * the clock, then runs hooks, starts, updates, timed calls and routines in a fixed order. destroy
 * and loadScene only record a request, which endOfFrame carries out, so objects are not freed
 * under a running Update. loadSceneNow and loadSceneFromText replace the scene at once.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/core/AssetPath.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectCloner.h"
#include "platform/core/SceneLoader.h"

namespace ql {

// Scene and template names come from data: one plain name, inside its folder.
static bool validAssetName(std::string_view n) {
  // isSafeAssetPath allows subfolders, so the slash is ruled out here: "level1" passes,
  // "old/level1" does not.
  return isSafeAssetPath(n) && n.find('/') == std::string_view::npos;
}

Engine::Engine(EngineConfig config)
    : assetsDir_(std::move(config.assetsDir)),
      random_(config.seed),
      timedCalls_(time_, log_),
      routines_(time_) {
  // A zero or negative step would keep the clock from moving forward, so it falls back to 60
  // frames a second.
  time_.fixedDeltaTime = config.fixedDeltaTime > 0 ? config.fixedDeltaTime : 1.0f / 60.0f;
  log_.setClock([this] { return time_.time; });
  auto backend = config.prefsBackend ? std::move(config.prefsBackend) : makeMemoryPrefsBackend();
  prefs_ = std::make_unique<PrefsStore>(std::move(backend), [this](std::string_view l) { log_.write(l); });
}

Engine::~Engine() { shutdown(); }

// The unload hooks run while the objects still exist. Destroying the roots takes their children
// along, including objects that survive scene loads. Preferences are committed last so that values
// written in OnDestroy are stored too.
void Engine::shutdown() {
  for (auto& h : unloadHooks_) h();
  std::vector<GameObject*> all;
  for (auto& o : objects_)
    if (!o->parent()) all.push_back(o.get());
  destroyNow(all);
  routines_.stopEverything();
  timedCalls_.clear();
  if (prefs_) prefs_->commit();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *o;
  if (parent) ref.transform().setParent(&parent->transform(), false);
  // The parent is linked first, since the active state computed below depends on it. No Awake is
  // due here; the object enters the list without going through adopt.
  ref.live_ = true;
  ref.refreshActive(parent ? parent->activeInHierarchy() : true);
  objects_.push_back(std::move(o));
  noteSceneChange();
  return ref;
}

// Takes ownership of the staged objects and brings them to life. `roots` must be the tops of the
// staged trees and already linked to any parent, because the active state and the walk below start
// from them.
void Engine::adopt(std::vector<std::unique_ptr<GameObject>> staged, const std::vector<GameObject*>& roots) {
  for (auto& o : staged) {
    o->live_ = true;
    objects_.push_back(std::move(o));
  }
  noteSceneChange();
  for (GameObject* r : roots) {
    GameObject* p = r->parent();
    r->refreshActive(p ? p->activeInHierarchy() : true);
  }
  // Awake runs on every new object before any OnEnable, so singletons registered in Awake are
  // there for the others.
  std::vector<GameObject*> order;
  for (GameObject* r : roots) {
    // Walks depth first, parents before children. Children are pushed in reverse so the first is
    // popped first: R with children A and B, and A1 under A, gives R, A, A1, B.
    std::vector<Transform*> stack{&r->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      order.push_back(&t->gameObject());
      auto& ch = t->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
  }
  for (GameObject* g : order) {
    // Objects that start inactive are not awoken here; activateTree does it when they are first
    // switched on.
    if (!g->activeInHierarchy()) continue;
    // Indexed, with the size read again each turn, because Awake may add components and so move
    // the vector's storage.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->awoken_) {
        // Set before the call, so that an activation triggered from inside Awake does not run it a
        // second time.
        c->awoken_ = true;
        c->Awake();
      }
    }
  }
  for (GameObject* g : order) {
    // Checked again because an Awake in the pass above may have deactivated or destroyed this
    // object.
    if (!g->activeInHierarchy() || g->destroyPending()) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) callEnable(*g->components_[i]);
  }
}

// enableCalled_ pairs this with callDisable: repeated calls run OnEnable once until OnDisable has
// run. Start is queued only on the way to the first one, so enabling again later does not repeat
// it.
void Engine::callEnable(Component& c) {
  if (c.enableCalled_ || !c.enabled_ || c.destroyed_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  if (!c.started_) queueStart(c);
}

void Engine::callDisable(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  c.OnDisable();
}

void Engine::queueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  // Held as a Ref, so a component freed before the next frame reads as null in runStarts.
  pendingStarts_.push_back(Ref<Component>(&c));
}

void Engine::activateTree(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // A child that is switched off itself stays inactive under an active parent, so its whole
    // branch is left out.
    if (!t->gameObject().activeInHierarchy()) continue;
    order.push_back(&t->gameObject());
    auto& ch = t->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
    }
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) callEnable(*g->components_[i]);
}

// Expects the object's active state to be updated already, with `wasActive` holding the old one.
// Switching a child under an inactive parent changes neither value and ends here.
void Engine::onActiveChanged(GameObject& object, bool wasActive) {
  bool now = object.activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    activateTree(object);
    return;
  }
  // Deactivated: OnDisable, and the routines of the whole subtree stop.
  std::vector<Transform*> stack{&object.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& g = t->gameObject();
    for (size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      // Does nothing for components whose OnEnable never ran, so branches that were already
      // inactive get no stray OnDisable.
      callDisable(c);
      routines_.stopAll(c);
    }
    for (Transform* ch : t->children()) stack.push_back(ch);
  }
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  ObjectCloner cloner(*this);
  std::vector<std::unique_ptr<GameObject>> staged;
  GameObject* root = cloner.cloneTree(original, staged);
  if (!root) return nullptr;
  // Linked before adopt, so the clone takes on the parent's active state and its Awake already
  // sees the final hierarchy.
  if (parent) root->transform().setParent(&parent->transform(), false);
  adopt(std::move(staged), {root});
  return root;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
  GameObject* g = instantiate(original);
  if (g) {
    // Awake and OnEnable of an active clone have run by now with the original's placement; Start,
    // which waits for runStarts, sees this one.
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
  }
  return g;
}

GameObject* Engine::instantiateTemplate(std::string_view name, GameObject* parent) {
  std::string err;
  const GameObject* t = templateObject(name, &err);
  if (!t) {
    log_.write(err);
    return nullptr;
  }
  return instantiate(*t, parent);
}

// Returns the kept template or builds it from its file on first use. The objects stay owned by
// templateObjects_ and never become live, so searches and updates do not see them. A failure is
// not remembered; the next request reads the file again.
const GameObject* Engine::templateObject(std::string_view name, std::string* error) {
  std::string key(name);
  if (auto it = templateRoots_.find(key); it != templateRoots_.end()) return it->second;
  // Holds the names now being built. If building "a" asks for "b" and that asks for "a" again, the
  // third request fails here instead of recursing without end.
  if (std::find(templatesLoading_.begin(), templatesLoading_.end(), key) != templatesLoading_.end()) {
    if (error) *error = "template \"" + key + "\" refers to itself";
    return nullptr;
  }
  if (!validAssetName(name)) {
    if (error) *error = "template \"" + key + "\": not a template name";
    return nullptr;
  }
  std::string path = templatePath(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "template \"" + key + "\": cannot read " + path;
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  templatesLoading_.push_back(key);
  SceneLoader loader(*this, path);
  std::vector<std::unique_ptr<GameObject>> staged;
  GameObject* root = loader.buildTemplate(ss.str(), staged, error);
  templatesLoading_.pop_back();
  if (!root) return nullptr;
  templateObjects_[key] = std::move(staged);
  templateRoots_[key] = root;
  return root;
}

// Marks the whole subtree at once. Marked objects drop out of searches and updates immediately but
// stay in memory until flushDestroys.
void Engine::markDestroy(GameObject& o) {
  o.destroyPending_ = true;
  noteSceneChange();
  for (Transform* c : o.transform().children()) markDestroy(c->gameObject());
}

void Engine::destroy(GameObject& object, float delay) {
  if (!object.live_) return;  // templates are never destroyed by game code
  if (delay > 0) {
    // Due on game time, so the wait stretches with a low time scale and stands still at zero.
    delayedDestroys_.push_back({Ref<GameObject>(&object), time_.time + delay});
    return;
  }
  markDestroy(object);
  destroysPending_ = true;
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  // Asking twice before the flush is harmless: the second entry finds the component gone. Until
  // then the component stays attached and keeps its updates.
  pendingComponentDestroys_.push_back(Ref<Component>(&c));
  destroysPending_ = true;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // A scene change looks at survives_ on root objects only, so a child has to become a root,
  // keeping its place in the world.
  if (object.parent()) object.transform().setParent(nullptr, true);
  object.survives_ = true;
}

// A plain name matches at any depth, and the first in list order wins. With a slash, the first
// part must name a root: "Hud/Panel/Title" takes a root called "Hud" and looks up "Panel/Title"
// below it.
static GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view q,
                          bool includeInactive) {
  size_t slash = q.find('/');
  for (auto& o : objects) {
    if (!o->live() || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (slash == std::string_view::npos) {
      if (o->name == q) return o.get();
    } else if (!o->parent() && o->name == q.substr(0, slash)) {
      if (Transform* t = o->transform().find(q.substr(slash + 1))) {
        GameObject& g = t->gameObject();
        if (includeInactive || g.activeInHierarchy()) return &g;
      }
    }
  }
  return nullptr;
}

GameObject* Engine::find(std::string_view q) const { return findIn(objects_, q, false); }
GameObject* Engine::findIncludingInactive(std::string_view q) const { return findIn(objects_, q, true); }

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->live() && !o->destroyPending() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- scenes

std::string Engine::scenePath(std::string_view name) const {
  return assetsDir_ + "/scenes/" + std::string(name) + ".json";
}

std::string Engine::templatePath(std::string_view name) const {
  return assetsDir_ + "/templates/" + std::string(name) + ".json";
}

// Only notes the name for endOfFrame; a later request in the same frame replaces an earlier one.
void Engine::loadScene(std::string_view name) { pendingScene_ = std::string(name); }

bool Engine::loadSceneNow(std::string_view name, std::string* error) {
  std::string err;
  if (!validAssetName(name)) {
    err = "scene \"" + std::string(name) + "\": not a scene name";
  } else {
    std::string path = scenePath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      err = "scene \"" + std::string(name) + "\": cannot read " + path;
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      if (replaceScene(name, ss.str(), path, &err)) return true;
    }
  }
  log_.write(err);
  if (error) *error = err;
  return false;
}

bool Engine::loadSceneFromText(std::string_view name, std::string_view json, std::string* error) {
  std::string err;
  if (replaceScene(name, json, std::string(name), &err)) return true;
  log_.write(err);
  if (error) *error = err;
  return false;
}

bool Engine::replaceScene(std::string_view name, std::string_view json, const std::string& label,
                          std::string* error) {
  // Build the whole new scene first: a bad file leaves the current scene as it was.
  SceneLoader loader(*this, label);
  std::vector<std::unique_ptr<GameObject>> staged;
  std::vector<GameObject*> roots;
  if (!loader.buildScene(json, staged, roots, error)) return false;

  for (auto& h : unloadHooks_) h();
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->parent() && !o->survives_) doomed.push_back(o.get());
  destroyNow(doomed);
  // Drops the entries whose components were just freed; those of surviving objects still get their
  // Start.
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](const Ref<Component>& r) { return !r; }),
                       pendingStarts_.end());
  // The name and level clock are set before adopt, so Awake in the new scene sees its own values.
  sceneName_ = std::string(name);
  time_.timeSinceLevelLoad = 0;
  adopt(std::move(staged), roots);
  prefs_->commit();
  return true;
}

// ---------------------------------------------------------------- frames

void Engine::setTimeScale(float s) { time_.timeScale = std::max(0.0f, s); }

// Input hooks come before the game code that reads them, and starts before updates so a
// component's first Update follows its Start. Draw hooks run last, after destroyed objects are
// gone and any new scene is in place.
void Engine::step() {
  const float dt = time_.fixedDeltaTime;
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.timeSinceLevelLoad += time_.deltaTime;
  // A running average that starts from the first frame's value: after 0.02, a frame of 0.01 gives
  // 0.016 + 0.002 = 0.018.
  time_.smoothDeltaTime =
      time_.frameCount == 1 ? time_.deltaTime : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;

  mainThread_.drain();
  for (auto& h : inputHooks_) h();
  runStarts();
  runUpdates(false);
  timedCalls_.runDue();
  routines_.resumeDue();
  runUpdates(true);
  endOfFrame();
  for (auto& h : drawHooks_) h();
}

void Engine::stepFrames(int n) {
  for (int i = 0; i < n && !app_.quitRequested(); ++i) step();
}

// Counts game time, so at a time scale of 0.5 one second takes twice the frames. At least one step
// runs, and a scale of zero stops after it. The 1e-9 slack keeps a sum that lands just short of
// the end from costing an extra frame.
void Engine::stepSeconds(double s) {
  double end = time_.time + s - 1e-9;
  int guard = 0;
  do {
    step();
  } while (time_.time < end && time_.timeScale > 0 && ++guard < 10000000 && !app_.quitRequested());
}

void Engine::runStarts() {
  std::vector<Ref<Component>> batch;
  // Swapped out first, so a component queued by a Start in this batch waits for the next frame.
  batch.swap(pendingStarts_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c) continue;
    // Cleared before the checks below, or a component skipped while inactive could not be queued
    // again.
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled() || !c->owner_->live() || c->owner_->destroyPending())
      continue;  // queued again on enable
    c->started_ = true;
    c->Start();
  }
}

void Engine::runUpdates(bool late) {
  // Objects created during this pass act from the next frame.
  const size_t n = objects_.size();
  // Indexed because a component may create objects and so move the list's storage.
  for (size_t i = 0; i < n; ++i) {
    GameObject* g = objects_[i].get();
    if (!g->activeInHierarchy_ || g->destroyPending_) continue;
    const size_t m = g->components_.size();
    for (size_t k = 0; k < m; ++k) {
      Component* c = g->components_[k].get();
      if (!(late ? c->lateUpdates_ : c->updates_)) continue;
      if (!c->enabled_ || !c->started_ || c->destroyed_) continue;
      if (late) {
        c->LateUpdate();
      } else {
        c->Update();
      }
      // A component may have switched off its own object; the rest of its components then sit this
      // pass out.
      if (!g->activeInHierarchy_) break;
    }
  }
}

void Engine::endOfFrame() {
  // Delayed destroys that have come due join this frame's requests, so the flush below handles
  // both together.
  for (auto& d : delayedDestroys_)
    if (d.object && time_.time + 1e-9 >= d.due) destroy(*d.object);
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [this](const DelayedDestroy& d) {
                                          return !d.object || d.object->destroyPending() ||
                                                 time_.time + 1e-9 >= d.due;
                                        }),
                         delayedDestroys_.end());
  flushDestroys();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    // Emptied before loading, so a loadScene made by the new scene's Awake is kept for the end of
    // the next frame. The clear is needed because a moved-from string may hold anything.
    pendingScene_.clear();
    loadSceneNow(name);
  }
  if (prefs_->dirty()) prefs_->commit();
}

void Engine::flushDestroys() {
  // OnDestroy may destroy more; repeat until quiet (bounded against a handler that never stops).
  for (int round = 0; round < 64 && destroysPending_; ++round) {
    // Reset before any handler runs, so a destroy made inside OnDestroy sets it again and earns
    // another round.
    destroysPending_ = false;
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponentDestroys_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      GameObject* g = c->owner_;
      if (g->destroyPending_) continue;  // goes with its object
      callDisable(*c);
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
      timedCalls_.cancelAll(*c);
      routines_.stopAll(*c);
      auto& v = g->components_;
      v.erase(std::remove_if(v.begin(), v.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              v.end());
      noteSceneChange();
    }
    std::vector<GameObject*> doomed;
    // Takes only the topmost marked objects. destroyNow walks down from each, and listing a child
    // as well would visit it twice.
    for (auto& o : objects_)
      if (o->destroyPending_ && (!o->parent() || !o->parent()->destroyPending_)) doomed.push_back(o.get());
    if (!doomed.empty()) destroyNow(doomed);
  }
}

// Ends whole trees in stages: collect, call the handlers, unlink, free. No object's memory goes
// until every handler has run, so an OnDestroy can still reach the others in the group. No root
// may lie beneath another.
void Engine::destroyNow(std::vector<GameObject*> roots) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots) {
    std::vector<Transform*> stack{&r->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      all.push_back(&t->gameObject());
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  for (GameObject* g : all) g->destroyPending_ = true;
  noteSceneChange();
  for (GameObject* g : all)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (c.destroyed_) continue;
      callDisable(c);
      // Only components that were awoken get OnDestroy; one on an object that was never active
      // goes silently.
      if (c.awoken_) c.OnDestroy();
      c.destroyed_ = true;
      // Cancelled after OnDestroy, so timers or routines it began are removed as well.
      timedCalls_.cancelAll(c);
      routines_.stopAll(c);
    }
  // Unlink the doomed objects from each other and from surviving parents, then free them in one pass.
  std::unordered_set<GameObject*> doomed(all.begin(), all.end());
  for (GameObject* g : all) {
    Transform& t = g->transform();
    // Only a surviving parent needs its child list edited; links within the doomed group are
    // simply cleared.
    if (Transform* p = t.parent_; p && !doomed.count(&p->gameObject())) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    }
    t.parent_ = nullptr;
    t.children_.clear();
  }
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(all.size());
  // Keeps the survivors in order, which decides update order and which object a search finds
  // first.
  auto keep =
      std::stable_partition(objects_.begin(), objects_.end(),
                            [&](const std::unique_ptr<GameObject>& p) { return !doomed.count(p.get()); });
  for (auto it = keep; it != objects_.end(); ++it) freed.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  // The destructors run only here, when the object list no longer contains these objects.
  freed.clear();
}

void Engine::commitPrefs() { prefs_->commit(); }

}  // namespace ql

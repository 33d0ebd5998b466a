#pragma once
// The engine: owns the scene's objects, the clock, timed calls, routines, the log, the preference
// store, the random source and the application services, and steps frames in a fixed order:
//   input -> pending Starts -> Update -> due timed calls -> routines -> LateUpdate
//   -> end of frame (destroys, scene load, store commit) -> draw
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/TimedCalls.h"
#include "platform/prefs/PrefsStore.h"

namespace ql {

class Component;

struct EngineConfig {
  std::string assetsDir = "assets";  // holds scenes/ and templates/
  uint64_t seed = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  std::unique_ptr<PrefsBackend> prefsBackend;  // memory store when empty
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- objects
  // A new empty object, live at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Deep copy of an object tree (a scene object or a template); references that point inside the
  // copied tree are remapped to the copy. Awake and OnEnable run before this returns; Start runs
  // in the next frame. nullptr (and one log line) when nothing could be copied.
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation);
  GameObject* instantiateTemplate(std::string_view templateName, GameObject* parent = nullptr);
  // The prepared object tree of assets/templates/<name>.json, loaded on first use (never live).
  const GameObject* templateObject(std::string_view name, std::string* error = nullptr);

  // Takes effect at the end of the frame (or `delay` seconds of game time later).
  void destroy(GameObject& object, float delay = 0.0f);
  void destroy(Component& component);
  void dontDestroyOnLoad(GameObject& object);

  // Active live object by name, or by path "Canvas/Panel" from a scene root.
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findIncludingInactive(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Counts changes to which objects and components take part in the scene: made, destroyed,
  // switched on or off. The answer of a search holds while this stays the same (tags and names
  // are set when an object is made, so they do not count).
  std::uint64_t sceneVersion() const { return sceneVersion_; }
  // Camera::main's answer and the scene version it was found at.
  struct MainCameraSearch {
    std::uint64_t version = ~std::uint64_t{0};
    Ref<Component> camera;
  };
  MainCameraSearch& mainCameraSearch() const { return mainCamera_; }

  // ---- scenes
  // Loads assets/scenes/<name>.json at the end of this frame. A scene that fails to load is logged
  // and the current scene stays.
  void loadScene(std::string_view name);
  bool loadSceneNow(std::string_view name, std::string* error = nullptr);
  // The same from text (tests, fuzzing); `label` names it in messages.
  bool loadSceneFromText(std::string_view sceneName, std::string_view json, std::string* error = nullptr);
  const std::string& activeSceneName() const { return sceneName_; }
  std::string scenePath(std::string_view name) const;
  std::string templatePath(std::string_view name) const;
  const std::string& assetsDir() const { return assetsDir_; }

  // ---- frames
  void step();
  void stepFrames(int n);
  void stepSeconds(double gameSeconds);  // at the current time scale; at least one frame

  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  void setTimeScale(float s);

  Log& log() { return log_; }
  PrefsStore& prefs() { return *prefs_; }
  Random& random() { return random_; }
  Application& app() { return app_; }
  TimedCalls& timedCalls() { return timedCalls_; }
  RoutineScheduler& routines() { return routines_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  // Frame-loop hooks of the app and platform layers.
  void addInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }
  void addDrawHook(std::function<void()> hook) { drawHooks_.push_back(std::move(hook)); }
  // Runs just before a scene's objects are destroyed for a scene load (and at shutdown).
  void addSceneUnloadHook(std::function<void()> hook) { unloadHooks_.push_back(std::move(hook)); }

  // Platform services (physics world, audio device, ads SDK, input...), one per type.
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& setService(std::shared_ptr<T> s) {
    T& ref = *s;
    services_[typeid(T)] = std::move(s);
    return ref;
  }

  // Writes pending store changes now (pause, quit, fatal signals).
  void commitPrefs();
  // Destroys every object now, surviving ones included (end of the run).
  void shutdown();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneLoader;
  friend class ObjectCloner;

  void adopt(std::vector<std::unique_ptr<GameObject>> staged, const std::vector<GameObject*>& roots);
  void activateTree(GameObject& root);
  void onActiveChanged(GameObject& object, bool wasActive);
  void callEnable(Component& c);
  void callDisable(Component& c);
  void queueStart(Component& c);
  void runStarts();
  void runUpdates(bool late);
  void endOfFrame();
  void flushDestroys();
  void destroyNow(std::vector<GameObject*> objects);
  bool replaceScene(std::string_view name, std::string_view json, const std::string& label,
                    std::string* error);
  void markDestroy(GameObject& o);
  void noteSceneChange() { ++sceneVersion_; }

  std::string assetsDir_;
  GameTime time_;
  Log log_;
  std::unique_ptr<PrefsStore> prefs_;
  Random random_;
  Application app_;
  TimedCalls timedCalls_;
  RoutineScheduler routines_;
  MainThreadQueue mainThread_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t sceneVersion_ = 0;
  mutable MainCameraSearch mainCamera_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  bool destroysPending_ = false;
  std::string pendingScene_;
  std::string sceneName_;

  std::unordered_map<std::string, std::vector<std::unique_ptr<GameObject>>> templateObjects_;
  std::unordered_map<std::string, GameObject*> templateRoots_;
  std::vector<std::string> templatesLoading_;

  std::vector<std::function<void()>> inputHooks_, drawHooks_, unloadHooks_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o->live() || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!o->live() || o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* t : o->getComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace ql

#pragma once
// World: the scenes, the component lifecycle and the frame loop.
//
// Lifecycle rules:
// - Awake runs once, when the component's object is first active in the hierarchy: at creation,
//   or at the end of the enclosing BuildScope (so builders wire fields first), or at the first
//   activation. OnEnable follows it when the component is enabled, and runs at every later
//   activation of the object or an ancestor, and when a Behaviour is re-enabled.
// - OnDisable runs at every deactivation and before destruction; deactivating an object also
//   stops the routines of its components.
// - Start runs once, in the start step of the frame after the component became active and
//   enabled (the same frame when that happened before the step); Update, FixedUpdate and
//   LateUpdate come only after Start, only for enabled components active in the hierarchy.
// - Destroy is carried out at the end of the frame: for each object of the subtree, children
//   first, each component gets OnDisable (if enabled) and OnDestroy (if it had awoken), then dies
//   (its Refs test empty); then the memory is freed. OnDestroy never runs without Awake.
// - Per-frame passes iterate the lists as they were when the pass began; components added during
//   a pass are first called in the next one, removed ones are skipped at once.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class GameObject;
class Component;

// The frame-loop steps that other engine services plug into.
enum class Stage { Input, Async, Physics, Tweens, Render };

// A per-world service created on first use by World::Service<T>(); T takes a World& argument.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code runs in (the last one created and still alive).
  static World* Current();

  // One frame: realDelta is the real time since the previous frame (headless runs pass a fixed
  // step). The frame order lives in Tick and nowhere else.
  void Tick(double realDelta);

  FrameClock& clock() { return _clock; }
  const FrameClock& clock() const { return _clock; }
  RoutineScheduler& routines() { return _routines; }

  // Scenes. The persistent scene is always loaded; objects are created in the scene being built,
  // otherwise in the active scene.
  Scene* CreateScene(const std::string& name);
  Scene* persistentScene() const { return _persistent; }
  Scene* activeScene() const { return _active; }
  void SetActiveScene(Scene* scene) { _active = scene; }
  Scene* FindScene(const std::string& name) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
  // Destroys every object of the scene now and removes it.
  void UnloadScene(Scene* scene);
  void DontDestroyOnLoad(GameObject* obj);

  // The first live component of type T in any loaded scene (active objects only unless asked).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& scene : _scenes)
      for (const auto& root : scene->roots())
        if (T* found = root->template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& scene : _scenes)
      for (const auto& root : scene->roots()) {
        auto found = root->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
      }
    return out;
  }

  // Runs fn on the main thread in the first frame whose real time reaches now + delay.
  void ScheduleRealtime(double delaySeconds, std::function<void()> fn);

  void AddStageHook(Stage stage, std::function<void()> hook);

  // Asked many times a frame (InputSystem::Current and the like): a slot per service type, not a
  // hash of its type's name.
  template <class T>
  T& Service() {
    static const size_t slot = NextServiceSlot();
    if (slot < _services.size() && _services[slot]) return static_cast<T&>(*_services[slot]);
    // Made before it is stored: its constructor may ask for other services.
    return static_cast<T&>(AddService(slot, std::make_unique<T>(*this)));
  }

  // Lifecycle entry points used by GameObject, Component and Destroy.
  GameObject* CreateGameObject(std::string name, GameObject* parent, bool ui);
  void OnComponentAttached(Component* component);
  void OnActiveChanged(GameObject* obj, bool wasActiveInHierarchy);
  void OnEnabledChanged(Component* component);
  void RequestDestroy(Object* obj);
  void DestroyNow(Object* obj);
  void BeginBuild(Scene* target);
  void EndBuild();
  bool building() const { return _buildDepth > 0; }

 private:
  struct PhaseList {
    std::vector<Component*> items;
    int iterating = 0;
    bool dirty = false;
    void Remove(Component* c);
    void Compact();
  };
  struct Timer {
    double due;
    std::function<void()> fn;
  };

  void Activate(Component* c);
  void Deactivate(Component* c, bool objectDeactivated);
  void WalkActivation(GameObject* obj, bool nowActive);
  void RunStarts();
  void RunPhase(PhaseList& list, unsigned phase);
  void RunStage(Stage stage);
  void RunTimers();
  void FlushDestroyed();
  void Teardown(GameObject* obj);
  // OnDisable (if enabled), routines stopped, OnDestroy (if awoken), unregistered, marked dead.
  void TeardownComponent(Component* c);
  void Unregister(Component* c);
  std::unique_ptr<GameObject> Detach(GameObject* obj);

  FrameClock _clock;
  RoutineScheduler _routines;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _persistent = nullptr;
  Scene* _active = nullptr;
  std::vector<Scene*> _buildTargets;
  int _buildDepth = 0;
  std::vector<Ref<Component>> _pendingAwake;
  std::vector<Ref<Component>> _pendingStart;
  PhaseList _update, _fixed, _late;
  std::vector<Ref<Object>> _destroyQueue;
  std::vector<Timer> _timers;
  // A deque: a hook may create a service that adds a hook while the stage runs (a scene built
  // in the async step creates the audio service), and the running hook must not move.
  std::deque<std::pair<Stage, std::function<void()>>> _stageHooks;
  static size_t NextServiceSlot();
  WorldService& AddService(size_t slot, std::unique_ptr<WorldService> service);
  std::vector<std::unique_ptr<WorldService>> _services;  // by slot
  std::vector<size_t> _serviceOrder;                     // slots in the order they were made
  World* _previous = nullptr;
  bool _tearingDown = false;
};

// While alive, new objects go to target (or the active scene) and their Awake waits until the
// outermost scope closes, as if the tree had been loaded from scene data.
class BuildScope {
 public:
  explicit BuildScope(Scene* target = nullptr);
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine

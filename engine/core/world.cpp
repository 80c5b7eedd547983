/*
 * Drives a frame through Tick and carries components from creation to destruction. Attaching
 * enters a component in the phase lists; Activate gives it Awake and OnEnable and queues its
 * Start, and RunPhase calls it only while it is started and enabled. Hooks may create, disable or
 * destroy objects while a pass runs, so queues are moved out before they are worked through and
 * lists are walked by index. _enabledState records an OnEnable that has had no matching OnDisable
 * yet.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
World* g_current = nullptr;
}

World* World::Current() { return g_current; }

// Slots are numbered per service type for the whole process, so a type has the same slot in every
// world.
size_t World::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// A service whose constructor asks for another is recorded after it: if slot 0 needs slot 1, the
// order is 1, 0, and the destructor frees 0 first.
WorldService& World::AddService(size_t slot, std::unique_ptr<WorldService> service) {
  if (slot >= _services.size()) _services.resize(slot + 1);
  _services[slot] = std::move(service);
  _serviceOrder.push_back(slot);
  return *_services[slot];
}

// The persistent scene must be created first: the destructor unloads from the back until one scene
// is left. Nested worlds must die in reverse order, since each restores the one it replaced.
World::World() : _previous(g_current) {
  g_current = this;
  _persistent = CreateScene("DontDestroyOnLoad");
  _active = CreateScene("Untitled");
}

// _tearingDown keeps UnloadScene from making a new active scene, without which the loop would
// never get down to one.
World::~World() {
  // Objects first (their hooks may still use services), then the services.
  _tearingDown = true;
  while (_scenes.size() > 1) UnloadScene(_scenes.back().get());
  UnloadScene(_persistent);
  // The last made first: a service may use those that existed when it was made.
  for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services[*it].reset();
  _services.clear();
  g_current = _previous;
}

void World::Tick(double realDelta) {
  _clock.BeginFrame(realDelta);
  RunStage(Stage::Input);  // 1. poll input
  RunStarts();             // 2. Start for components that became active since the last frame
  _clock.inFixedStep = true;  // 3. fixed steps of scaled time: FixedUpdate, then physics
  // Time left over is carried to the next frame: from an empty accumulator, a deltaTime of 0.05
  // gives two steps of 0.02 and leaves 0.01.
  _clock.fixedAccumulator += _clock.deltaTime;
  // The small tolerance lets a step run when rounding leaves the sum just short of 0.02.
  while (_clock.fixedAccumulator >= FrameClock::kFixedDeltaTime - 1e-7) {
    _clock.fixedAccumulator -= FrameClock::kFixedDeltaTime;
    _clock.fixedTime += FrameClock::kFixedDeltaTime;
    RunPhase(_fixed, kPhaseFixedUpdate);
    RunStage(Stage::Physics);
  }
  _clock.inFixedStep = false;
  RunPhase(_update, kPhaseUpdate);  // 4. Update
  RunStage(Stage::Async);           // 5. background operations, timers, routines waiting on frames or time
  RunTimers();
  _routines.ResumeWaiting(_clock, false);
  RunStage(Stage::Tweens);          // 6. tweens
  RunPhase(_late, kPhaseLateUpdate);  // 7. LateUpdate
  RunStage(Stage::Render);          // 8. render
  _routines.ResumeWaiting(_clock, true);  // 9. routines waiting for the end of the frame
  FlushDestroyed();                 // 10. deferred destruction
}

Scene* World::CreateScene(const std::string& name) {
  _scenes.push_back(std::make_unique<Scene>(name));
  return _scenes.back().get();
}

Scene* World::FindScene(const std::string& name) const {
  for (const auto& s : _scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}

void World::UnloadScene(Scene* scene) {
  if (!scene) return;
  std::vector<GameObject*> roots;
  // Copied first, because hooks run by Teardown may change _roots.
  for (const auto& r : scene->_roots) roots.push_back(r.get());
  for (GameObject* r : roots) Teardown(r);
  scene->_roots.clear();
  scene->_loaded = false;
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == scene; });
  // This frees the scene; from here on the pointer is only compared, never followed.
  if (it != _scenes.end()) _scenes.erase(it);
  if (scene == _persistent) _persistent = nullptr;
  // The newest remaining scene other than the persistent one takes over; if there is none, an
  // empty one is made, so objects still have somewhere to go.
  if (scene == _active) {
    _active = nullptr;
    for (auto rit = _scenes.rbegin(); rit != _scenes.rend(); ++rit)
      if (rit->get() != _persistent) {
        _active = rit->get();
        break;
      }
    if (!_active && _persistent && !_tearingDown) _active = CreateScene("Untitled");
  }
}

static void SetSceneRecursive(GameObject* obj, Scene* scene, void (*setter)(GameObject*, Scene*)) {
  setter(obj, scene);
  for (const auto& c : obj->children()) SetSceneRecursive(c.get(), scene, setter);
}

// Moves the whole tree that obj belongs to, since only roots are held by a scene.
void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->parent()) obj = obj->parent();
  if (obj->_scene == _persistent) return;
  // Must come before the scene is changed: Detach finds a root's owner through _scene.
  auto owned = Detach(obj);
  SetSceneRecursive(obj, _persistent, [](GameObject* o, Scene* s) { o->_scene = s; });
  _persistent->_roots.push_back(std::move(owned));
}

// With realtime at 10 and a delay of 2.5, fn runs in the first frame whose realtime is at least
// 12.5.
void World::ScheduleRealtime(double delaySeconds, std::function<void()> fn) {
  _timers.push_back({_clock.realtime + delaySeconds, std::move(fn)});
}

void World::AddStageHook(Stage stage, std::function<void()> hook) { _stageHooks.emplace_back(stage, std::move(hook)); }

GameObject* World::CreateGameObject(std::string name, GameObject* parent, bool ui) {
  // A parent's scene wins over the innermost build target, and that over the active scene. A null
  // target means the active scene, even inside a scope that names one.
  Scene* scene = parent ? parent->_scene
                        : (!_buildTargets.empty() && _buildTargets.back() ? _buildTargets.back() : _active);
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
  GameObject* raw = owned.get();
  raw->_parent = parent;
  if (parent)
    parent->_children.push_back(std::move(owned));
  else
    scene->_roots.push_back(std::move(owned));
  if (ui)
    raw->Attach(std::make_unique<RectTransform>());
  else
    raw->Attach(std::make_unique<Transform>());
  return raw;
}

void World::OnComponentAttached(Component* c) {
  unsigned phases = c->Phases();
  if (phases & kPhaseUpdate) _update.items.push_back(c);
  if (phases & kPhaseFixedUpdate) _fixed.items.push_back(c);
  if (phases & kPhaseLateUpdate) _late.items.push_back(c);
  if (c->gameObject()->activeInHierarchy()) Activate(c);
}

void World::Activate(Component* c) {
  // During a build Awake is only queued, and _awakePending keeps a component from being queued
  // twice.
  if (!c->_awoken && _buildDepth > 0) {
    if (!c->_awakePending) {
      c->_awakePending = true;
      _pendingAwake.emplace_back(c);
    }
    return;
  }
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
    // Awake may have destroyed the component; it may also have disabled it, which is why the state
    // is read afresh below.
    if (!c->IsAlive()) return;
  }
  if (!c->_enabledState && c->enabled() && c->gameObject()->activeInHierarchy()) {
    c->_enabledState = true;
    c->OnEnable();
    if (!c->_started) _pendingStart.emplace_back(c);
  }
}

void World::Deactivate(Component* c, bool objectDeactivated) {
  if (c->_enabledState) {
    c->_enabledState = false;
    c->OnDisable();
  }
  // Only deactivating the object stops routines; OnEnabledChanged leaves them running when just
  // the component is disabled.
  if (objectDeactivated) _routines.StopAll(c);
}

void World::OnActiveChanged(GameObject* obj, bool wasActiveInHierarchy) {
  bool now = obj->activeInHierarchy();
  // Switching an object under an inactive ancestor changes nothing in the hierarchy, so no hooks
  // run.
  if (now != wasActiveInHierarchy) WalkActivation(obj, now);
}

void World::WalkActivation(GameObject* obj, bool nowActive) {
  for (size_t i = 0; i < obj->_components.size(); ++i) {
    Component* c = obj->_components[i].get();
    if (!c->IsAlive()) continue;
    if (nowActive)
      Activate(c);
    else
      Deactivate(c, true);
  }
  for (size_t i = 0; i < obj->_children.size(); ++i) {
    GameObject* child = obj->_children[i].get();
    // A child switched off itself was inactive before and stays so, and its subtree is skipped.
    if (child->activeSelf() && child->IsAlive()) WalkActivation(child, nowActive);
  }
}

void World::OnEnabledChanged(Component* c) {
  // Before Awake there is nothing to do: Activate reads enabled() when the time comes.
  if (!c->_awoken || !c->IsAlive()) return;
  if (c->enabled() && c->gameObject()->activeInHierarchy() && !c->_enabledState) {
    c->_enabledState = true;
    c->OnEnable();
    if (!c->_started) _pendingStart.emplace_back(c);
  } else if (!c->enabled() && c->_enabledState) {
    c->_enabledState = false;
    c->OnDisable();
  }
}

void World::BeginBuild(Scene* target) {
  ++_buildDepth;
  _buildTargets.push_back(target);
}

void World::EndBuild() {
  _buildTargets.pop_back();
  if (--_buildDepth > 0) return;
  // Moved out because an Awake may open a BuildScope of its own, which fills and empties
  // _pendingAwake again.
  auto pending = std::move(_pendingAwake);
  _pendingAwake.clear();
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared even if the object is inactive, so that a later activation can queue it again.
    c->_awakePending = false;
    if (c->gameObject()->activeInHierarchy()) Activate(c);
  }
}

void World::RunStarts() {
  // Repeats until empty, so components enabled by a Start get theirs in the same step.
  while (!_pendingStart.empty()) {
    auto batch = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // Drops duplicates left by toggling, and components disabled meanwhile; enabling those again
      // queues them anew.
      if (!c || c->_started || !c->_enabledState) continue;
      c->_started = true;
      c->Start();
    }
  }
}

void World::RunPhase(PhaseList& list, unsigned phase) {
  ++list.iterating;
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->_started || !c->_enabledState) continue;
    switch (phase) {
      case kPhaseUpdate: c->Update(); break;
      case kPhaseFixedUpdate: c->FixedUpdate(); break;
      case kPhaseLateUpdate: c->LateUpdate(); break;
    }
  }
  if (--list.iterating == 0 && list.dirty) list.Compact();
}

void World::PhaseList::Remove(Component* c) {
  auto it = std::find(items.begin(), items.end(), c);
  if (it == items.end()) return;
  // Erasing during a pass would shift the rest: with A, B, C and B running, removing A would move
  // C into B's place and skip it. The entry is nulled instead, and Compact runs when the outermost
  // pass ends.
  if (iterating > 0) {
    *it = nullptr;
    dirty = true;
  } else {
    items.erase(it);
  }
}

void World::PhaseList::Compact() {
  items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
  dirty = false;
}

void World::RunStage(Stage stage) {
  const size_t n = _stageHooks.size();
  for (size_t i = 0; i < n; ++i)
    if (_stageHooks[i].first == stage) _stageHooks[i].second();
}

void World::RunTimers() {
  if (_timers.empty()) return;
  std::vector<Timer> due;
  // Due timers leave the list before any is called, as a callback may schedule more; those wait
  // for a later frame. They run in the order scheduled, not by due time.
  auto it = std::stable_partition(_timers.begin(), _timers.end(),
                                  [&](const Timer& t) { return t.due > _clock.realtime; });
  std::move(it, _timers.end(), std::back_inserter(due));
  _timers.erase(it, _timers.end());
  for (auto& t : due) t.fn();
}

void World::RequestDestroy(Object* obj) {
  if (!obj || !obj->IsAlive() || obj->_destroyRequested) return;
  obj->_destroyRequested = true;
  _destroyQueue.emplace_back(obj);
}

void World::FlushDestroyed() {
  // OnDestroy may request further destruction, which is handled in the same flush. A Ref is empty
  // when an ancestor's teardown already took the object.
  while (!_destroyQueue.empty()) {
    auto batch = std::move(_destroyQueue);
    _destroyQueue.clear();
    for (auto& ref : batch)
      if (Object* obj = ref.Get()) DestroyNow(obj);
  }
}

void World::Unregister(Component* c) {
  unsigned phases = c->Phases();
  if (phases & kPhaseUpdate) _update.Remove(c);
  if (phases & kPhaseFixedUpdate) _fixed.Remove(c);
  if (phases & kPhaseLateUpdate) _late.Remove(c);
}

// Runs the hooks and marks the subtree dead but frees nothing; the caller does that by dropping
// the owning pointer.
void World::Teardown(GameObject* obj) {
  for (size_t i = 0; i < obj->_children.size(); ++i) {
    GameObject* child = obj->_children[i].get();
    if (child->IsAlive()) Teardown(child);
  }
  for (size_t i = 0; i < obj->_components.size(); ++i) {
    Component* c = obj->_components[i].get();
    if (c->IsAlive()) TeardownComponent(c);
  }
  obj->MarkDead();
}

void World::TeardownComponent(Component* c) {
  if (c->_enabledState) {
    c->_enabledState = false;
    c->OnDisable();
  }
  _routines.StopAll(c);
  if (c->_awoken) c->OnDestroy();
  Unregister(c);
  c->MarkDead();
}

// Hands ownership to the caller, or null if obj is not in its owner's list.
std::unique_ptr<GameObject> World::Detach(GameObject* obj) {
  auto& siblings = obj->_parent ? obj->_parent->_children : obj->_scene->_roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == obj; });
  if (it == siblings.end()) return nullptr;
  auto owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void World::DestroyNow(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    Teardown(go);
    auto owned = Detach(go);  // freed here, children first by unique_ptr order
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (dynamic_cast<Transform*>(c) && c->gameObject()->transform() == c) {
    Log::Error("Destroying the Transform of a GameObject is not allowed; destroy the GameObject instead.");
    return;
  }
  // Hooks must run before the erase below, which frees the component.
  TeardownComponent(c);
  auto& list = c->gameObject()->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Needs a current world, and the same one when the scope closes, because both ends look it up.
BuildScope::BuildScope(Scene* target) { World::Current()->BeginBuild(target); }
BuildScope::~BuildScope() { World::Current()->EndBuild(); }

void DontDestroyOnLoad(GameObject* obj) { World::Current()->DontDestroyOnLoad(obj); }

void Destroy(Object* obj) {
  if (World* w = World::Current()) w->RequestDestroy(obj);
}

void DestroyImmediate(Object* obj) {
  if (World* w = World::Current()) w->DestroyNow(obj);
}

}  // namespace engine

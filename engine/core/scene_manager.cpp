/*
 * Loads and unloads scenes through builder functions registered by name. The async calls queue a
 * SceneOperation in the current world's SceneOperations service, whose async-stage hook steps the
 * front operation until it finishes. LoadScene skips the queue and calls SceneOperation::Build
 * directly, so both ways of loading share the same construction and the same replacement of other
 * scenes.
 */
#include "engine/core/scene_manager.h"

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A function-local static exists from its first use, so builders can be registered even during
// static initialisation.
std::map<std::string, SceneManager::Builder>& Builders() {
  static std::map<std::string, SceneManager::Builder> builders;
  return builders;
}

class SceneOperation : public AsyncOperation {
 public:
  SceneOperation(std::string name, bool unload, LoadSceneMode mode)
      : sceneName(std::move(name)), isUnload(unload), loadMode(mode) {}

  // Advances one frame; true once finished.
  bool Step() {
    // An unload takes a single step and looks the scene up by name at that moment, not when it was
    // queued.
    if (isUnload) {
      World::Current()->UnloadScene(World::Current()->FindScene(sceneName));
      Complete();
      return true;
    }
    if (_frames < SceneManager::kLoadFrames) {
      ++_frames;
      // With kLoadFrames at 3, the first three steps report 0.3, 0.6 and 0.9; the fourth is the
      // earliest that can build.
      SetProgress(0.9f * _frames / SceneManager::kLoadFrames);
      return false;
    }
    // An operation held here also holds up those queued behind it, since only the front one is
    // stepped.
    if (!allowSceneActivation) return false;
    Build(sceneName, loadMode);
    Complete();
    return true;
  }

  // The name must have a registered builder: the lookup below would insert an empty function for
  // an unknown one, and calling that throws. LoadScene and LoadSceneAsync check this first.
  static Scene* Build(const std::string& name, LoadSceneMode mode) {
    World* world = World::Current();
    Scene* scene = world->CreateScene(name);
    if (mode == LoadSceneMode::Single) {
      world->SetActiveScene(scene);
      // Single mode makes the new scene active before the old ones go. They are collected first,
      // so unloading cannot disturb the list being walked.
      std::vector<Scene*> others;
      for (const auto& s : world->scenes())
        if (s.get() != world->persistentScene() && s.get() != scene) others.push_back(s.get());
      for (Scene* s : others) world->UnloadScene(s);
    }
    {
      // The inner block closes the scope as soon as the builder is done, before the caller
      // receives the scene.
      BuildScope scope(scene);
      Builders()[name](*scene);
    }
    return scene;
  }

  std::string sceneName;
  bool isUnload;
  LoadSceneMode loadMode;

 private:
  int _frames = 0;
};

// Runs the pending operations of one world, in order, from the frame loop's async step.
class SceneOperations : public WorldService {
 public:
  explicit SceneOperations(World& world) {
    world.AddStageHook(Stage::Async, [this] { Step(); });
  }
  void Add(std::shared_ptr<SceneOperation> op) { _ops.push_back(std::move(op)); }

 private:
  void Step() {
    // Operations run one after another, like the platform's loading queue.
    while (!_ops.empty()) {
      // The copied pointer keeps the operation alive while it runs, even if its builder queues
      // more and the vector reallocates. After one finishes, the next gets its first step in the
      // same frame.
      auto op = _ops.front();
      if (!op->Step()) return;
      _ops.erase(_ops.begin());
    }
  }
  std::vector<std::shared_ptr<SceneOperation>> _ops;
};

}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

bool SceneManager::HasBuilder(const std::string& name) { return Builders().count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!HasBuilder(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>(name, false, mode);
  World::Current()->Service<SceneOperations>().Add(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  // A scene whose load is still queued does not exist yet, so asking to unload it fails here.
  if (!World::Current()->FindScene(name)) {
    Log::Error("Scene '" + name + "' is not loaded and cannot be unloaded.");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>(name, true, LoadSceneMode::Additive);
  World::Current()->Service<SceneOperations>().Add(op);
  return op;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!HasBuilder(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
    return nullptr;
  }
  return SceneOperation::Build(name, mode);
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return World::Current()->FindScene(name); }
Scene* SceneManager::GetActiveScene() { return World::Current()->activeScene(); }
void SceneManager::SetActiveScene(Scene* scene) { World::Current()->SetActiveScene(scene); }

int SceneManager::sceneCount() {
  World* w = World::Current();
  int n = 0;
  for (const auto& s : w->scenes()) n += s.get() != w->persistentScene();
  return n;
}

}  // namespace engine

#pragma once
// SceneManager: scenes built by registered builder functions, loaded and unloaded asynchronously.
// A load reports progress over a few frames up to 0.9, then (when activation is allowed) runs the
// builder inside a BuildScope, so Awake sees a fully wired tree, and completes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Builders are process-wide: content registers them once at start-up.
  static void RegisterBuilder(const std::string& name, Builder builder);
  static bool HasBuilder(const std::string& name);

  // Null (with an error logged) for an unknown scene name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Builds the scene at once (tests and tools).
  static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  // Loaded scenes, the persistent one excluded.
  static int sceneCount();

  // Frames a load spends before it reaches 0.9.
  static constexpr int kLoadFrames = 3;
};

}  // namespace engine

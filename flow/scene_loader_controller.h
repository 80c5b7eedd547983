#pragma once
// SceneLoaderController: adds and removes the game's scenes on top of what is loaded, reporting
// progress and completion through callbacks (each may be empty). Its routines must outlive the
// scenes they unload, so it survives scene loads.
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "framework/core/singleton.h"

namespace game {

class SceneLoaderController : public KivMonoSingleton<SceneLoaderController> {
 public:
  using Action = std::function<void()>;
  using ProgressAction = std::function<void(float)>;

  static constexpr const char* LoadingScene = "Loading Scene";
  static constexpr const char* MainScene = "Main Scene";
  static constexpr const char* GameplayScene = "Gameplay Scene";
  // Seconds of real time between a scene being ready and the finish callback.
  static constexpr float kSettleSeconds = 0.5f;

  SceneLoaderController() { DontDestroy = true; }

  static void LoadMainScene(Action onFinishLoading);
  // onLoading receives the load's progress scaled to 0 .. 1.
  static void LoadGameplayScene(Action onStartLoading, ProgressAction onLoading, Action onFinishLoading);
  static void UnloadGameplayScene(Action onFinishUnloading);
  static void UnloadLoadingScene(Action onFinishUnloading);

 private:
  static engine::Routine LoadRoutine(std::string scene, Action onStartLoading, ProgressAction onLoading,
                                     Action onFinishLoading);
  static engine::Routine UnloadRoutine(std::string scene, Action onFinishUnloading);
};

}  // namespace game

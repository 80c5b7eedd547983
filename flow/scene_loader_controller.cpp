#include "flow/scene_loader_controller.h"

#include "engine/core/async_operation.h"
#include "engine/core/scene_manager.h"

namespace game {

void SceneLoaderController::LoadMainScene(Action onFinishLoading) {
  Instance()->StartRoutine(LoadRoutine(MainScene, nullptr, nullptr, std::move(onFinishLoading)));
}

void SceneLoaderController::LoadGameplayScene(Action onStartLoading, ProgressAction onLoading,
                                              Action onFinishLoading) {
  Instance()->StartRoutine(
      LoadRoutine(GameplayScene, std::move(onStartLoading), std::move(onLoading), std::move(onFinishLoading)));
}

void SceneLoaderController::UnloadGameplayScene(Action onFinishUnloading) {
  Instance()->StartRoutine(UnloadRoutine(GameplayScene, std::move(onFinishUnloading)));
}

void SceneLoaderController::UnloadLoadingScene(Action onFinishUnloading) {
  Instance()->StartRoutine(UnloadRoutine(LoadingScene, std::move(onFinishUnloading)));
}

engine::Routine SceneLoaderController::LoadRoutine(std::string scene, Action onStartLoading,
                                                   ProgressAction onLoading, Action onFinishLoading) {
  if (onStartLoading) onStartLoading();
  auto operation = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
  if (!operation) co_return;  // an unknown scene; the scene manager has said so
  // A load holds at 0.9 until the scene is built and active.
  while (operation->progress() <= 0.9f) {
    if (onLoading) onLoading(operation->progress() / 0.9f);
    co_await engine::NextFrame();
  }
  co_await engine::SecondsRealtime(kSettleSeconds);
  if (onFinishLoading) onFinishLoading();
}

engine::Routine SceneLoaderController::UnloadRoutine(std::string scene, Action onFinishUnloading) {
  // A scene that is not loaded is already where the caller wants it; the wait still ends.
  if (auto operation = engine::SceneManager::UnloadSceneAsync(scene)) {
    auto unloaded = engine::WaitFor(operation);  // named first: see engine/core/routine.h
    co_await unloaded;
  }
  co_await engine::EndOfFrame();
  if (onFinishUnloading) onFinishUnloading();
}

}  // namespace game

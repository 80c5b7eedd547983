#pragma once
// GameplaySceneController: the gameplay scene's entry point. On its first frame it copies the
// gameplay template, seeds the copy's GameplayController from the run status and starts the run.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "framework/core/singleton.h"

namespace game {

class GameplayController;
class SongInfo;

class GameplaySceneController : public KivMonoSingleton<GameplaySceneController> {
 public:
  // Builds one copy of the gameplay template under parent and returns its controller.
  using GameplayPrefab = std::function<game::GameplayController*(engine::GameObject* parent)>;

  GameplayPrefab GameplayControllerTemplate;
  engine::Ref<game::GameplayController> GameplayController;
  std::shared_ptr<SongInfo> CurrentPlayingSong;

  void RegenerateArena();

 protected:
  void LoadInStart() override;
};

}  // namespace game

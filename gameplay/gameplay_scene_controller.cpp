#include "gameplay/gameplay_scene_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/present/world_renderer.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_status.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

void GameplaySceneController::LoadInStart() {
  CurrentPlayingSong = SongController::PlayingSong;
  RegenerateArena();
}

void GameplaySceneController::RegenerateArena() {
  if (!GameplayControllerTemplate) {
    engine::Log::Error("GameplaySceneController: no gameplay template");
    return;
  }
  if (!CurrentPlayingSong) {
    engine::Log::Error("GameplaySceneController: no song to play");
    return;
  }
  game::GameplayController* copy = nullptr;
  {
    // The copy is wired while inactive; its components wake when it is activated below.
    engine::BuildScope scope;
    copy = GameplayControllerTemplate(gameObject());
    if (copy) copy->gameObject()->SetActive(false);
  }
  if (!copy) return;
  GameplayController = copy;
  copy->gameObject()->SetActive(true);
  const int best = CurrentPlayingSong->BestScore ? CurrentPlayingSong->BestScore->GetValue() : 0;
  copy->InitializeBeforeLoad(GameplayStatus::CurrentPlayingTime, GameplayStatus::CurrentTileIndex,
                             GameplayStatus::CurrentScore, best);
  copy->InitializeAudio(*CurrentPlayingSong);
  copy->InitializeAfterAll();
  // Everything the run draws exists now: the renderer builds its shader variants before play.
  engine::World::Current()->Service<engine::WorldRenderer>().WarmUp();
}

}  // namespace game

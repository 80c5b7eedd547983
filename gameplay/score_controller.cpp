/*
 * Hides the judgement words, works out the star rank and stores the best score, skipping what has
 * no object or data behind it.
 */
#include "gameplay/score_controller.h"

#include <algorithm>

#include "gameplay/gameplay_controller.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

void ScoreController::DeactiveStatusText() {
  for (engine::GameObject* word : {PerfectObject, GreatObject, CoolObject})
    if (word) word->SetActive(false);
}

float ScoreController::GetCurrentRank() const {
  const GameplayController* c = Controller();
  if (!c || !c->MainData || !c->MainData->DataSongRange || c->MainData->DataSongRange->length <= 0) return 0;
  // A length of 60 with 40 played gives 2; the clamp holds times before the start or past the end.
  return std::clamp(3 * c->PlayingTime / c->MainData->DataSongRange->length, 0.0f, 3.0f);
}

void ScoreController::SaveBestScore() {
  const auto& song = SongController::PlayingSong;
  if (song && song->BestScore) song->BestScore->SetValue(std::max(OldScore, Score));
}

}  // namespace game

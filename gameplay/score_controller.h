#pragma once
// ScoreController: the run's score, the last tile landed on and the star rank, and the song's best
// score. This first form keeps the numbers; judging landings and showing the words come next.
#include "engine/core/game_object.h"
#include "gameplay/gameplay_child.h"

namespace game {

class ScoreController : public GameplayChild {
 public:
  engine::GameObject* GroupTextObject = nullptr;
  engine::GameObject* PerfectObject = nullptr;
  engine::GameObject* GreatObject = nullptr;
  engine::GameObject* CoolObject = nullptr;
  int TileIndex = 0;
  int Score = 0;
  int OldScore = 0;
  int PerfectCount = 0;
  bool IsPerfectConsecutive = false;

  void Initialize() { DeactiveStatusText(); }
  void DeactiveStatusText();
  // The share of the song range played, as 0 to 3 stars.
  float GetCurrentRank() const;
  // The playing song's best score becomes the larger of the stored one and this run's.
  void SaveBestScore();
};

}  // namespace game

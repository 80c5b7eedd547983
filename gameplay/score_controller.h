#pragma once
// ScoreController: turns each judged landing into points and a Perfect streak, pops the judgement
// word over the character, announces the score, and keeps the run's rank and the song's best score.
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/text_label.h"
#include "run/gameplay_child.h"

namespace game {

enum class ScoreStatus : int { Perfect = 0, Great = 1, Cool = 2 };

// How many landings of each judgement this run has had (for tools and statistics).
struct ScoreStatusCounts {
  int Perfect = 0;
  int Great = 0;
  int Cool = 0;
};

class ScoreController : public GameplayChild {
 public:
  static constexpr float kPopInDuration = 0.25f;
  static constexpr float kShowDuration = 1.0f;
  static constexpr float kShrinkDuration = 0.25f;

  engine::GameObject* GroupTextObject = nullptr;
  engine::GameObject* PerfectObject = nullptr;
  engine::GameObject* GreatObject = nullptr;
  engine::GameObject* CoolObject = nullptr;
  engine::TextLabel* PerfectText = nullptr;
  engine::ParticleSystem* PerfectParticle = nullptr;
  engine::ParticleSystem* GreatParticle = nullptr;
  int TileIndex = 0;
  int Score = 0;
  int OldScore = 0;
  int PerfectCount = 0;
  bool IsPerfectConsecutive = false;
  ScoreStatusCounts Counts;

  void SetStatus(ScoreStatus scoreStatus);
  void Initialize() { DeactiveStatusText(); }
  void DeactiveStatusText();
  // The share of the song range played, as 0 to 3 stars.
  float GetCurrentRank() const;
  // The playing song's best score becomes the larger of the stored one and this run's.
  void SaveBestScore();

 private:
  void ApplyStatus(ScoreStatus status);
  void ShowHideStatus();

  bool _isEndScale = false;
  engine::Tween _tweenShowStatus;
  engine::Tween _tweenHideStatus;
};

}  // namespace game

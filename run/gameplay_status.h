#pragma once
// GameplayState, and GameplayStatus: the run record that survives scene loads, from which a
// revived run resumes and which the end-game screen reads.
namespace game {

enum class GameplayState : int { None = 0, Initialize = 1, Ready = 2, Playing = 3, End = 4 };

struct GameplayStatus {
  static inline int CurrentTileIndex = 0;
  static inline int CurrentScore = 0;
  static inline float CurrentPlayingTime = 0;
  static inline float CurrentRank = 0;
  static inline bool ResetColor = true;
  static inline int CurrentMapColorID = 1;

  static void Reset() {
    CurrentTileIndex = 0;
    CurrentScore = 0;
    CurrentPlayingTime = 0;
    CurrentRank = 0;
    ResetColor = true;
    CurrentMapColorID = 1;
  }
};

}  // namespace game

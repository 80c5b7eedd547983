#pragma once
// AchievementController: builds the achievements from their data and takes the progress reports of
// gameplay and the screens; every report is announced as "Achievement_Update" (suffixed with the
// goal's name for each goal touched, then once plain).
#include <memory>
#include <vector>

#include "framework/core/singleton.h"
#include "songs/achievement.h"

namespace game {

class AchievementController : public KivMonoSingleton<AchievementController> {
 public:
  // Scene data, in display order.
  std::vector<std::shared_ptr<AchievementData>> AchievementDatas;
  static inline std::vector<std::unique_ptr<Achievement>> Achievements;

  static void UpdateAchievement(Achieves achieve, int updateValue);
  static void UpdateAchievementUnlockSong(int value);
  static void UpdateAchievementUnlockCharacter(int value);
  static void UpdateAchievementCompletePlay(int value);
  static void UpdateAchievementPerfectTime(int value);
  static void UpdateAchievementGetPoint(int value);
  // Complete and not yet claimed.
  static int CountAchievementComplete();

  // Fills AchievementDatas from the built-in "Achievements/" assets (for the scene builders).
  void GetListAchievementData();

 protected:
  void LoadInAwake() override;
};

}  // namespace game

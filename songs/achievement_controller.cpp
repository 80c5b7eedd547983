/*
 * Routes progress reports to the achievements they concern and announces them as events.
 * LoadInAwake builds the static Achievements list from AchievementDatas, so a report made before
 * that finds no goal to update. The themed methods each send one value to a group of goals through
 * UpdateGroup.
 */
#include "songs/achievement_controller.h"

#include <initializer_list>
#include <string>

#include "engine/core/resources.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"

namespace game {

namespace {
// Each goal keeps its own count, so the same value goes to all of them:
// UpdateAchievementCompletePlay(1) reports 1 to six goals. The plain event comes after the loop,
// when the whole group is up to date, and goes out even if no goal matched.
void UpdateGroup(std::initializer_list<Achieves> group, int value) {
  for (Achieves a : group) AchievementController::UpdateAchievement(a, value);
  KivEventManager::EmitEvent(KivEventID::Achievement_Update);
}
}  // namespace

void AchievementController::LoadInAwake() {
  // The list is static and can outlast a controller; without clearing, a second load would add
  // every goal again.
  Achievements.clear();
  for (const auto& data : AchievementDatas)
    if (data) Achievements.push_back(std::make_unique<Achievement>(*data));
}

void AchievementController::GetListAchievementData() {
  // Replaces the data only; Achievements keeps its old goals until LoadInAwake runs.
  AchievementDatas = engine::Resources::LoadAll<AchievementData>("Achievements");
}

void AchievementController::UpdateAchievement(Achieves achieve, int updateValue) {
  for (const auto& a : Achievements) {
    if (a->ID != static_cast<int>(achieve)) continue;
    a->Update(updateValue);
    // Sent after Update so listeners read the new progress, and sent even when the goal was
    // already complete and nothing changed.
    KivEventManager::EmitEvent(std::string(KivEventID::Achievement_Update) + std::string(AchievesName(achieve)));
    // Stops at the first match, so a second entry with the same ID would get no progress.
    return;
  }
}

void AchievementController::UpdateAchievementUnlockSong(int value) {
  UpdateGroup({Achieves::UnlockASong, Achieves::UnlockThreeSong, Achieves::UnlockTenSong, Achieves::UnlockTwentySong},
              value);
}

void AchievementController::UpdateAchievementUnlockCharacter(int value) {
  UpdateGroup({Achieves::UnlockOneCharacter, Achieves::UnlockTwoCharacter, Achieves::UnlockThreeCharacter,
               Achieves::UnlockAllCharacter},
              value);
}

void AchievementController::UpdateAchievementCompletePlay(int value) {
  UpdateGroup({Achieves::CompleteOnePlay, Achieves::CompleteThreePlays, Achieves::CompleteTenPlays,
               Achieves::CompleteTwentyPlays, Achieves::CompleteFiftyPlays, Achieves::CompleteHundredPlays},
              value);
}

void AchievementController::UpdateAchievementPerfectTime(int value) {
  UpdateGroup({Achieves::PerfectTenTimes, Achieves::PerfectTwentyTimes, Achieves::PerfectFiftyTimes,
               Achieves::PerfectHundredTimes, Achieves::PerfectFiveHundredTimes, Achieves::PerfectThousandTimes},
              value);
}

void AchievementController::UpdateAchievementGetPoint(int value) {
  UpdateGroup({Achieves::GetThousandPoints, Achieves::GetTwoThousandPoints, Achieves::GetFiveThousandPoints}, value);
}

int AchievementController::CountAchievementComplete() {
  int n = 0;
  // Each test adds 0 or 1: three complete goals, one of them claimed, give 2.
  for (const auto& a : Achievements) n += a->IsComplete.GetValue() && !a->IsGettedReward.GetValue();
  return n;
}

}  // namespace game

#pragma once
// What the game keeps for the whole process once it has run in a test: the preference objects
// the singletons create (bound to that test's store), the songs in play, queued actions, the run
// status and the vibration hook. Left behind, they steer later tests of the same process (a run
// reads the last launch's steering sensitivity, for one), so every harness that builds the
// game's singletons forgets them when it starts and when it ends.
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "flow/deferred_action_controller.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_status.h"
#include "songs/achievement_controller.h"
#include "songs/game_preferences.h"
#include "songs/reward_controller.h"
#include "songs/song_controller.h"

namespace tt::test {

inline void ForgetGameState() {
  using namespace game;
  GameplayStatus::Reset();
  for (auto* pref : {&GamePreferences::FirstPlay, &GamePreferences::RatedGame, &GamePreferences::ReducedMotion,
                     &AudioBGMController::BgSoundValue, &AudioUXController::UxSoundValue,
                     &AudioUXController::VibrationValue, &RewardController::GettedDailyReward})
    pref->reset();
  for (auto* pref : {&GamePreferences::PlayerRenderID, &GamePreferences::CoinPlayer,
                     &RewardController::LastDayDailyReward, &RewardController::LastMonthDailyReward,
                     &RewardController::LastYearDailyReward})
    pref->reset();
  GamePreferences::Sensitivity.reset();
  SongController::PlayingSongID.reset();
  SongController::PreviousSongID.reset();
  SongController::PlayingSong.reset();
  SongController::PreviousSong.reset();
  AudioBGMController::currentSongInfo.reset();
  RewardController::Rewards.clear();
  AchievementController::Achievements.clear();
  GameplayController::PlayVibration = nullptr;
  for (auto* list : {&DeferredActionController::Actions, &DeferredActionController::ActionsPerFrame1,
                     &DeferredActionController::ActionsPerFrame2, &DeferredActionController::Updates})
    list->Clear();
}

}  // namespace tt::test

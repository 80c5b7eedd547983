/*
 * Checks how progress on achievements is counted, announced and kept: which entries an update
 * feeds, which events it sends, when an entry counts as complete, and what is still there at the
 * next launch. The controller's list is static, so each test first builds a controller, from the
 * authored assets or from data of its own, and then goes through the static update calls and reads
 * the entries back by id. Progress is written to the preference store, and a controller built
 * later takes it up from there.
 */
#include "songs/achievement_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/event_manager.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

using game::Achievement;
using game::AchievementController;
using game::Achieves;

namespace {

class AchievementTest : public tt::test::PrefsTest {
 protected:
  // A controller on the authored assets, as the scene builds it.
  void Build() {
    // The data must be in place before the scope ends, because the tests use the static list
    // straight after Build, without a step.
    engine::BuildScope scope;
    auto* controller = engine::GameObject::Create("achievements")->AddComponent<AchievementController>();
    controller->GetListAchievementData();
  }
  // Looks the entry up by id and throws when there is none, so a missing asset fails the test at
  // once. The reference points at the entry in the static list; the tests fetch it afresh after a
  // Build instead of keeping it.
  static Achievement& Get(Achieves id) {
    for (const auto& a : AchievementController::Achievements)
      if (a->ID == static_cast<int>(id)) return *a;
    throw std::runtime_error("no achievement");
  }
  // Records the emissions of the achievement events by name.
  void Listen(std::vector<std::string>& seen) {
    // The name is captured by value because the loop variable is gone when the event arrives,
    // while seen is captured by reference and must outlive every update made by the test.
    for (std::string name : {"Achievement_Update", "Achievement_UpdateUnlockASong", "Achievement_UpdateUnlockThreeSong",
                             "Achievement_UpdateUnlockTenSong", "Achievement_UpdateUnlockTwentySong"})
      game::KivEventManager::StartListening(name, owner, [&seen, name](const game::Payload& p) {
        EXPECT_FALSE(p.has_value());
        seen.push_back(name);
      });
  }

  tt::test::TestWorld world;
  // Declared after the world because members are built in order and creating an object needs a
  // world.
  engine::GameObject* owner = engine::GameObject::Create("listener");
};

}  // namespace

TEST_F(AchievementTest, TheAuthoredGoalsMatchTheirNames) {
  Build();
  const std::map<Achieves, int> goals = {
      {Achieves::UnlockASong, 1},           {Achieves::UnlockThreeSong, 3},        {Achieves::UnlockTenSong, 10},
      {Achieves::UnlockTwentySong, 20},     {Achieves::CompleteOnePlay, 1},        {Achieves::CompleteThreePlays, 3},
      {Achieves::CompleteTenPlays, 10},     {Achieves::CompleteTwentyPlays, 20},   {Achieves::CompleteFiftyPlays, 50},
      {Achieves::CompleteHundredPlays, 100}, {Achieves::PerfectTenTimes, 10},       {Achieves::PerfectTwentyTimes, 20},
      {Achieves::PerfectFiftyTimes, 50},    {Achieves::PerfectHundredTimes, 100},  {Achieves::PerfectFiveHundredTimes, 500},
      {Achieves::PerfectThousandTimes, 1000}, {Achieves::GetThousandPoints, 1000}, {Achieves::GetTwoThousandPoints, 2000},
      {Achieves::GetFiveThousandPoints, 5000}, {Achieves::UnlockOneCharacter, 1},  {Achieves::UnlockTwoCharacter, 2},
      {Achieves::UnlockThreeCharacter, 3},  {Achieves::UnlockAllCharacter, 4},
  };
  // Equal sizes, strictly rising ids and a lookup that throws on an unknown id together prove that
  // list and table match one to one.
  ASSERT_EQ(AchievementController::Achievements.size(), goals.size());
  int previousId = 0;
  for (const auto& a : AchievementController::Achievements) {
    EXPECT_GT(a->ID, previousId);  // display order follows the ids
    previousId = a->ID;
    EXPECT_EQ(a->CompleteValue, goals.at(static_cast<Achieves>(a->ID))) << game::AchievesName(static_cast<Achieves>(a->ID));
    EXPECT_GT(a->Reward, 0);
    EXPECT_FALSE(a->Description.empty());
    EXPECT_EQ(a->CurrentValue.GetValue(), 0);
  }
  // The keys exist straight after building, before any progress. Their text, spelling included, is
  // how saved progress is found again, so changing it would lose what players have stored.
  EXPECT_TRUE(engine::PreferenceStore::HasKey("Achivement_CurrentValue_21"));
  EXPECT_TRUE(engine::PreferenceStore::HasKey("Achivement_IsGettedReward_44"));
}

TEST_F(AchievementTest, PerfectsAndPointsFeedTheirWholeGroup) {
  Build();
  // Each call counts for all six goals of the group, so ten calls complete the first and leave the
  // other five at 10.
  for (int i = 0; i < 10; ++i) AchievementController::UpdateAchievementPerfectTime(1);
  EXPECT_TRUE(Get(Achieves::PerfectTenTimes).IsComplete.GetValue());
  for (Achieves a : {Achieves::PerfectTwentyTimes, Achieves::PerfectFiftyTimes, Achieves::PerfectHundredTimes,
                     Achieves::PerfectFiveHundredTimes, Achieves::PerfectThousandTimes}) {
    EXPECT_EQ(Get(a).CurrentValue.GetValue(), 10);
    EXPECT_FALSE(Get(a).IsComplete.GetValue());
  }
  AchievementController::UpdateAchievementPerfectTime(1);
  EXPECT_EQ(Get(Achieves::PerfectTenTimes).CurrentValue.GetValue(), 10);  // stops counting once complete
  EXPECT_EQ(Get(Achieves::PerfectTwentyTimes).CurrentValue.GetValue(), 11);

  // An amount may overshoot its goal: 1200 is kept as it is and not cut to 1000, and the larger
  // goals count the same 1200.
  AchievementController::UpdateAchievementGetPoint(1200);
  EXPECT_TRUE(Get(Achieves::GetThousandPoints).IsComplete.GetValue());
  EXPECT_EQ(Get(Achieves::GetThousandPoints).CurrentValue.GetValue(), 1200);
  EXPECT_EQ(Get(Achieves::GetTwoThousandPoints).CurrentValue.GetValue(), 1200);
  EXPECT_EQ(Get(Achieves::GetFiveThousandPoints).CurrentValue.GetValue(), 1200);
  // Other groups are untouched.
  EXPECT_EQ(Get(Achieves::CompleteOnePlay).CurrentValue.GetValue(), 0);
  EXPECT_EQ(Get(Achieves::UnlockASong).CurrentValue.GetValue(), 0);
}

TEST_F(AchievementTest, OneUnlockEmitsFourSuffixedEventsThenOnePlain) {
  Build();
  std::vector<std::string> seen;
  Listen(seen);
  AchievementController::UpdateAchievementUnlockSong(1);
  // The order matters as well as the count. The plain event comes once, at the end, so a listener
  // that refreshes on it does so once per unlock instead of four times.
  EXPECT_EQ(seen, (std::vector<std::string>{"Achievement_UpdateUnlockASong", "Achievement_UpdateUnlockThreeSong",
                                            "Achievement_UpdateUnlockTenSong", "Achievement_UpdateUnlockTwentySong",
                                            "Achievement_Update"}));
  for (Achieves a : {Achieves::UnlockASong, Achieves::UnlockThreeSong, Achieves::UnlockTenSong, Achieves::UnlockTwentySong})
    EXPECT_EQ(Get(a).CurrentValue.GetValue(), 1);
}

TEST_F(AchievementTest, CountAchievementCompleteLeavesOutClaimedOnes) {
  Build();
  EXPECT_EQ(AchievementController::CountAchievementComplete(), 0);
  AchievementController::UpdateAchievementCompletePlay(3);  // completes the goals 1 and 3
  // One character completes the goal of 1 in its own group, which with the two play goals makes
  // three.
  AchievementController::UpdateAchievementUnlockCharacter(1);
  EXPECT_EQ(AchievementController::CountAchievementComplete(), 3);
  // The claim is set directly on the entry here; complete but claimed entries drop out of the
  // count, so 3 becomes 2.
  Get(Achieves::CompleteOnePlay).IsGettedReward.SetValue(true);
  EXPECT_EQ(AchievementController::CountAchievementComplete(), 2);
  // Progress is persisted: a controller built at the next launch sees it.
  world.world().UnloadScene(world.world().activeScene());
  Build();
  EXPECT_EQ(Get(Achieves::CompleteTenPlays).CurrentValue.GetValue(), 3);
  // Still 2, so the claim was stored as well as the progress. It also shows that the second build
  // replaced the static list: entries added to the old ones would have been counted twice.
  EXPECT_EQ(AchievementController::CountAchievementComplete(), 2);
}

TEST_F(AchievementTest, StartingValuesAndLimits) {
  // After the reward of 10 come the goal and the starting value. One entry starts exactly at its
  // goal of 5, the other 5 short of the largest int.
  game::AchievementData atGoal{static_cast<int>(Achieves::UnlockASong), "d", 10, 5, 5};
  game::AchievementData nearTop{static_cast<int>(Achieves::GetFiveThousandPoints), "d", 10, INT_MAX, INT_MAX - 5};
  {
    engine::BuildScope scope;
    auto* c = engine::GameObject::Create("a")->AddComponent<AchievementController>();
    // Data set by hand takes the place of the authored assets, so the list holds just these two
    // entries.
    c->AchievementDatas = {std::make_shared<game::AchievementData>(atGoal),
                           std::make_shared<game::AchievementData>(nearTop)};
  }
  std::vector<std::string> seen;
  Listen(seen);
  // Adding nothing is enough to have the value compared with its goal, and reaching the goal
  // exactly counts as complete.
  AchievementController::UpdateAchievement(Achieves::UnlockASong, 0);  // already at its goal
  EXPECT_TRUE(Get(Achieves::UnlockASong).IsComplete.GetValue());
  // The plain sum, INT_MAX - 5 + 100, does not fit in an int, so the value has to stop at INT_MAX,
  // which is also this entry's goal.
  AchievementController::UpdateAchievement(Achieves::GetFiveThousandPoints, 100);
  EXPECT_EQ(Get(Achieves::GetFiveThousandPoints).CurrentValue.GetValue(), INT_MAX);  // no wrap to negative
  EXPECT_TRUE(Get(Achieves::GetFiveThousandPoints).IsComplete.GetValue());
  // The updates above have sent events of their own, so the record is emptied before checking that
  // an id without an entry sends none.
  seen.clear();
  AchievementController::UpdateAchievement(Achieves::UnlockTenSong, 1);  // no such achievement: skipped
  EXPECT_TRUE(seen.empty());
}

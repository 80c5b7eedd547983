#include "songs/reward_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

using game::CalendarDate;
using game::Reward;
using game::RewardController;
using game::RewardTypeGet;

namespace {

class RewardTest : public tt::test::PrefsTest {
 protected:
  ~RewardTest() override { RewardController::Today = game::LocalDate; }

  // One launch on the given date: a fresh world with the controller on the authored rewards.
  void Launch(CalendarDate date) {
    RewardController::Today = [date] { return date; };
    world.reset();  // one world at a time
    world = std::make_unique<tt::test::TestWorld>();
    engine::BuildScope scope;
    engine::GameObject::Create("rewards")->AddComponent<RewardController>()->GetListData();
  }
  static Reward& Get(int id) {
    for (auto& r : RewardController::Rewards)
      if (r->ID == id) return *r;
    throw std::runtime_error("no reward");
  }
  void TakeAll() {
    for (auto& r : RewardController::Rewards) r->RewardGetted.SetValue(true);
    RewardController::GettedDailyReward->SetValue(true);
  }
  std::unique_ptr<tt::test::TestWorld> world;
};

}  // namespace

TEST_F(RewardTest, FirstLaunchStoresTodayAndOffersEverything) {
  Launch({14, 3});
  ASSERT_EQ(RewardController::Rewards.size(), 6u);
  int daily = 0;
  for (const auto& r : RewardController::Rewards) {
    EXPECT_FALSE(r->RewardGetted.GetValue());
    EXPECT_GT(r->CoinGet, 0);
    daily += r->TypeGet == RewardTypeGet::Daily;
  }
  EXPECT_EQ(daily, 3);
  EXPECT_EQ(engine::PreferenceStore::GetString("Reward_LastDayDaily"), "14");
  EXPECT_EQ(engine::PreferenceStore::GetString("Reward_LastMonthDaily"), "3");
  EXPECT_FALSE(RewardController::GettedDailyReward->GetValue());
  // The taken flags are enciphered; the date keys are plain.
  EXPECT_NE(engine::PreferenceStore::GetString("Reward_1"), "False");
}

TEST_F(RewardTest, OnlyADifferentMonthOrDayResetsTheDailyRewards) {
  struct Case {
    CalendarDate next;
    bool reset;
  } cases[] = {
      {{14, 3}, false},  // the same day (or a year later on the same date)
      {{15, 3}, true},
      {{14, 4}, true},   // the same day of another month
      {{13, 3}, true},   // the clock went back
  };
  for (const auto& c : cases) {
    engine::PreferenceStore::DeleteAll();
    Launch({14, 3});
    TakeAll();
    Launch(c.next);
    for (const auto& r : RewardController::Rewards) {
      bool expectTaken = r->TypeGet != RewardTypeGet::Daily || !c.reset;
      EXPECT_EQ(r->RewardGetted.GetValue(), expectTaken) << c.next.day << "/" << c.next.month << " reward " << r->ID;
    }
    EXPECT_EQ(RewardController::GettedDailyReward->GetValue(), !c.reset);
    EXPECT_EQ(RewardController::LastDayDailyReward->GetValue(), c.next.day);
    EXPECT_EQ(RewardController::LastMonthDailyReward->GetValue(), c.next.month);
  }
}

TEST_F(RewardTest, AClockSetBackPaysNoDayTwice) {
  struct Case {
    CalendarDate next;
    bool reset;
  } cases[] = {
      {{13, 3, 2026}, false},  // a day back
      {{14, 3, 2025}, false},  // a year back on the same date
      {{1, 1, 2027}, true},    // the new year comes after December
      {{15, 3, 2026}, true},
  };
  for (const auto& c : cases) {
    engine::PreferenceStore::DeleteAll();
    Launch({14, 3, 2026});
    TakeAll();
    Launch(c.next);
    EXPECT_EQ(Get(4).RewardGetted.GetValue(), !c.reset) << c.next.day << "/" << c.next.month << "/" << c.next.year;
    EXPECT_EQ(RewardController::GettedDailyReward->GetValue(), !c.reset);
  }
  // Back to the real date after a set-back launch: still nothing to claim again.
  engine::PreferenceStore::DeleteAll();
  Launch({14, 3, 2026});
  TakeAll();
  Launch({12, 3, 2026});
  Launch({14, 3, 2026});
  EXPECT_TRUE(Get(4).RewardGetted.GetValue());
}

TEST_F(RewardTest, RewardsWithTheSameIdShareOneFlag) {
  RewardController::Today = [] { return CalendarDate{1, 1}; };
  world = std::make_unique<tt::test::TestWorld>();
  {
    engine::BuildScope scope;
    auto* c = engine::GameObject::Create("rewards")->AddComponent<RewardController>();
    c->RewardDatas = {std::make_shared<game::RewardData>(game::RewardData{7, "a", RewardTypeGet::Free, 10}),
                      std::make_shared<game::RewardData>(game::RewardData{7, "b", RewardTypeGet::ADS, 20})};
  }
  RewardController::Rewards[0]->RewardGetted.SetValue(true);
  EXPECT_TRUE(RewardController::Rewards[1]->RewardGetted.GetValue());

  game::RewardData named;
  named.SetID("Reward 3");
  EXPECT_EQ(named.ID, 3);
  named.SetID("Reward three");
  EXPECT_EQ(named.ID, 3);  // not a number: unchanged
}

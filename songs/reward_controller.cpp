/*
 * Builds the live rewards and decides, at creation, whether the daily ones open again. LoadInAwake
 * compares the stored date with Today; a changed day that is not earlier goes on to
 * ResetDailyReward, which clears the flags and stores the new date.
 */
#include "songs/reward_controller.h"

#include <ctime>

#include "engine/core/resources.h"

namespace game {

CalendarDate LocalDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 126 become month 1 of 2026.
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

bool CalendarDate::Before(const CalendarDate& other) const {
  // With a year unknown no order can be told; false lets LoadInAwake go on to the reset.
  if (year == 0 || other.year == 0) return false;
  if (year != other.year) return year < other.year;
  if (month != other.month) return month < other.month;
  return day < other.day;
}

void RewardController::LoadInAwake() {
  Rewards.clear();
  for (const auto& data : RewardDatas)
    if (data) Rewards.push_back(std::make_unique<Reward>(*data));
  const CalendarDate today = Today();
  // Today is the default, so with nothing stored the dates match and no reset runs.
  LastDayDailyReward = std::make_unique<KivIntPref>("Reward_LastDayDaily", today.day, false);
  LastMonthDailyReward = std::make_unique<KivIntPref>("Reward_LastMonthDaily", today.month, false);
  LastYearDailyReward = std::make_unique<KivIntPref>("Reward_LastYearDaily", today.year, false);
  GettedDailyReward = std::make_unique<KivBoolPref>("Reward_GettedDaily", false, false);
  const CalendarDate last{LastDayDailyReward->GetValue(), LastMonthDailyReward->GetValue(),
                          LastYearDailyReward->GetValue()};
  if (last.month == today.month && last.day == today.day) return;
  if (today.Before(last)) return;  // the clock went back: that day's rewards were had already
  ResetDailyReward();
}

void RewardController::ResetDailyReward() {
  for (const auto& reward : Rewards)
    if (reward->TypeGet == RewardTypeGet::Daily) reward->RewardGetted.SetValue(false);
  // The preferences are null until LoadInAwake has run.
  if (GettedDailyReward) GettedDailyReward->SetValue(false);
  const CalendarDate today = Today();
  if (LastMonthDailyReward) LastMonthDailyReward->SetValue(today.month);
  if (LastDayDailyReward) LastDayDailyReward->SetValue(today.day);
  if (LastYearDailyReward) LastYearDailyReward->SetValue(today.year);
}

void RewardController::GetListData() { RewardDatas = engine::Resources::LoadAll<RewardData>("Rewards"); }

}  // namespace game

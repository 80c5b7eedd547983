#include "songs/reward_controller.h"

#include <ctime>

#include "engine/core/resources.h"

namespace game {

CalendarDate LocalDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1};
}

void RewardController::LoadInAwake() {
  Rewards.clear();
  for (const auto& data : RewardDatas)
    if (data) Rewards.push_back(std::make_unique<Reward>(*data));
  const CalendarDate today = Today();
  LastDayDailyReward = std::make_unique<KivIntPref>("Reward_LastDayDaily", today.day, false);
  LastMonthDailyReward = std::make_unique<KivIntPref>("Reward_LastMonthDaily", today.month, false);
  GettedDailyReward = std::make_unique<KivBoolPref>("Reward_GettedDaily", false, false);
  if (LastMonthDailyReward->GetValue() == today.month && LastDayDailyReward->GetValue() == today.day) return;
  ResetDailyReward();
}

void RewardController::ResetDailyReward() {
  for (const auto& reward : Rewards)
    if (reward->TypeGet == RewardTypeGet::Daily) reward->RewardGetted.SetValue(false);
  if (GettedDailyReward) GettedDailyReward->SetValue(false);
  const CalendarDate today = Today();
  if (LastMonthDailyReward) LastMonthDailyReward->SetValue(today.month);
  if (LastDayDailyReward) LastDayDailyReward->SetValue(today.day);
}

void RewardController::GetListData() { RewardDatas = engine::Resources::LoadAll<RewardData>("Rewards"); }

}  // namespace game

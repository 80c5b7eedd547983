#pragma once
// RewardController: builds the rewards from their data and, once at creation, makes the daily ones
// available again when the calendar day (month and day of the month) differs from the last reset
// and lies after it: a clock set back never pays a day's rewards twice.
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/singleton.h"
#include "songs/reward.h"

namespace game {

struct CalendarDate {
  int day = 1;    // of the month, 1-31
  int month = 1;  // 1-12
  int year = 0;   // e.g. 2026; 0 when unknown

  // Whether this date comes before other (only when both years are known).
  bool Before(const CalendarDate& other) const;
};

// The device's local date.
CalendarDate LocalDate();

class RewardController : public KivMonoSingleton<RewardController> {
 public:
  // Scene data, in display order.
  std::vector<std::shared_ptr<RewardData>> RewardDatas;

  static inline std::vector<std::unique_ptr<Reward>> Rewards;
  static inline std::unique_ptr<KivIntPref> LastDayDailyReward;
  static inline std::unique_ptr<KivIntPref> LastMonthDailyReward;
  static inline std::unique_ptr<KivIntPref> LastYearDailyReward;
  static inline std::unique_ptr<KivBoolPref> GettedDailyReward;

  // Where today's date comes from; tests put a fixed date here.
  static inline std::function<CalendarDate()> Today = LocalDate;

  static void ResetDailyReward();
  // Fills RewardDatas from the built-in "Rewards/" assets (for the scene builders).
  void GetListData();

 protected:
  void LoadInAwake() override;
};

}  // namespace game

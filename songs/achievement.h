#pragma once
// Achievements: the goals (Achieves), their authored data (AchievementData, JSON assets under
// "Achievements/") and one goal's persisted progress (Achievement).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/prefs/prefs.h"

namespace game {

enum class Achieves : int {
  UnlockASong = 1,
  UnlockThreeSong = 2,
  UnlockTenSong = 3,
  UnlockTwentySong = 4,
  CompleteOnePlay = 11,
  CompleteThreePlays = 12,
  CompleteTenPlays = 13,
  CompleteTwentyPlays = 14,
  CompleteFiftyPlays = 15,
  CompleteHundredPlays = 16,
  PerfectTenTimes = 21,
  PerfectTwentyTimes = 22,
  PerfectFiftyTimes = 23,
  PerfectHundredTimes = 24,
  PerfectFiveHundredTimes = 25,
  PerfectThousandTimes = 26,
  GetThousandPoints = 31,
  GetTwoThousandPoints = 32,
  GetFiveThousandPoints = 33,
  UnlockOneCharacter = 41,
  UnlockTwoCharacter = 42,
  UnlockThreeCharacter = 43,
  UnlockAllCharacter = 44,
};

// The enumerator's name ("UnlockTenSong"), or "" for a value that is none.
std::string_view AchievesName(Achieves achieve);
std::optional<Achieves> AchievesFromInt(int value);

struct AchievementData {
  static constexpr const char* kAssetType = "AchievementData";

  int ID = 0;  // an Achieves value
  std::string Description;
  int Reward = 0;  // coins
  int CompleteValue = 0;
  int DefaultCompleteValue = 0;

  // Refuses (null, with an error logged) an asset missing a field or naming no Achieves value.
  static std::shared_ptr<AchievementData> FromJson(const nlohmann::json& j);
};

class Achievement {
 public:
  explicit Achievement(const AchievementData& data);

  int ID;
  std::string Description;
  int Reward;
  int CompleteValue;
  KivIntPref CurrentValue;
  KivBoolPref IsComplete;
  KivBoolPref IsGettedReward;

  // Adds value to the progress unless already complete; completes at the goal. The progress
  // stops at the largest int rather than wrapping.
  void Update(int value);
};

}  // namespace game

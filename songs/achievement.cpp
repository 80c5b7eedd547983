/*
 * Turns authored goal data into achievements with stored progress. FromJson checks an asset's ID
 * against the name table, the Achievement constructor ties three preferences to that ID, and
 * Update adds to the progress until the goal is reached. Once IsComplete is set, Update changes
 * nothing more.
 */
#include "songs/achievement.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

namespace {
struct NamedAchieve {
  Achieves value;
  std::string_view name;
};
// Both lookups below read this table, so a new enumerator needs a row here: without one its name
// is empty and FromJson rejects assets that carry its number.
constexpr NamedAchieve kNames[] = {
    {Achieves::UnlockASong, "UnlockASong"},
    {Achieves::UnlockThreeSong, "UnlockThreeSong"},
    {Achieves::UnlockTenSong, "UnlockTenSong"},
    {Achieves::UnlockTwentySong, "UnlockTwentySong"},
    {Achieves::CompleteOnePlay, "CompleteOnePlay"},
    {Achieves::CompleteThreePlays, "CompleteThreePlays"},
    {Achieves::CompleteTenPlays, "CompleteTenPlays"},
    {Achieves::CompleteTwentyPlays, "CompleteTwentyPlays"},
    {Achieves::CompleteFiftyPlays, "CompleteFiftyPlays"},
    {Achieves::CompleteHundredPlays, "CompleteHundredPlays"},
    {Achieves::PerfectTenTimes, "PerfectTenTimes"},
    {Achieves::PerfectTwentyTimes, "PerfectTwentyTimes"},
    {Achieves::PerfectFiftyTimes, "PerfectFiftyTimes"},
    {Achieves::PerfectHundredTimes, "PerfectHundredTimes"},
    {Achieves::PerfectFiveHundredTimes, "PerfectFiveHundredTimes"},
    {Achieves::PerfectThousandTimes, "PerfectThousandTimes"},
    {Achieves::GetThousandPoints, "GetThousandPoints"},
    {Achieves::GetTwoThousandPoints, "GetTwoThousandPoints"},
    {Achieves::GetFiveThousandPoints, "GetFiveThousandPoints"},
    {Achieves::UnlockOneCharacter, "UnlockOneCharacter"},
    {Achieves::UnlockTwoCharacter, "UnlockTwoCharacter"},
    {Achieves::UnlockThreeCharacter, "UnlockThreeCharacter"},
    {Achieves::UnlockAllCharacter, "UnlockAllCharacter"},
};
}  // namespace

std::string_view AchievesName(Achieves achieve) {
  for (const auto& n : kNames)
    if (n.value == achieve) return n.name;
  return "";
}

// Searches the table instead of casting because the numbers have gaps: 4 gives UnlockTwentySong, 5
// gives nothing, 11 gives CompleteOnePlay.
std::optional<Achieves> AchievesFromInt(int value) {
  for (const auto& n : kNames)
    if (static_cast<int>(n.value) == value) return n.value;
  return std::nullopt;
}

std::shared_ptr<AchievementData> AchievementData::FromJson(const nlohmann::json& j) {
  auto data = std::make_shared<AchievementData>();
  data->ID = j.at("ID").get<int>();
  data->Description = j.at("Description").get<std::string>();
  data->Reward = j.at("Reward").get<int>();
  data->CompleteValue = j.at("CompleteValue").get<int>();
  // The one optional field. The at() calls above throw when their key is missing.
  data->DefaultCompleteValue = j.value("DefaultCompleteValue", 0);
  if (!AchievesFromInt(data->ID)) {
    engine::Log::Error("AchievementData: " + std::to_string(data->ID) + " is no achievement");
    return nullptr;
  }
  return data;
}

// The keys are built from the ID, so changing an asset's ID or the key text cuts the goal off from
// progress already stored. DefaultCompleteValue is the starting progress, not the target.
Achievement::Achievement(const AchievementData& data)
    : ID(data.ID),
      Description(data.Description),
      Reward(data.Reward),
      CompleteValue(data.CompleteValue),
      CurrentValue("Achivement_CurrentValue_" + std::to_string(data.ID), data.DefaultCompleteValue, false),
      IsComplete("Achivement_IsComplete_" + std::to_string(data.ID), false, false),
      IsGettedReward("Achivement_IsGettedReward_" + std::to_string(data.ID), false, false) {}

void Achievement::Update(int value) {
  if (IsComplete.GetValue()) return;
  // The sum is taken in 64 bits so that it is exact before clamping: 2147483600 + 100 is stored as
  // 2147483647.
  long long sum = static_cast<long long>(CurrentValue.GetValue()) + value;
  int current = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  CurrentValue.SetValue(current);
  // Progress may end above the goal: with a goal of 10 and 8 stored, Update(3) stores 11 and
  // completes it.
  if (current >= CompleteValue) IsComplete.SetValue(true);
}

}  // namespace game

/*
 * Reads reward assets and builds rewards with a stored taken flag. FromJson accepts the kind as a
 * name or an integer and rejects anything else. A Reward's flag is keyed by its ID, so two rewards
 * with one ID would share a key.
 */
#include "songs/reward.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

std::shared_ptr<RewardData> RewardData::FromJson(const nlohmann::json& j) {
  auto data = std::make_shared<RewardData>();
  data->ID = j.at("ID").get<int>();
  data->Description = j.at("Description").get<std::string>();
  data->CoinGet = j.at("CoinGet").get<int>();
  const auto& type = j.at("TypeGet");
  // Stays -1 unless a kind is recognised, so "ads" in lower case or the number 1.0 ends in the
  // rejection below.
  int kind = -1;
  if (type.is_number_integer()) {
    kind = type.get<int>();
  } else if (type.is_string()) {
    const std::string name = type.get<std::string>();
    kind = name == "Free" ? 0 : name == "ADS" ? 1 : name == "Daily" ? 2 : -1;
  }
  if (kind < 0 || kind > 2) {
    engine::Log::Error("RewardData " + std::to_string(data->ID) + ": unknown TypeGet " + type.dump());
    return nullptr;
  }
  data->TypeGet = static_cast<RewardTypeGet>(kind);
  return data;
}

void RewardData::SetID(std::string_view assetName) {
  size_t space = assetName.find(' ');
  if (space == std::string_view::npos) return;
  std::string_view word = assetName.substr(space + 1);
  word = word.substr(0, word.find(' '));
  int id = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
  // The whole word must be a number: "Reward 3 big" gives 3, while "Reward 3a" stops at the letter
  // and keeps the old ID.
  if (ec == std::errc() && ptr == word.data() + word.size()) ID = id;
}

Reward::Reward(const RewardData& data)
    : ID(data.ID),
      Description(data.Description),
      TypeGet(data.TypeGet),
      CoinGet(data.CoinGet),
      RewardGetted("Reward_" + std::to_string(data.ID), false, true) {}

}  // namespace game

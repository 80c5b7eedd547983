/*
 * Creates the player's stored preferences at launch, then picks maps, times rating prompts and
 * changes the coin balance. The preferences are static pointers that stay null when the
 * configuration is missing, so CreateKivPref must have succeeded before the coin and rating
 * methods are called. The map and the run count live in the instance and are not stored.
 */
#include "songs/game_preferences.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/core/game_initialize.h"
#include "songs/audio_offset.h"
#include "songs/game_preference_config.h"

namespace game {

void GamePreferences::LoadInAwake() {
  GameInitialize::LoadInAwake();
  CreateKivPref();
  SetMap();
  AudioOffset::Apply();
}

void GamePreferences::CreateKivPref() {
  const GamePreferenceConfig* config = GamePreferenceConfig::Instance();
  if (!config) {
    // Writing made-up defaults would fix them in the player's store for good.
    engine::Log::Error("GamePreferences: no GamePreferenceConfig asset; preferences not created");
    return;
  }
  FirstPlay = std::make_unique<KivBoolPref>("GamePref_FirstPlay", config->FirstPlay, false);
  PlayerRenderID = std::make_unique<KivIntPref>("GamePref_PlayerRenderID", config->PlayerRendererID, false);
  RatedGame = std::make_unique<KivBoolPref>("GamePref_RatedGame", config->RatedGame, false);
  CoinPlayer = std::make_unique<KivIntPref>("GamePref_CoinPlayer", config->CoinPlayer, true);
  Sensitivity = std::make_unique<KivFloatPref>("GamePref_Sensitivity", config->Sensitivity, false);
  // Only the exact text "true" turns the default on; "True" or "1" leave it off.
  ReducedMotion = std::make_unique<KivBoolPref>(
      "GamePref_ReducedMotion", engine::Settings::String("reducedMotion").value_or("false") == "true", false);
  // Four preferences get an event dispatcher; RatedGame and Sensitivity do not, so their users
  // cannot wait for an event set up here.
  FirstPlay->SetupEventDispatcher(std::string(KivEventID::FirstPlay));
  PlayerRenderID->SetupEventDispatcher(std::string(KivEventID::PlayerRenderID));
  CoinPlayer->SetupEventDispatcher(std::string(KivEventID::CoinPlayer));
  ReducedMotion->SetupEventDispatcher(std::string(KivEventID::ReducedMotion));
}

void GamePreferences::SetMap() {
  GamePreferences* self = Instance();
  int map;
  do {
    // Draws 1 to 3 and repeats until the map differs: with 2 current, the result is 1 or 3. On the
    // first pick PlayingMapID is 0, so any draw passes.
    map = engine::Random::Range(1, 4);
  } while (map == self->PlayingMapID);
  // A fixed map (1 to 3) for looking at one map's scenery, as the gallery does.
  if (const auto fixed = engine::Settings::Integer("mapType"); fixed && *fixed >= 1 && *fixed <= 3)
    map = static_cast<int>(*fixed);
  // A fixed map bypasses the no-repeat rule, so the same number may be announced again. The ID is
  // stored before the event, so listeners find it equal to the payload.
  self->PlayingMapID = map;
  KivEventManager::EmitEvent(KivEventID::MapType, Payload(map));
}

bool GamePreferences::CheckShowRate() {
  if (RatedGame->GetValue()) return false;
  GamePreferences* self = Instance();
  // Asking counts as a run, so call this once per finished run. With MaxCountRate 3, two calls
  // return false and the third returns true and restarts the count.
  self->CountRateGame += 1;
  if (self->CountRateGame < GamePreferenceConfig::Instance()->MaxCountRate) return false;
  self->CountRateGame = 0;
  return true;
}

bool GamePreferences::TrySpendCoins(int price) {
  int balance = CoinPlayer->GetValue();
  // An exact balance is enough: 100 coins buy a price of 100 and leave 0.
  if (balance < price) {
    KivEventManager::EmitEvent(KivEventID::CoinPlayerNotEnough);
    return false;
  }
  CoinPlayer->SetValue(balance - price);
  return true;
}

void GamePreferences::AddCoins(int amount) {
  // Summed in 64 bits so the limits can be tested before narrowing: 2147483000 + 1000 becomes
  // 2147483647.
  long long sum = static_cast<long long>(CoinPlayer->GetValue()) + amount;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  CoinPlayer->SetValue(static_cast<int>(sum));
}

}  // namespace game

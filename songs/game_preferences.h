#pragma once
// GamePreferences: the player's global persisted settings and the coin balance, and the map type
// of the scenery. The first game component at launch: it applies the launch settings, creates
// the preferences from the GamePreferenceConfig defaults and picks a map.
#include <memory>

#include "framework/core/singleton.h"
#include "framework/prefs/prefs.h"

namespace game {

class GamePreferences : public KivMonoSingleton<GamePreferences> {
 public:
  static inline std::unique_ptr<KivBoolPref> FirstPlay;
  static inline std::unique_ptr<KivIntPref> PlayerRenderID;
  static inline std::unique_ptr<KivBoolPref> RatedGame;
  static inline std::unique_ptr<KivIntPref> CoinPlayer;
  static inline std::unique_ptr<KivFloatPref> Sensitivity;
  // Fewer particles, no camera kick and no scrolling text; defaults to the "reducedMotion" setting.
  static inline std::unique_ptr<KivBoolPref> ReducedMotion;

  int PlayingMapID = 0;   // 0 until the first pick
  int CountRateGame = 0;  // finished runs since the last rating prompt

  // Creates the five preferences (writing the defaults of keys not yet stored) and their events.
  // Logs an error and creates nothing when there is no configuration asset.
  static void CreateKivPref();
  // A uniformly random map type 1..3 other than the current one, announced as "MapType".
  static void SetMap();
  // Whether to ask for a rating now: every MaxCountRate-th finished run until the game is rated.
  static bool CheckShowRate();

  // A purchase: with fewer coins than price, emits "CoinPlayerNotEnough" and changes nothing.
  static bool TrySpendCoins(int price);
  // Earnings; the balance stops at the largest int rather than wrapping.
  static void AddCoins(int amount);

 protected:
  void LoadInAwake() override;
};

}  // namespace game

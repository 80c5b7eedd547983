#pragma once
// UIEndgame: closes every finished run. Shows the song, score and best score and the stars earned
// by how far the run got, pays the score into the coin balance with a count-up, offers three times
// the score for a rewarded ad, shows the played song's card, and leads home, to a random next song
// or (from the card) to a replay. It also logs the song's analytics event and, half a second
// later, asks for an interstitial, which the ad bridge's gates may refuse.
#include <array>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {

class RateDialog;

class KivMaskText;
class SongEndgame;
class StarEndgame;

class UIEndgame : public KivBaseUI {
 public:
  // Builds one song card under parent; the screen makes a new one on every show.
  using SongCardPrefab = std::function<SongEndgame*(engine::GameObject* parent)>;

  SongCardPrefab SongDisplayTemplate;
  engine::GameObject* SongDisplayParent = nullptr;
  std::array<StarEndgame*, 3> Stars{};
  engine::ParticleSystem* EndgameParticles = nullptr;
  RateDialog* RatePrompt = nullptr;  // raised when the rating counter says so
  KivTweenUIScale* CoinButtonEffect = nullptr;
  KivTweenUIControl* TweenButtons = nullptr;
  KivMaskText* PlayingSong = nullptr;
  KivMaskText* PlayerCoin = nullptr;
  engine::TextLabel* CurrentScore = nullptr;
  engine::TextLabel* BestScore = nullptr;
  engine::TextLabel* BonusCoin = nullptr;
  engine::Button* HomeButton = nullptr;
  engine::Button* NextButton = nullptr;
  engine::Button* BonusButton = nullptr;

  // The stars a rank earns: one per whole third of the song played.
  static int StarsForRank(float rank);
  // The analytics event of a song: "Song_Full_" or "Song_Demo_" and the name, spaces and dashes
  // made underscores, padded with underscores or cut to 20 characters.
  static std::string SongEventName(const std::string& songName, bool unlocked);

  void Initialize() override;
  void ShowOther() override;
  void UpdateInfo();
  void ShowAnotherTween();
  void UpdateAchievement();
  void ShowPellarInter();
  void CheckShowRate();

  void OnHomeButtonClick();
  void OnNextButtonClick();
  void OnBonusButtonClick();
  void OnCoinPlayerChange(const Payload& payload);
  void OnCoinNotEnough(const Payload& payload);

  int numberOfStarShow() const { return _numberOfStarShow; }
  SongEndgame* songDisplay() const { return _songDisplay.Get(); }

 private:
  void CountCoinsTo(int end);

  int _numberOfStarShow = 0;
  engine::Tween _tweenCoin;
  engine::Tween _tweenInter;
  int _bonusCoin = 0;
  engine::Ref<SongEndgame> _songDisplay;
};

}  // namespace game

#pragma once
// HomeTop: the home screen's top bar — the coin balance (counting up to each new balance), the
// buttons to the settings, daily-reward, achievement and character-select screens, the notice dot
// of unclaimed achievements, the previewed song's title with its spinning disc, and one backdrop
// per map type, cross-faded when the map changes.
#include "engine/tween/tween.h"
#include "framework/core/event_manager.h"
#include "screens/ui_home.h"

namespace engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;
class KivTweenUIAlpha;
class KivTweenUIRotation;
class KivTweenUIScale;

class HomeTop : public UIHomeChild {
 public:
  engine::Button* CoinButton = nullptr;
  engine::Button* SettingButton = nullptr;
  engine::Button* RewardButton = nullptr;
  engine::Button* AchievementButton = nullptr;
  engine::Button* SelectButton = nullptr;
  KivMaskText* CoinButtonText = nullptr;
  KivTweenUIScale* CoinButtonEffect = nullptr;
  engine::GameObject* DotObject = nullptr;
  engine::TextLabel* Notice = nullptr;
  KivTweenUIAlpha* TweenUIMap1 = nullptr;
  KivTweenUIAlpha* TweenUIMap2 = nullptr;
  KivTweenUIAlpha* TweenUIMap3 = nullptr;
  KivTweenUIRotation* MovingLine = nullptr;
  KivMaskText* SongInfo = nullptr;

  void Initialize();
  void Show();
  void Hide();

  void OnCoinButtonClick();
  void OnSettingButtonClick();
  void OnRewardButtonClick();
  void OnAchievementButtonClick();
  void OnSelectButtonClick();

  void OnCoinPlayerChanged(const Payload& payload);
  void OnCoinPlayerNotEnough(const Payload& payload);
  void OnMapTypeChanged(const Payload& payload);
  void OnPreviewSongStart(const Payload& payload);
  void OnPreviewSongLoading(const Payload& payload);
  void OnPreviewSongStop(const Payload& payload);
  void OnAchievementUpdate(const Payload& payload);
  void SetDiscStatus(bool playSong);

  KivTweenUIAlpha* currentMap() const { return _currentMap; }

 private:
  bool CanClick();
  // Pushes the screen over the home screen when the click is accepted.
  template <class Screen>
  void Open(const char* name);

  KivTweenUIAlpha* _currentMap = nullptr;
  engine::Tween _tweenCoinButtonText;
};

}  // namespace game

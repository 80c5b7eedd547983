#pragma once
// UIRevive: shown after a miss. It fills the star bar to the rank reached, counts down, and offers
// to revive (the run continues from the last tile landed on) or to end the run; when the countdown
// runs out the run ends by itself.
#include <array>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class UIRevive : public KivBaseUI {
 public:
  // The fill at which each star lights: a rank of 0.9, 1.9 and 3 (the bar shows rank / 3).
  static constexpr std::array<float, 3> kStarFills = {0.29999998f, 0.6333333f, 1.0f};

  engine::Button* ReviveButton = nullptr;
  engine::Button* EndButton = nullptr;
  engine::Image* RankFill = nullptr;
  engine::Image* TimerFill = nullptr;
  engine::TextLabel* TimerText = nullptr;
  engine::GameObject* ReviveDirect = nullptr;
  std::array<engine::GameObject*, 3> BrightStars{};
  float TimeWaitingRevive = 5;
  std::array<bool, 3> brightStarActive{};
  bool showButtonEnd = false;
  engine::Tween tweenTimer;

  void Initialize() override;
  void ShowOther() override;
  // Leaving the screen stops its fill and countdown, so neither acts behind it.
  void HideOther() override;
  void SetupShowing();
  void SetupStars(std::function<void()> onFinish);
  void SetupTimer();
  void OnReviveButtonClick();
  void OnEndButtonClick();

 private:
  void LightStars(float fill);
  void StopTweens();
  engine::Tween _tweenStars;
};

}  // namespace game

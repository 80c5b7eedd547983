#pragma once
// UIGameplay: the display over a run: score, the start countdown, the drag hint (a moving hand and
// arrows) and a back button. It follows the run's events and gives way to the revive or end-game
// screen when the run asks for them.
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_position.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {

class UIGameplay : public KivBaseUI {
 public:
  engine::Button* BackButton = nullptr;
  engine::TextLabel* ScoreText = nullptr;
  engine::TextLabel* Timer = nullptr;
  KivTweenUIAlpha* HidePanel = nullptr;
  KivTweenUIPosition* TweenUIHand = nullptr;
  engine::ParticleSystem* ArrowParticles = nullptr;

  void Initialize() override;
  void ShowOther() override;
  // The back key leaves the run as the back button does.
  void OnBackKey() override { OnBackButtonClick(); }
  // A controller's Start stops the run the way the back key does.
  void OnStartKey() override { OnBackKey(); }

  void OnStartGameplay(const Payload& payload);
  void OnTimerGameplay(const Payload& payload);
  void OnUpdateScore(const Payload& payload);
  void OnRevive(const Payload& payload);
  void OnEnd(const Payload& payload);
  void OnBackButtonClick();
};

}  // namespace game

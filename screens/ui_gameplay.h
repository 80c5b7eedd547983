#pragma once
// UIGameplay: the display over a run: score, the start countdown, the drag hint (a moving hand and
// arrows) and a back button. It follows the run's events and gives way to the revive or end-game
// screen when the run asks for them. The back button (and the back or pause key) pauses the run
// under the pause panel; a run that is already over (a miss awaiting its revive offer) is left.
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
  // The back key does what the back button does.
  void OnBackKey() override { OnBackButtonClick(); }
  // The pause key and a controller's Start pause the run as the back button does.
  void OnPauseKey() override { OnBackButtonClick(); }

  void OnStartGameplay(const Payload& payload);
  void OnTimerGameplay(const Payload& payload);
  void OnUpdateScore(const Payload& payload);
  void OnRevive(const Payload& payload);
  void OnEnd(const Payload& payload);
  void OnBackButtonClick();
  void OnPause(const Payload& payload);
  void OnResumeTimer(const Payload& payload);
  // Stops the run and goes back to the screen below once the gameplay scene has been unloaded.
  static void LeaveRun();

 private:
  bool _pauseShown = false;
  bool _resumeCounting = false;
};

}  // namespace game

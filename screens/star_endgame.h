#pragma once
// StarEndgame: one star of the end-game screen. Its fly-in is a group tween that waits for its
// delay and shakes the star when it lands.
#include "engine/core/game_object.h"
#include "framework/tween/tween_ui_control.h"

namespace game {

class StarEndgame : public engine::Behaviour {
 public:
  KivTweenUIControl* TweenControl = nullptr;
  engine::GameObject* FillObject = nullptr;

  void Initialize();
  void SetupBeforeStart();
  void PlayShowAnimation(float delay);
  void PlayHideAnimation();

 private:
  engine::RectTransform* _rectTransform = nullptr;
};

}  // namespace game

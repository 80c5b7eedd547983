#pragma once
// RateDialog: the small "Enjoying Tempo Trail?" prompt that the end-game screen raises when the
// rating counter says it is time. Rate opens the store page through the publisher bridge and
// stops further prompts; Later only closes it.
#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace game {

class KivTweenUIControl;

class RateDialog : public engine::Behaviour {
 public:
  engine::Button* RateButton = nullptr;
  engine::Button* LaterButton = nullptr;
  KivTweenUIControl* TweenShow = nullptr;  // fades the dialog in and out; else it shows at once

  void Show();
  void Close();
  bool IsShown() const;
  void OnRateButtonClick();
  void OnLaterButtonClick();

 protected:
  void Awake() override;

 private:
  bool _open = false;
};

}  // namespace game

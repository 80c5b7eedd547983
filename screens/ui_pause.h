#pragma once
// UIPause: the panel over a paused run. Resume lets the run count down and go on, Restart plays
// the song again from its start, Home leaves the run as the display's back button used to. The
// back key resumes, as closing a panel does.
#include "framework/ui/base_ui.h"

namespace engine {
class Button;
}

namespace game {

class UIPause : public KivBaseUI {
 public:
  engine::Button* ResumeButton = nullptr;
  engine::Button* RestartButton = nullptr;
  engine::Button* HomeButton = nullptr;

  void Initialize() override;
  void OnBackKey() override { OnResumeButtonClick(); }
  void OnPauseKey() override { OnResumeButtonClick(); }

  void OnResumeButtonClick();
  void OnRestartButtonClick();
  void OnHomeButtonClick();
};

}  // namespace game

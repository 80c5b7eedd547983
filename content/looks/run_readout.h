#pragma once
// RunReadout: a plain score and countdown read-out over the run until the gameplay screen exists.
// It follows "Gameplay_UpdateScoreUI" (the score) and "Gameplay_TimerGameplayUI" (seconds left
// before the run takes touches; negative when the countdown is over).
#include <string>

#include "engine/core/component.h"
#include "framework/core/event_manager.h"

namespace engine {
class TextLabel;
}

namespace game::content {

class RunReadout : public engine::Behaviour {
 public:
  engine::TextLabel* ScoreText = nullptr;
  engine::TextLabel* CountdownText = nullptr;

  void OnScore(const Payload& payload);
  void OnTimer(const Payload& payload);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int _shownSeconds = -1;
};

// Builds the read-out on its own canvas below parent.
RunReadout* BuildRunReadout(engine::GameObject* parent);

}  // namespace game::content

#pragma once
// ActionController runs one-shot callbacks when the level clock reaches their time;
// TweenActionController runs ramps of a value interpolated from the level clock.
#include <functional>
#include <memory>
#include <vector>

#include "run/gameplay_child.h"

namespace game {

struct GameplayAction {
  float Timestamp = 0;
  std::function<void()> Action;
};

struct GameplayTweenAction {
  float Timestamp = 0;
  float Duration = 0;
  float From = 0;
  float To = 0;
  std::function<void(float)> UpdateAction;
};

class ActionController : public GameplayChildBatch {
 public:
  std::vector<std::shared_ptr<GameplayAction>> GameplayActions;

  std::shared_ptr<GameplayAction> AddTimeAction(float timestamp, std::function<void()> action);
  void RemoveTimeAction(const std::shared_ptr<GameplayAction>& timeAction);

  // Stepped by the gameplay controller, in the run's frame order.
  void BatchedUpdate() override;
};

class TweenActionController : public GameplayChildBatch {
 public:
  std::vector<std::shared_ptr<GameplayTweenAction>> GameplayTimeTweenActions;

  std::shared_ptr<GameplayTweenAction> AddTimeTweenAction(float timestamp, float duration, float from, float to,
                                                          std::function<void(float)> process);
  void RemoveTimeTweenAction(const std::shared_ptr<GameplayTweenAction>& tweenAction);

  // Stepped by the gameplay controller, in the run's frame order.
  void BatchedUpdate() override;
};

}  // namespace game

#pragma once
// KivTweenAction: animates a number frame by frame on the batched per-frame call, in scaled time
// (a paused game freezes it), and removes itself when done.
#include <functional>
#include <optional>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "framework/core/batch_service.h"

namespace game {

class KivTweenAction : public BatchedBehaviour {
 public:
  // action is required; curve, when given, maps the progress 0..1 to the share of (to - from).
  static KivTweenAction* AddTweenAction(engine::GameObject* target, std::function<void(float)> action, float from,
                                        float to, float duration,
                                        std::optional<engine::AnimationCurve> curve = std::nullopt);
  KivTweenAction* OnStart(std::function<void()> callback);
  KivTweenAction* OnFinish(std::function<void()> callback);

  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<KivTweenAction>({.HasUpdate = true});
  }

 private:
  float Value(float progress) const;

  std::function<void(float)> _action;
  std::function<void()> _onStart, _onFinish;
  std::optional<engine::AnimationCurve> _curve;
  float _from = 0, _to = 0, _duration = 0, _elapsed = 0;
  bool _started = false, _finished = false;
};

}  // namespace game

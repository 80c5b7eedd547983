#pragma once
// PlayerAnimController: picks the character's animation for each hop from its time in the air,
// speeding the short clip up (or slowing it down) so the jump fits the hop.
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "gameplay/player_render.h"
#include "run/gameplay_child.h"

namespace game {

class PlayerAnimController : public GameplayChild {
 public:
  engine::Animator* PlayerAnimator = nullptr;
  PlayerAnimationState CurrentState = PlayerAnimationState::None;
  std::string IdleParam = "Idle";
  std::string JumpShortParam = "Jump Short";
  std::string JumpNormalParam = "Jump Normal";
  std::string JumpLongUpParam = "Jump Long Up";
  std::string JumpLongInAirParam = "Jump Long In Air";
  std::string JumpLongDownParam = "Jump Long Down";
  std::string SpeedMultiplierParam = "Speed Multiplier";

  void Initialize(engine::Animator* animator);
  // A negative time means idle.
  void ChangeState(float timeInAir);
  void StartJumpTween(float time, std::function<void()> callbackFinish);

  float TimeJumpShort() const { return _timeJumpShort; }
  float TimeJumpNormal() const { return _timeJumpNormal; }

 private:
  void Play(const std::string& state);

  float _timeJumpShort = 0;
  float _timeJumpNormal = 0;
  float _timeJumpUp = 0;
  float _timeJumpDown = 0;
};

}  // namespace game

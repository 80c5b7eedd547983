/*
 * Turns a hop's time in the air into a clip choice and a playback speed. Initialize must run
 * first, since it reads the clip lengths that ChangeState compares the time against. A long hop is
 * split into three clips chained by tweens, whose finish callbacks start the next clip.
 */
#include "gameplay/player_anim_controller.h"

#include "framework/tween/value_tween_action.h"

namespace game {

void PlayerAnimController::Initialize(engine::Animator* animator) {
  PlayerAnimator = animator;
  CurrentState = PlayerAnimationState::None;
  if (!animator) return;
  for (const engine::AnimationClip& clip : animator->animationClips()) {
    const auto has = [&](const std::string& part) { return clip.name.find(part) != std::string::npos; };
    // Clips match by part of their name and the first test that fits wins; a length without a clip
    // keeps its old value.
    if (has(JumpShortParam))
      _timeJumpShort = clip.length;
    else if (has(JumpNormalParam))
      _timeJumpNormal = clip.length;
    else if (has(JumpLongUpParam))
      _timeJumpUp = clip.length;
    else if (has(JumpLongDownParam))
      _timeJumpDown = clip.length;
  }
}

void PlayerAnimController::Play(const std::string& state) {
  if (PlayerAnimator) PlayerAnimator->Play(state);
}

void PlayerAnimController::ChangeState(float t) {
  if (t < 0) {
    Play(IdleParam);
    CurrentState = PlayerAnimationState::Idle;
  } else if (t <= _timeJumpShort) {
    Play(JumpShortParam);
    // A 0.4 s clip on a 0.2 s hop gets a multiplier of 2.
    if (PlayerAnimator) PlayerAnimator->SetFloat(SpeedMultiplierParam, _timeJumpShort / t);
    CurrentState = PlayerAnimationState::ShortJump;
  } else if (t <= _timeJumpNormal) {
    Play(JumpNormalParam);
    // The short clip's length here too: the normal jump plays slower, not to its own length.
    if (PlayerAnimator) PlayerAnimator->SetFloat(SpeedMultiplierParam, _timeJumpShort / t);
    CurrentState = PlayerAnimationState::NormalJump;
  } else {
    Play(JumpLongUpParam);
    // The airborne clip fills what the rise and landing clips leave: 1.5 s less 0.3 and 0.4 gives
    // 0.8 s.
    const float inAir = t - _timeJumpUp - _timeJumpDown;
    StartJumpTween(_timeJumpUp, [this, inAir] {
      Play(JumpLongInAirParam);
      StartJumpTween(inAir, [this] { Play(JumpLongDownParam); });
    });
    CurrentState = PlayerAnimationState::LongJump;
  }
}

void PlayerAnimController::StartJumpTween(float time, std::function<void()> callbackFinish) {
  KivValueTweenAction::AddValueTweenAction(0, 1, time, {}, {}, std::move(callbackFinish)).SetLink(this);
}

}  // namespace game

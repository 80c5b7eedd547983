/*
 * Sets one star's tween so that the start delay and the finish event belong to forward play:
 * showing the star ends in a scale shake, hiding it plays the same tween in reverse. Initialize
 * must run first, since it sets these modes.
 */
#include "screens/star_endgame.h"

#include "engine/tween/tweens.h"

namespace game {

void StarEndgame::Initialize() {
  _rectTransform = gameObject()->rectTransform();
  if (!TweenControl) return;
  TweenControl->DelayWhen = KivTweenDelayWhenEvent::Forward;
  TweenControl->EventFinishWhen = KivTweenEventWhen::Forward;
  TweenControl->OnFinishEvent.AddListener([this] {
    if (_rectTransform) engine::Tweens::ShakeScale(_rectTransform, 0.2f, 0.25f, 10, 90, true).SetLink(this);
  });
}

void StarEndgame::SetupBeforeStart() {
  if (FillObject) FillObject->SetActive(false);
}

void StarEndgame::PlayShowAnimation(float delay) {
  if (!TweenControl) return;
  TweenControl->DelayTime = delay;
  TweenControl->PlayForward();
}

void StarEndgame::PlayHideAnimation() {
  if (TweenControl) TweenControl->PlayReverse();
}

}  // namespace game

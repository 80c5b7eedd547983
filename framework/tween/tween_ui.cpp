/*
 * Runs the plays shared by the tween components. Awake and Reset fill in MainTarget before they
 * call the load hooks, which may depend on it. PlayTween deals with the earlier play, has
 * CreateTween build the new one, adds delay, ease, loops and steps, and keeps it in MainTween,
 * where Stop and the next play find it.
 */
#include "framework/tween/tween_ui.h"

#include "engine/core/game_object.h"

namespace game {

void KivTweenUI::Play(bool forward) {
  if (forward)
    PlayForward();
  else
    PlayReverse();
}

void KivTweenUI::Stop(bool complete) {
  if (MainTween.IsActive()) MainTween.Kill(complete);
}

void KivTweenUI::SetMainTarget() {
  if (!MainTarget) MainTarget = gameObject()->rectTransform();
}

void KivTweenUI::Reset() {
  SetMainTarget();
  LoadInReset();
}

void KivTweenUI::Awake() {
  SetMainTarget();
  LoadInAwake();
}

void KivTweenUI::OnEnable() {
  if (IsActive && IsAutoPlay) Play(DirectionAutoPlay == KivTweenDirection::Forward);
}

KivTweenUI::PlaySettings KivTweenUI::SettingsFor(bool forward) const {
  // SameInReverse swaps in the forward style, ease and loops only; delay and events still follow
  // the real direction.
  if (forward || SameInReverse) return {StyleForward, EaseForward, LoopStyleForward, LoopCountForward};
  return {StyleReverse, EaseReverse, LoopStyleReverse, LoopCountReverse};
}

void KivTweenUI::PlayTween(bool forward) { PlayTween(forward, SettingsFor(forward)); }

void KivTweenUI::PlayTween(bool forward, const PlaySettings& s) {
  if (!IsActive) return;
  // A running play is cut where it is (its finish step never runs); an idle one starts clean.
  if (!MainTween.IsActive())
    SetPropertyToStart(forward);
  else if (!MainTween.IsComplete())
    MainTween.Kill(false);
  if (forward && EnableBeforeForward && MainTarget) MainTarget->gameObject()->SetActive(true);

  engine::Tween tween = CreateTween(forward, s);
  if (!tween.IsActive()) return;
  tween.SetDelay(AppliesTo(DelayWhen, forward) ? DelayTime : 0).SetEase(s.ease).SetLink(this);
  switch (s.style) {
    case KivTweenStyle::Once: break;
    case KivTweenStyle::Loop: tween.SetLoops(-1, s.loopType); break;
    // The count is in pairs of loops, so with Yoyo a count of 3 gives 6 loops, three times there
    // and back. A negative count runs endlessly.
    case KivTweenStyle::LoopWithCount: tween.SetLoops(s.loopCount < 0 ? -1 : 2 * s.loopCount, s.loopType); break;
  }
  tween.OnStart([this, forward] { StartStep(forward); });
  if (s.style != KivTweenStyle::Loop) tween.OnComplete([this, forward] { FinishStep(forward); });
  MainTween = tween;
}

void KivTweenUI::StartStep(bool forward) {
  if (AppliesTo(EventStartWhen, forward)) OnStartEvent.Invoke();
  Animating = true;
}

void KivTweenUI::FinishStep(bool forward) {
  // Listeners run before the target is switched off, and while Animating is still true.
  if (AppliesTo(EventFinishWhen, forward)) OnFinishEvent.Invoke();
  Animating = false;
  if (!forward && DisableAfterReverse && MainTarget) MainTarget->gameObject()->SetActive(false);
}

}  // namespace game

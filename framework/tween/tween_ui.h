#pragma once
// KivTweenUI: the base of the single-property tween components of the interface. Each member
// animates one property of MainTarget from FromValue to ToValue (forward) or back (reverse),
// configured by scene data, through the engine's tween library.
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "framework/tween/tween_enums.h"

namespace game {

class KivTweenUI : public engine::Behaviour {
 public:
  KivTweenGroupTween Group = KivTweenGroupTween::Show;
  int TweenIndex = 0;
  engine::RectTransform* MainTarget = nullptr;
  bool IsActive = true;
  bool IsAutoPlay = false;
  bool EnableBeforeForward = false;
  bool DisableAfterReverse = false;
  KivTweenDirection DirectionAutoPlay = KivTweenDirection::Forward;
  float Duration = 0.35f;
  bool SameInReverse = true;
  engine::Ease EaseForward = engine::Ease::OutBack;
  KivTweenStyle StyleForward = KivTweenStyle::Once;
  engine::LoopType LoopStyleForward = engine::LoopType::Yoyo;
  int LoopCountForward = -1;
  engine::Ease EaseReverse = engine::Ease::InBack;
  KivTweenStyle StyleReverse = KivTweenStyle::Once;
  engine::LoopType LoopStyleReverse = engine::LoopType::Yoyo;
  int LoopCountReverse = -1;
  KivTweenDelayWhenEvent DelayWhen = KivTweenDelayWhenEvent::None;
  float DelayTime = 0;
  KivTweenEventWhen EventStartWhen = KivTweenEventWhen::None;
  KivTweenEventWhen EventFinishWhen = KivTweenEventWhen::None;
  engine::Event<> OnStartEvent;
  engine::Event<> OnFinishEvent;
  // Set by the component: true from a play's start (after its delay) until its finish.
  bool Animating = false;
  // The animation of the latest play.
  engine::Tween MainTween;

  virtual void LoadInReset() {}
  virtual void LoadInAwake() {}
  virtual void PlayForward() = 0;
  virtual void PlayReverse() = 0;
  virtual void Play(bool forward);
  virtual void Stop(bool complete);
  virtual void SetCurrentValueToStart() = 0;
  virtual void SetCurrentValueToEnd() = 0;
  virtual void SetStartToCurrentValue() = 0;
  virtual void SetEndToCurrentValue() = 0;

  // MainTarget = this component's own rectangle when unset.
  void SetMainTarget();
  // The authoring set-up (what the scene builder runs once for a new component).
  void Reset();

 protected:
  struct PlaySettings {
    KivTweenStyle style;
    engine::Ease ease;
    engine::LoopType loopType;
    int loopCount;
  };
  PlaySettings SettingsFor(bool forward) const;
  // The play of every member: stop or reset, activate, create the tween, attach the steps.
  void PlayTween(bool forward);
  void PlayTween(bool forward, const PlaySettings& settings);
  // Writes the start value of this play into the property, at once.
  virtual void SetPropertyToStart(bool forward) = 0;
  // The library tween of the property to the end value of this play (empty without a target).
  virtual engine::Tween CreateTween(bool forward, const PlaySettings& settings) = 0;

  void Awake() override;
  void OnEnable() override;

 private:
  void StartStep(bool forward);
  void FinishStep(bool forward);
};

// The members' shared half: the start and end values of type T and how they are read and written.
template <class T>
class KivTweenUIValue : public KivTweenUI {
 public:
  T FromValue{};
  T ToValue{};

  void PlayForward() override { PlayTween(true); }
  void PlayReverse() override { PlayTween(false); }
  void SetCurrentValueToStart() override { ReadOwn(FromValue); }
  void SetCurrentValueToEnd() override { ReadOwn(ToValue); }
  void SetStartToCurrentValue() override { WriteOwn(FromValue); }
  void SetEndToCurrentValue() override { WriteOwn(ToValue); }

 protected:
  // The property on this component's own object (not MainTarget); false when it has none.
  virtual bool ReadOwn(T& out) const = 0;
  virtual void WriteOwn(const T& value) = 0;
  // The property of MainTarget.
  virtual void WriteTarget(const T& value) = 0;
  virtual engine::Tween TweenTarget(const T& end, bool forward, const PlaySettings& settings) = 0;

  virtual T StartOf(bool forward) const { return forward ? FromValue : ToValue; }
  virtual T EndOf(bool forward) const { return forward ? ToValue : FromValue; }
  void SetPropertyToStart(bool forward) override { WriteTarget(StartOf(forward)); }
  engine::Tween CreateTween(bool forward, const PlaySettings& settings) override {
    return TweenTarget(EndOf(forward), forward, settings);
  }
};

}  // namespace game

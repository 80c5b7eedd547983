#pragma once
// KivTweenUIControl: plays a list of KivTweenUI members together as one parallel group, with the
// group's own delay, events and activation of its target (screens show and hide through it).
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "framework/tween/tween_ui.h"

namespace game {

class KivTweenUIControl : public engine::Behaviour {
 public:
  KivTweenGroupTween Group = KivTweenGroupTween::Show;
  engine::GameObject* MainTarget = nullptr;
  bool IsActive = true;
  bool EnableBeforeForward = true;
  bool DisableAfterReverse = true;
  KivTweenDelayWhenEvent DelayWhen = KivTweenDelayWhenEvent::None;
  float DelayTime = 0;
  KivTweenEventWhen EventStartWhen = KivTweenEventWhen::None;
  KivTweenEventWhen EventFinishWhen = KivTweenEventWhen::None;
  engine::Event<> OnStartEvent;
  engine::Event<> OnFinishEvent;
  std::vector<engine::Ref<KivTweenUI>> ListTween;
  // Set by the component.
  bool Animating = false;
  // Of the last group play: every member with its loops and delays, not the group's own delay.
  float Duration = 0;

  void PlayForward();
  void PlayReverse();
  void Stop(bool complete);

  // Authoring: collects the members of this Group on this object and its active descendants,
  // ordered by TweenIndex.
  void AddTween();
  void ResetListTween();
  void RemoveAllTween();
  // The authoring set-up.
  void Reset();

 private:
  void PlayGroup(bool forward);

  engine::Sequence _group;
};

}  // namespace game

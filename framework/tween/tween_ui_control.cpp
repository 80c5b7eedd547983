/*
 * Runs the members in ListTween side by side by joining their tweens into one sequence. PlayGroup
 * starts each member first, then adds the group's delay, events and target activation around them.
 * ListTween is filled beforehand by AddTween or by hand; an empty list makes a play do nothing,
 * activation included.
 */
#include "framework/tween/tween_ui_control.h"

#include <algorithm>

#include "engine/tween/tween_manager.h"

namespace game {

namespace {
// Goes depth first, parents before children. An inactive child is skipped with its whole subtree,
// but the starting object's own state is not checked.
void CollectMembers(engine::GameObject* go, KivTweenGroupTween group, std::vector<engine::Ref<KivTweenUI>>& out) {
  for (KivTweenUI* member : go->GetComponents<KivTweenUI>())
    if (member->Group == group) out.emplace_back(member);
  for (const auto& child : go->children())
    if (child->activeSelf()) CollectMembers(child.get(), group, out);
}
}  // namespace

void KivTweenUIControl::PlayForward() { PlayGroup(true); }
void KivTweenUIControl::PlayReverse() { PlayGroup(false); }

void KivTweenUIControl::PlayGroup(bool forward) {
  if (!IsActive || ListTween.empty()) return;
  if (!MainTarget) MainTarget = gameObject();
  // Done here and not in OnStart, so the target is already active while the group's delay runs.
  if (forward && EnableBeforeForward) MainTarget->SetActive(true);

  // An earlier group is left alone: its members are restarted by their own plays.
  engine::Sequence group = engine::TweenManager::Current().CreateSequence();
  for (const auto& ref : ListTween) {
    KivTweenUI* member = ref.Get();
    if (!member) continue;
    if (forward)
      member->PlayForward();
    else
      member->PlayReverse();
    if (member->MainTween.IsActive()) group.Join(member->MainTween);
  }
  // Read before SetDelay so that DelayTime stays out: parallel members of 0.3 and 0.5 seconds give
  // 0.5.
  Duration = group.Duration();
  group.SetDelay(AppliesTo(DelayWhen, forward) ? DelayTime : 0).SetLink(this);
  group.OnStart([this, forward] {
    if (AppliesTo(EventStartWhen, forward)) OnStartEvent.Invoke();
    Animating = true;
  });
  group.OnComplete([this, forward] {
    // The event comes before the deactivation below, so its listeners still find the target as the
    // play left it.
    if (AppliesTo(EventFinishWhen, forward)) OnFinishEvent.Invoke();
    Animating = false;
    if (!forward && DisableAfterReverse && MainTarget) MainTarget->SetActive(false);
  });
  group.Play();
  _group = group;
}

void KivTweenUIControl::Stop(bool complete) {
  if (_group.IsActive()) _group.Kill(complete);
}

void KivTweenUIControl::AddTween() {
  ListTween.clear();
  CollectMembers(gameObject(), Group, ListTween);
  // Stable, so members with equal TweenIndex keep the order in which they were collected.
  std::stable_sort(ListTween.begin(), ListTween.end(),
                   [](const auto& a, const auto& b) { return a->TweenIndex < b->TweenIndex; });
}

void KivTweenUIControl::ResetListTween() { ListTween.clear(); }

void KivTweenUIControl::RemoveAllTween() {
  for (const auto& ref : ListTween)
    if (KivTweenUI* member = ref.Get()) engine::DestroyImmediate(member);
  ListTween.clear();
}

void KivTweenUIControl::Reset() {
  if (!MainTarget) MainTarget = gameObject();
}

}  // namespace game

/*
 * Holds timed callbacks and value ramps in two lists and walks them against the controller's
 * PlayingTime at each update. Entries fire in list order, not by timestamp, and leave the list
 * once done. The shared pointer returned on adding is the handle for removing an entry early.
 */
#include "gameplay/action_controller.h"

#include <algorithm>

#include "gameplay/gameplay_controller.h"

namespace game {

namespace {
// While idle the lists are kept untouched, so entries added before the run starts wait for it.
bool Idle(const GameplayController* c) { return !c || c->GameplayState == GameplayState::None; }

template <class T>
void EraseFirst(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  // Matches by pointer identity, not by content; an entry that has already fired is simply not
  // found.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
}  // namespace

std::shared_ptr<GameplayAction> ActionController::AddTimeAction(float timestamp, std::function<void()> action) {
  auto a = std::make_shared<GameplayAction>(GameplayAction{timestamp, std::move(action)});
  GameplayActions.push_back(a);
  return a;
}

void ActionController::RemoveTimeAction(const std::shared_ptr<GameplayAction>& timeAction) {
  EraseFirst(GameplayActions, timeAction);
}

void ActionController::BatchedUpdate() {
  GameplayController* c = Controller();
  if (GameplayActions.empty() || Idle(c)) return;
  // Indexed walk: a callback may append (reached in this walk) or remove entries.
  for (size_t i = 0; i < GameplayActions.size();) {
    // This copy keeps the action alive once the list lets go of it.
    std::shared_ptr<GameplayAction> a = GameplayActions[i];
    if (a->Timestamp > c->PlayingTime) {
      ++i;
      continue;
    }
    // Erased before the call, so the callback sees a list without its own entry. The index stays
    // put because the next entry has moved into this slot.
    GameplayActions.erase(GameplayActions.begin() + static_cast<long>(i));
    if (a->Action) a->Action();
  }
}

std::shared_ptr<GameplayTweenAction> TweenActionController::AddTimeTweenAction(float timestamp, float duration,
                                                                               float from, float to,
                                                                               std::function<void(float)> process) {
  auto a = std::make_shared<GameplayTweenAction>(GameplayTweenAction{timestamp, duration, from, to, std::move(process)});
  GameplayTimeTweenActions.push_back(a);
  return a;
}

void TweenActionController::RemoveTimeTweenAction(const std::shared_ptr<GameplayTweenAction>& tweenAction) {
  EraseFirst(GameplayTimeTweenActions, tweenAction);
}

void TweenActionController::BatchedUpdate() {
  GameplayController* c = Controller();
  if (GameplayTimeTweenActions.empty() || Idle(c)) return;
  const float now = c->PlayingTime;
  for (size_t i = 0; i < GameplayTimeTweenActions.size();) {
    std::shared_ptr<GameplayTweenAction> a = GameplayTimeTweenActions[i];
    if (a->Timestamp > now) {
      ++i;
      continue;
    }
    // Tested before the division below, so a zero Duration never divides: it ends on the first
    // update that reaches Timestamp. The last call passes To exactly, even when a long frame skips
    // the whole ramp.
    if (now >= a->Timestamp + a->Duration) {
      GameplayTimeTweenActions.erase(GameplayTimeTweenActions.begin() + static_cast<long>(i));
      if (a->UpdateAction) a->UpdateAction(a->To);
      continue;
    }
    // With Timestamp 8, Duration 2 and a ramp from 0 to 1, a time of 8.5 gives f = 0.25 and the
    // value 0.25.
    const float f = std::clamp((now - a->Timestamp) / a->Duration, 0.0f, 1.0f);
    if (a->UpdateAction) a->UpdateAction(a->From + f * (a->To - a->From));
    ++i;
  }
}

}  // namespace game

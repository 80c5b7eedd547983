#include "flow/deferred_action_controller.h"

#include <algorithm>

#include "engine/core/object.h"

namespace game {

DeferredActionList::Id DeferredActionList::Add(Action action) {
  Id id = _nextId++;
  _entries.push_back({id, std::make_shared<const Action>(std::move(action))});
  return id;
}

void DeferredActionList::Remove(Id id) {
  std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

void DeferredActionController::RunFirst(DeferredActionList& list) {
  if (list._entries.empty()) return;
  // Taken out before it runs, so a callback may edit the queue freely.
  auto action = std::move(list._entries.front().action);
  list._entries.erase(list._entries.begin());
  if (action && *action) (*action)();
}

void DeferredActionController::BatchedUpdate() {
  // A duplicate waiting for its destruction does nothing.
  if (!IsLiveInstance()) {
    engine::Destroy(this);
    return;
  }
  if (!Actions.empty()) {
    _snapshot.clear();
    _snapshot.swap(Actions._entries);  // callbacks added meanwhile wait for the next frame
    for (const auto& entry : _snapshot)
      if (*entry.action) (*entry.action)();
  }
  RunFirst(ActionsPerFrame1);
  RunFirst(ActionsPerFrame2);
  if (!Updates.empty()) {
    _snapshot.assign(Updates._entries.begin(), Updates._entries.end());
    for (const auto& entry : _snapshot)
      if (*entry.action) (*entry.action)();
  }
  _snapshot.clear();
}

}  // namespace game

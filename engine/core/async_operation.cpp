/*
 * Finishes an operation once and hands it to its waiting callbacks.
 */
#include "engine/core/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (_done)
    callback(*this);
  else
    _completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (_done) return;
  // Set before the callbacks run, so one registered from inside them runs at once.
  _done = true;
  _progress = 1;
  auto callbacks = std::move(_completed);
  _completed.clear();
  for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine

#pragma once
// AsyncOperation: work that completes over several frames (scene loads, downloads, packages).
// Polled on the main thread; `completed` callbacks run once, on the frame it finishes.
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return _done; }
  float progress() const { return _progress; }
  // Scene loads stop at 0.9 until this is true.
  bool allowSceneActivation = true;
  // Runs at once when the operation is already done.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 protected:
  void SetProgress(float value) { _progress = value; }
  void Complete();

 private:
  bool _done = false;
  float _progress = 0;
  std::vector<std::function<void(AsyncOperation&)>> _completed;
};

}  // namespace engine

#pragma once
// Keeps the running routines of a world and resumes them at the frame loop's two routine steps.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineState {
  RoutineId id = 0;
  Component* owner = nullptr;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost routine, the one that is suspended
  RoutineWait wait;
  bool running = false;
  bool finished = false;
  bool cancelled = false;
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  // Resumes the routines whose wait is over: the frame/time waits, or the end-of-frame ones.
  void ResumeWaiting(const FrameClock& clock, bool endOfFrame);
  size_t RunningCount() const;

 private:
  void Resume(RoutineState& state);
  void Cancel(RoutineState& state);
  void Compact();

  std::vector<std::unique_ptr<RoutineState>> _states;
  RoutineId _nextId = 1;
  int _passDepth = 0;
};

}  // namespace engine

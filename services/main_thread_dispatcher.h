#pragma once
// MainThreadDispatcher: lets any thread hand work to the main thread. Actions queued for the next
// per-frame, late per-frame or fixed-step call run there in order; routines start there. The
// queues are process-wide and locked one by one; the persistent "MainThreadExecuter" object that
// drains them is created on demand by Instance() (from the main thread).
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class MainThreadDispatcher : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "MainThreadExecuter";

  static MainThreadDispatcher* Instance();

  static void Enqueue(std::function<void()> action);
  static void EnqueueLate(std::function<void()> action);
  static void EnqueueFixed(std::function<void()> action);
  // The routine is made on the main thread (a coroutine belongs to the thread that resumes it).
  static void EnqueueRoutine(std::function<engine::Routine()> makeRoutine);

 protected:
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  unsigned Phases() const override { return engine::kPhaseUpdate | engine::kPhaseLateUpdate | engine::kPhaseFixedUpdate; }

 private:
  struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> actions;
  };
  static Queue& UpdateQueue();
  static Queue& LateQueue();
  static Queue& FixedQueue();
  static void Push(Queue& queue, std::function<void()> action);
  // Copies the queue under its lock, clears it, and runs the copy outside the lock.
  void Drain(Queue& queue);

  std::vector<std::function<void()>> _running;
};

}  // namespace game

/*
 * Collects actions from other threads in three locked queues and runs them from the matching
 * engine phase. The queues do not depend on the component, so work can be queued before it exists
 * and waits until an instance drains it.
 */
#include "services/main_thread_dispatcher.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

namespace {
engine::Ref<MainThreadDispatcher> g_instance;
}

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  if (!g_instance) {
    // A dispatcher already in the world is adopted first, so a second one is not created beside
    // it.
    if (MainThreadDispatcher* found = engine::World::Current()->FindObjectOfType<MainThreadDispatcher>()) {
      g_instance = found;
    } else {
      engine::GameObject* go = engine::GameObject::Create(kObjectName);
      engine::DontDestroyOnLoad(go);
      g_instance = go->AddComponent<MainThreadDispatcher>();
    }
  }
  return g_instance.Get();
}

// A function-local static is built on first use, and C++ makes that construction thread-safe, so
// any thread may be the first to enqueue.
MainThreadDispatcher::Queue& MainThreadDispatcher::UpdateQueue() {
  static Queue queue;
  return queue;
}
MainThreadDispatcher::Queue& MainThreadDispatcher::LateQueue() {
  static Queue queue;
  return queue;
}
MainThreadDispatcher::Queue& MainThreadDispatcher::FixedQueue() {
  static Queue queue;
  return queue;
}

void MainThreadDispatcher::Push(Queue& queue, std::function<void()> action) {
  // Calling an empty std::function throws, so it is kept out of the queue.
  if (!action) return;
  std::lock_guard guard(queue.lock);
  queue.actions.push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Push(UpdateQueue(), std::move(action)); }
void MainThreadDispatcher::EnqueueLate(std::function<void()> action) { Push(LateQueue(), std::move(action)); }
void MainThreadDispatcher::EnqueueFixed(std::function<void()> action) { Push(FixedQueue(), std::move(action)); }

void MainThreadDispatcher::EnqueueRoutine(std::function<engine::Routine()> makeRoutine) {
  if (!makeRoutine) return;
  Enqueue([makeRoutine = std::move(makeRoutine)] {
    if (MainThreadDispatcher* self = g_instance.Get()) self->StartRoutine(makeRoutine());
  });
}

void MainThreadDispatcher::Drain(Queue& queue) {
  {
    std::lock_guard guard(queue.lock);
    if (queue.actions.empty()) return;
    // Swapping keeps the lock short. Running the actions after its release lets an action enqueue
    // more work without deadlocking; that work waits for the next drain of its queue.
    _running.swap(queue.actions);
  }
  for (auto& action : _running) action();
  _running.clear();
}

void MainThreadDispatcher::Update() { Drain(UpdateQueue()); }
void MainThreadDispatcher::LateUpdate() { Drain(LateQueue()); }
void MainThreadDispatcher::FixedUpdate() { Drain(FixedQueue()); }

}  // namespace game

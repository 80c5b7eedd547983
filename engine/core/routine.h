#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   engine::Routine Blink(Image* image) {
//     co_await engine::Seconds(0.5f);      // scaled time
//     auto ready = engine::Until([&] { return done; });
//     co_await ready;
//     co_await OtherRoutine();              // runs a nested routine to its end
//   }
//   component->StartRoutine(Blink(image));
//
// Name a wait that owns something (Until's callable, WaitFor's operation) in a local, then
// co_await it: GCC 12 destroys such a temporary twice when it is built inside the co_await
// expression (a use-after-free; clang gets it right).
//
// A routine runs synchronously until its first wait. Waits resume in the routine step of the frame
// (after Update), EndOfFrame() in the step after rendering. A routine dies with its owner, when
// the owner's object is deactivated, and by StopRoutine / StopAllRoutines.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
struct RoutineState;

// What a suspended routine waits for. Checked by RoutineScheduler.
struct RoutineWait {
  enum class Kind { Frames, Seconds, SecondsRealtime, Until, EndOfFrame };
  Kind kind = Kind::Frames;
  int resumeFrame = 0;  // never resumed before this frame
  double untilTime = 0;
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_handle); }
  Handle Release() { return std::exchange(_handle, {}); }

  // co_await on a routine runs it as a nested routine of the awaiting one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() & noexcept { return {_handle}; }
  Awaiter operator co_await() && noexcept { return {_handle}; }

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

// The awaitable every wait below returns.
struct WaitAwaiter {
  RoutineWait wait;
  bool ready = false;
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Frames(int n);                // n <= 0 does not wait
WaitAwaiter Seconds(float seconds);       // scaled game time; waits at least until the next frame
WaitAwaiter SecondsRealtime(float seconds);
WaitAwaiter Until(std::function<bool()> predicate);  // first checked on the next frame
WaitAwaiter EndOfFrame();
// Until the operation is done (no wait at all when it already is).
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine

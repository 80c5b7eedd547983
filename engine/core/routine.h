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

// A nested routine takes over from the one awaiting it by symmetric transfer, which compiles to
// tail calls. WebAssembly in the page has no tail calls to give (nor does the loop-keeping
// transform of the web build take them), so there the routines resume each other by plain calls.
#ifndef TT_ROUTINE_TAIL_CALLS
#ifdef __EMSCRIPTEN__
#define TT_ROUTINE_TAIL_CALLS 0
#else
#define TT_ROUTINE_TAIL_CALLS 1
#endif
#endif

class Routine {
 public:
#if TT_ROUTINE_TAIL_CALLS
  using Transfer = std::coroutine_handle<>;
#else
  using Transfer = void;
#endif
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    bool runningInline = false;  // without tail calls: run by the awaiting routine's co_await

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      Transfer await_suspend(std::coroutine_handle<promise_type> h) noexcept;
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
#if TT_ROUTINE_TAIL_CALLS
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
#else
    bool await_suspend(Handle parent) noexcept;  // false: the child is done, the parent goes on
#endif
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

/*
 * Runs coroutines as chains of nested routines, with one RoutineState per chain. Start resumes a
 * routine up to its first wait; the wait's awaiter stores its condition in the state, and
 * ResumeWaiting later tests that condition and resumes the chain. The state's leaf names the
 * coroutine to resume: it moves to the child when a routine awaits another, and back to the parent
 * when the child ends. Stopping destroys the top frame, or only sets a flag while the chain is
 * running. Finished states stay in the list until no pass is using it.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace engine {

#if TT_ROUTINE_TAIL_CALLS
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && p.state && !p.state->cancelled) {
    p.state->leaf = p.continuation;
    return p.continuation;
  }
  // Nothing to hand over to: the no-op handle returns control to RoutineScheduler::Resume, which
  // then finds the top routine done or the state cancelled.
  return std::noop_coroutine();
}
#else
void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (!p.continuation || !p.state || p.state->cancelled) return;
  p.state->leaf = p.continuation;
  // Finished within the parent's co_await: the parent goes on when that returns. Finished later,
  // resumed by the scheduler: the parent goes on from here. h may be gone once it has.
  if (!p.runningInline) p.continuation.resume();
}
#endif

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine stopped by an error: " + what);
  // The coroutine still reaches its final suspend after this. The flag keeps FinalAwaiter from
  // continuing the parent, and makes Resume destroy the whole chain.
  if (state) state->cancelled = true;
}

#if TT_ROUTINE_TAIL_CALLS
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  RoutineState* state = parent.promise().state;
  child.promise().state = state;
  child.promise().continuation = parent;
  if (state) state->leaf = child;
  return child;
}
#else
bool Routine::Awaiter::await_suspend(Handle parent) noexcept {
  RoutineState* state = parent.promise().state;
  child.promise().state = state;
  child.promise().continuation = parent;
  if (state) state->leaf = child;
  // Tells the child's FinalAwaiter not to resume the parent, which is still inside this call. Once
  // the child has suspended on a wait the flag is dropped, because from then on the scheduler
  // resumes the child and the parent must be continued from its end.
  child.promise().runningInline = true;
  child.resume();
  // Done: the parent goes on at once, unless an error stopped the routine (then it stays put).
  if (child.done()) return state && state->cancelled;
  child.promise().runningInline = false;
  return true;
}
#endif

// Replaces the state's previous wait. When ready was set, await_ready skips this call and the
// stored wait goes unused.
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  if (RoutineState* state = h.promise().state) state->wait = std::move(wait);
}

static const FrameClock& CurrentClock() { return World::Current()->clock(); }

WaitAwaiter NextFrame() { return Frames(1); }

WaitAwaiter Frames(int n) {
  WaitAwaiter a;
  a.ready = n <= 0;
  a.wait.kind = RoutineWait::Kind::Frames;
  // Made on frame 10, Frames(3) resumes no earlier than frame 13. The count runs from this call,
  // not from the co_await, which matters for a wait kept in a local.
  a.wait.resumeFrame = CurrentClock().frameCount + n;
  return a;
}

WaitAwaiter Seconds(float seconds) {
  WaitAwaiter a;
  a.wait.kind = RoutineWait::Kind::Seconds;
  // The frame floor applies besides the time, so Seconds(0) still gives up the current frame.
  a.wait.resumeFrame = CurrentClock().frameCount + 1;
  a.wait.untilTime = CurrentClock().time + seconds;
  return a;
}

WaitAwaiter SecondsRealtime(float seconds) {
  WaitAwaiter a;
  a.wait.kind = RoutineWait::Kind::SecondsRealtime;
  a.wait.resumeFrame = CurrentClock().frameCount + 1;
  a.wait.untilTime = CurrentClock().realtime + seconds;
  return a;
}

WaitAwaiter Until(std::function<bool()> predicate) {
  WaitAwaiter a;
  a.wait.kind = RoutineWait::Kind::Until;
  a.wait.resumeFrame = CurrentClock().frameCount + 1;
  a.wait.predicate = std::move(predicate);
  return a;
}

WaitAwaiter EndOfFrame() {
  WaitAwaiter a;
  a.wait.kind = RoutineWait::Kind::EndOfFrame;
  // The current frame, without + 1, so that this frame's own end-of-frame pass can already resume
  // it.
  a.wait.resumeFrame = CurrentClock().frameCount;
  return a;
}

WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
  // The lambda's copy of the pointer keeps the operation alive for as long as the wait is stored.
  WaitAwaiter a = Until([operation] { return !operation || operation->isDone(); });
  a.ready = !operation || operation->isDone();
  return a;
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : _states)
    if (!s->finished && s->top) s->top.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  // Ids count up from 1, so 0 can stand for "nothing was started".
  if (!h) return 0;
  auto state = std::make_unique<RoutineState>();
  state->id = _nextId++;
  state->owner = owner;
  state->top = h;
  state->leaf = h;
  h.promise().state = state.get();
  RoutineState* raw = state.get();
  // Copied now because Compact below frees the state if the routine already ended in its first
  // part.
  RoutineId id = raw->id;
  _states.push_back(std::move(state));
  ++_passDepth;  // keep raw alive while it runs its first part
  Resume(*raw);
  if (--_passDepth == 0) Compact();
  return id;
}

void RoutineScheduler::Resume(RoutineState& state) {
  state.running = true;
  // Only the innermost routine is resumed, but completion is judged on the top one: a nested
  // routine's end just moves leaf back to its parent.
  state.leaf.resume();
  state.running = false;
  if (state.top.done() || state.cancelled) {
    state.top.destroy();
    state.finished = true;
  }
}

// A coroutine may only be destroyed while suspended, hence the flag for a running one. The
// finished test keeps a second stop from destroying the frame twice.
void RoutineScheduler::Cancel(RoutineState& state) {
  if (state.finished) return;
  if (state.running) {
    state.cancelled = true;  // destroyed by Resume once it suspends
    return;
  }
  state.top.destroy();
  state.finished = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : _states)
    if (s->id == id) Cancel(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i]->owner == owner) Cancel(*_states[i]);
}

void RoutineScheduler::ResumeWaiting(const FrameClock& clock, bool endOfFrame) {
  ++_passDepth;
  // Resumed routines may start others, which append to the list. Those have already run their
  // first part in Start, so the pass leaves them for a later one. Entries are not erased while
  // _passDepth is above zero, so indices below n stay valid.
  const size_t n = _states.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& s = *_states[i];
    if (s.finished || s.running) continue;
    const RoutineWait& w = s.wait;
    if (endOfFrame != (w.kind == RoutineWait::Kind::EndOfFrame)) continue;
    if (clock.frameCount < w.resumeFrame) continue;
    bool ready = true;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds: ready = clock.time >= w.untilTime; break;
      case RoutineWait::Kind::SecondsRealtime: ready = clock.realtime >= w.untilTime; break;
      case RoutineWait::Kind::Until: ready = !w.predicate || w.predicate(); break;
      default: break;
    }
    // The predicate is foreign code and may have stopped this very routine, so finished is tested
    // again before the handle is used.
    if (ready && !s.finished) Resume(s);
  }
  if (--_passDepth == 0) Compact();
}

// Called only when _passDepth is back to zero; erasing earlier would shift the entries under an
// outer loop and free a state still in use.
void RoutineScheduler::Compact() {
  _states.erase(std::remove_if(_states.begin(), _states.end(), [](const auto& s) { return s->finished; }),
                _states.end());
}

size_t RoutineScheduler::RunningCount() const {
  return std::count_if(_states.begin(), _states.end(), [](const auto& s) { return !s->finished; });
}

}  // namespace engine

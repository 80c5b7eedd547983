/*
 * Pins down when a coroutine started on a behaviour runs, waits and ends. StartRoutine runs the
 * body at once up to its first unfinished wait, and the world's steps resume it from there. The
 * routines leave lines in a Log or raise a counter, from which the tests read order and frame.
 * Where a test keeps a Log, it is declared before the TestWorld, so it outlives the routines and
 * hosts that refer to it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using engine::Routine;
using Log = std::vector<std::string>;

namespace {

// Owner for the routines. It writes a line in LateUpdate only once log is set, so tests that leave
// it null see their routines' lines alone.
struct Host : engine::Behaviour {
  Log* log = nullptr;
  void LateUpdate() override {
    if (log) log->push_back("LateUpdate");
  }
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }
};

Routine Steps(Log& log, engine::WaitAwaiter (*wait)()) {
  log.push_back("begin");
  co_await wait();
  log.push_back("after:" + std::to_string(engine::Time::frameCount()));
}

Routine WaitFrames(Log& log, int n) {
  co_await engine::Frames(n);
  log.push_back("frame " + std::to_string(engine::Time::frameCount()));
}

Routine WaitSeconds(Log& log, float s, bool realtime) {
  if (realtime)
    co_await engine::SecondsRealtime(s);
  else
    co_await engine::Seconds(s);
  log.push_back("frame " + std::to_string(engine::Time::frameCount()));
}

Routine Child(Log& log) {
  log.push_back("child begin");
  co_await engine::NextFrame();
  log.push_back("child end");
}

Routine Parent(Log& log) {
  log.push_back("parent begin");
  co_await Child(log);
  log.push_back("parent end");
}

// Counts before it waits, so starting it gives 1 and each step adds one.
Routine Forever(int& count) {
  for (;;) {
    ++count;
    co_await engine::NextFrame();
  }
}

}  // namespace

TEST(Routine, RunsAtOnceUntilItsFirstWaitThenResumesNextFrame) {
  Log log;
  tt::test::TestWorld tw;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  host->StartRoutine(Steps(log, engine::NextFrame));
  EXPECT_EQ(log, (Log{"begin"}));
  tw.Step();
  EXPECT_EQ(log, (Log{"begin", "after:1"}));
}

TEST(Routine, FrameAndTimeWaits) {
  struct Case {
    const char* name;
    // A factory, not a ready routine, because each case's log exists only inside the loop.
    std::function<Routine(Log&)> make;
    float timeScale;
    std::string expected;  // the frame it resumes on, at 0.1 s per frame
  };
  // Seconds(0.35) is still short after frame 3 (0.3 s) and resumes on frame 4 (0.4 s). At half
  // speed a frame adds 0.05 s, which makes it frame 7, while the realtime wait stays at 4.
  const Case cases[] = {
      {"Frames(3)", [](Log& l) { return WaitFrames(l, 3); }, 1, "frame 3"},
      {"Frames(0) runs now", [](Log& l) { return WaitFrames(l, 0); }, 1, "frame 0"},
      {"Seconds(0.35)", [](Log& l) { return WaitSeconds(l, 0.35f, false); }, 1, "frame 4"},
      {"Seconds(0) waits a frame", [](Log& l) { return WaitSeconds(l, 0, false); }, 1, "frame 1"},
      {"Seconds(0.35) at half speed", [](Log& l) { return WaitSeconds(l, 0.35f, false); }, 0.5f, "frame 7"},
      {"SecondsRealtime ignores scale", [](Log& l) { return WaitSeconds(l, 0.35f, true); }, 0.5f, "frame 4"},
  };
  for (const Case& c : cases) {
    Log log;
    tt::test::TestWorld tw;
    engine::Time::SetTimeScale(c.timeScale);
    GameObject::Create("h")->AddComponent<Host>()->StartRoutine(c.make(log));
    tw.Steps(10, 0.1);
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_EQ(log[0], c.expected) << c.name;
  }
}

TEST(Routine, UntilIsFirstCheckedOnTheNextFrame) {
  Log log;
  tt::test::TestWorld tw;
  int checks = 0;
  bool ready = true;
  // The coroutine reaches the captures through this closure and does not copy them, so the closure
  // needs a name and must live through the steps below. A temporary would leave them dangling.
  auto routine = [&]() -> Routine {
    auto wait = engine::Until([&] {
      ++checks;
      return ready;
    });
    co_await wait;
    log.push_back("done");
  };
  GameObject::Create("h")->AddComponent<Host>()->StartRoutine(routine());
  // The condition holds from the start, yet it is not tested until the next frame.
  EXPECT_EQ(checks, 0);
  tw.Step();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(log, (Log{"done"}));
}

TEST(Routine, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  Log log;
  tt::test::TestWorld tw;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  host->log = &log;
  tw.Step();
  // Drops the LateUpdate line of the frame just run, so the log compared below covers a single
  // frame.
  log.clear();
  auto routine = [&]() -> Routine {
    co_await engine::NextFrame();
    log.push_back("frame");
    co_await engine::EndOfFrame();
    log.push_back("end of frame");
  };
  host->StartRoutine(routine());
  tw.Step();
  // NextFrame resumes ahead of LateUpdate, and an EndOfFrame wait begun there is met in the same
  // frame, not the following one.
  EXPECT_EQ(log, (Log{"frame", "LateUpdate", "end of frame"}));
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Log log;
  tt::test::TestWorld tw;
  GameObject::Create("h")->AddComponent<Host>()->StartRoutine(Parent(log));
  EXPECT_EQ(log, (Log{"parent begin", "child begin"}));
  tw.Step();
  // One step finishes both: the parent goes on in the same frame in which its child ends.
  EXPECT_EQ(log, (Log{"parent begin", "child begin", "child end", "parent end"}));
}

TEST(Routine, StopsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<void(Host*)> stop;
  };
  const Case cases[] = {
      {"StopAllRoutines", [](Host* h) { h->StopAllRoutines(); }},
      {"deactivation", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"parent deactivation",
       [](Host* h) {
         // Only the parent is switched off, so the host's object becomes inactive through its
         // hierarchy and not by its own SetActive.
         auto* p = GameObject::Create("p");
         h->gameObject()->SetParent(p);
         p->SetActive(false);
       }},
      {"destruction", [](Host* h) { engine::DestroyImmediate(h->gameObject()); }},
  };
  for (const Case& c : cases) {
    tt::test::TestWorld tw;
    int count = 0;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartRoutine(Forever(count));
    tw.Steps(2);
    // One count at the start and two from the steps.
    EXPECT_EQ(count, 3) << c.name;
    c.stop(host);
    tw.Steps(3);
    EXPECT_EQ(count, 3) << c.name;
    // The routine is removed, not merely paused, so it could not carry on if the object became
    // active again.
    EXPECT_EQ(tw.world().routines().RunningCount(), 0u) << c.name;
  }
}

TEST(Routine, DisablingTheBehaviourKeepsItsRoutinesRunning) {
  tt::test::TestWorld tw;
  int count = 0;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  host->StartRoutine(Forever(count));
  host->SetEnabled(false);
  tw.Steps(2);
  EXPECT_EQ(count, 3);
}

TEST(Routine, ARoutineCanStopItselfAndStopOneById) {
  Log log;
  tt::test::TestWorld tw;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  auto selfStopping = [&]() -> Routine {
    log.push_back("a");
    co_await engine::NextFrame();
    // Called from inside the routine being stopped, so its frame must survive until the next
    // co_await; only then does it end, before "never".
    host->StopAllRoutines();
    log.push_back("b");  // the current step still finishes
    co_await engine::NextFrame();
    log.push_back("never");
  };
  host->StartRoutine(selfStopping());
  tw.Steps(3);
  EXPECT_EQ(log, (Log{"a", "b"}));

  int count = 0;
  auto id = host->StartRoutine(Forever(count));
  host->StopRoutine(id);
  tw.Steps(2);
  // The one count comes from the run inside StartRoutine, before the stop.
  EXPECT_EQ(count, 1);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
  tt::test::TestWorld tw;
  engine::LogCapture capture;
  auto* go = GameObject::Create("sleeping");
  auto* host = go->AddComponent<Host>();
  go->SetActive(false);
  int count = 0;
  // An id of 0 means the start was refused. The body does not run even up to its first wait, so
  // count stays 0.
  EXPECT_EQ(host->StartRoutine(Forever(count)), 0u);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "sleeping"));
}

TEST(Routine, AnErrorInsideARoutineIsLoggedAndEndsIt) {
  tt::test::TestWorld tw;
  engine::LogCapture capture;
  auto failing = []() -> Routine {
    // Waiting first makes the throw happen in a later step and not inside StartRoutine. The
    // exception must not escape from that step.
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  };
  GameObject::Create("h")->AddComponent<Host>()->StartRoutine(failing());
  tw.Steps(2);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(tw.world().routines().RunningCount(), 0u);
}

// The safe form of a wait that owns a callable: named, then awaited. Built inside the co_await
// expression instead, GCC 12 destroys the closure twice (here: the count read 1083583384).
TEST(Routine, ANamedWaitReleasesWhatItsCallableOwnsOnce) {
  tt::test::TestWorld tw;
  auto token = std::make_shared<int>(0);
  bool flag = false;
  // Captures nothing and takes its data as parameters, which are copied into the coroutine's own
  // frame. That makes the number of owners countable.
  auto routine = [](std::shared_ptr<int> t, bool* f) -> Routine {
    auto set = engine::Until([t, f] { return *f; });
    co_await set;
  };
  GameObject::Create("h")->AddComponent<Host>()->StartRoutine(routine(token, &flag));
  tw.Steps(2);
  // The third owner is token itself.
  EXPECT_EQ(token.use_count(), 3);  // the routine's parameter and the wait's callable
  flag = true;
  tw.Steps(2);
  // Finishing the routine gives back both copies. Releasing the callable's copy twice would throw
  // this count off.
  EXPECT_EQ(token.use_count(), 1);
}

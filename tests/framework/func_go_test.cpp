/*
 * Checks the game object helpers: adding a component once, routines that run an action after
 * frames, seconds or a condition, and pointer actions on an event trigger. Routines are started on
 * a host behaviour and advance as the test world is stepped, so each result is tied to a frame
 * number. Pointer events come from simulated fingers and are seen after a step.
 */
#include "framework/util/func_go.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/event_trigger.h"
#include "tests/support/test_world.h"
#include "tests/support/ui_scene.h"

using game::KivFuncGO;

namespace {
// An empty behaviour, needed because a routine has to be started on a component.
struct Host : engine::Behaviour {};
}  // namespace

TEST(KivFuncGO, GetOrAddComponentAddsOnlyWhenMissing) {
  tt::test::TestWorld tw;
  auto* go = engine::GameObject::Create("go");
  Host* h = KivFuncGO::GetOrAddComponent<Host>(go);
  EXPECT_EQ(KivFuncGO::GetOrAddComponent<Host>(go), h);
  EXPECT_EQ(go->GetComponents<Host>().size(), 1u);
}

TEST(KivFuncGO, RoutinesRunTheirActionAtTheRightFrame) {
  struct Case {
    const char* name;
    std::function<engine::Routine(std::function<void()>)> make;
    int expectedFrame;  // at 0.1 s per frame, started at frame 0
  };
  // Declared outside the loop because the WaitRoutine case captures it by reference; each round
  // resets it.
  bool flag = false;
  // At 0.1 s per frame, 0.25 s has not passed at frame 2 (0.2 s) but has at frame 3 (0.3 s).
  // JumpFrame with 0 runs its action inside StartRoutine.
  const Case cases[] = {
      {"JumpFrame 0", [](auto a) { return KivFuncGO::JumpFrame(a, 0); }, 0},
      {"JumpFrame 10", [](auto a) { return KivFuncGO::JumpFrame(a, 10); }, 10},
      {"DelayRoutine 0.25", [](auto a) { return KivFuncGO::DelayRoutine(a, 0.25f); }, 3},
      {"DelayRoutine before/after", [](auto a) { return KivFuncGO::DelayRoutine(nullptr, a, 0.5f); }, 5},
      {"WaitRoutine", [&](auto a) { return KivFuncGO::WaitRoutine([&] { return flag; }, a); }, 4},
  };
  for (const Case& c : cases) {
    tt::test::TestWorld tw;
    flag = false;
    // Stays -1 if the action never runs, which matches no expected frame.
    int ranAt = -1;
    auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
    host->StartRoutine(c.make([&] { ranAt = engine::Time::frameCount(); }));
    for (int i = 0; i < 12; ++i) {
      // Set before the fourth step, so the waiting routine sees it in frame 4.
      if (i == 3) flag = true;
      tw.Step(0.1);
    }
    EXPECT_EQ(ranAt, c.expectedFrame) << c.name;
  }
}

TEST(KivFuncGO, DelayRoutineRunsTheFirstActionAtOnceAndCancelsTheSecondWithItsHost) {
  tt::test::TestWorld tw;
  int before = 0, after = 0;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  host->StartRoutine(KivFuncGO::DelayRoutine([&] { ++before; }, [&] { ++after; }, 0.2f));
  // No step has been made yet: the first action runs inside StartRoutine itself.
  EXPECT_EQ(before, 1);
  host->gameObject()->SetActive(false);
  // Half a second is well past the 0.2 s delay, so a routine that survived the deactivation would
  // have run its second action.
  tw.Steps(5, 0.1);
  EXPECT_EQ(after, 0);
}

TEST(KivFuncGO, AddEventTriggerRunsActionsForTheirPointerEventsOnly) {
  tt::test::UiScene ui;
  engine::GameObject* area = ui.Box("area", nullptr, {540, 1080}, {400, 400});
  int downs = 0, ups = 0;
  KivFuncGO::AddEventTrigger(area->transform(), engine::EventTriggerType::PointerDown, [&] { ++downs; });
  KivFuncGO::AddEventTrigger(area->transform(), engine::EventTriggerType::PointerUp, [&] { ++ups; });
  // Adds 10 rather than 1, so the total of 11 proves that both press actions ran, once each.
  KivFuncGO::AddEventTrigger(area->transform(), engine::EventTriggerType::PointerDown, [&] { downs += 10; });
  EXPECT_EQ(area->GetComponents<engine::EventTrigger>().size(), 1u) << "one trigger, several entries";

  ui.sim.FingerDown(0, {540, 1080});
  ui.tw.Step();
  EXPECT_EQ(downs, 11);
  EXPECT_EQ(ups, 0);
  ui.sim.FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(ups, 1);
  ui.Tap({100, 100});  // outside the area
  EXPECT_EQ(downs, 11);
}

// The wait's condition owns a share of token: once the routine is over exactly that share is
// released. Awaiting the wait as a temporary inside co_await made GCC 12 destroy the condition
// twice (a use-after-free under AddressSanitizer, a count off by one without it).
TEST(KivFuncGO, WaitRoutineReleasesWhatItsConditionOwnsOnce) {
  tt::test::TestWorld tw;
  auto token = std::make_shared<int>(0);
  bool flag = false, ran = false;
  auto* host = engine::GameObject::Create("h")->AddComponent<Host>();
  host->StartRoutine(KivFuncGO::WaitRoutine([token, &flag] { return flag; }, [&] { ran = true; }));
  // One share is the test's own and one belongs to the condition inside the routine; a stray copy
  // would make it 3.
  EXPECT_EQ(token.use_count(), 2);
  tw.Steps(2);
  EXPECT_EQ(token.use_count(), 2);
  flag = true;
  tw.Steps(2);
  EXPECT_TRUE(ran);
  // A count still at 2 would mean that the finished routine keeps its condition alive.
  EXPECT_EQ(token.use_count(), 1);
}

/*
 * Checks on which frames DeferredActionController runs queued callbacks: Actions together on the
 * next frame, the two per-frame queues one entry at a time, and Updates on each frame until
 * removed. Tests fill the lists, step the world and compare the tags and frame numbers that Mark's
 * callbacks recorded. The lists are static, so the fixture empties them before each test.
 */
#include "flow/deferred_action_controller.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace {

using game::DeferredActionController;

class DeferredActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // A callback left over from an earlier test would hold references to locals that no longer
    // exist.
    for (auto* list : {&DeferredActionController::Actions, &DeferredActionController::ActionsPerFrame1,
                       &DeferredActionController::ActionsPerFrame2, &DeferredActionController::Updates})
      list->Clear();
    ASSERT_NE(DeferredActionController::Instance(), nullptr);
  }
  // The frames on which each tag ran.
  std::vector<std::pair<std::string, int>> _ran;
  // The tag is copied into the callback, while the frame number is read when the callback runs,
  // not when it is queued.
  auto Mark(std::string tag) {
    return [this, tag] { _ran.emplace_back(tag, engine::Time::frameCount()); };
  }
  std::vector<std::pair<std::string, int>> Ran() const { return _ran; }
  tt::test::TestWorld _tw;
};

TEST_F(DeferredActions, ActionsRunOnceAndLateAdditionsWaitAFrame) {
  DeferredActionController::Actions.Add(Mark("a"));
  DeferredActionController::Actions.Add(nullptr);  // an unset callback is skipped
  // Adds to the list that is being run. The new entry must wait for frame first + 1, so a callback
  // that queues itself again cannot keep one frame busy forever.
  DeferredActionController::Actions.Add([this] {
    Mark("b")();
    DeferredActionController::Actions.Add(Mark("added while running"));
  });
  _tw.Step();
  int first = engine::Time::frameCount();
  _tw.Steps(3);
  EXPECT_EQ(Ran(), (std::vector<std::pair<std::string, int>>{{"a", first}, {"b", first}, {"added while running", first + 1}}));
  EXPECT_TRUE(DeferredActionController::Actions.empty());
}

TEST_F(DeferredActions, PerFrameQueuesRunOneEntryAFrameEach) {
  for (const char* tag : {"1a", "1b", "1c"}) DeferredActionController::ActionsPerFrame1.Add(Mark(tag));
  DeferredActionController::ActionsPerFrame2.Add(Mark("2a"));
  DeferredActionController::ActionsPerFrame2.Add(nullptr);
  DeferredActionController::ActionsPerFrame2.Add(Mark("2c"));
  _tw.Step();
  int f = engine::Time::frameCount();
  _tw.Steps(4);
  // An unset entry still uses up its queue's turn: the second queue runs 2a on f, nothing on f + 1
  // and 2c on f + 2. Within a frame the first queue goes before the second.
  EXPECT_EQ(Ran(), (std::vector<std::pair<std::string, int>>{
                       {"1a", f}, {"2a", f}, {"1b", f + 1}, {"1c", f + 2}, {"2c", f + 2}}));
}

TEST_F(DeferredActions, UpdatesRunEveryFrameUntilRemoved) {
  int count = 0;
  auto id = DeferredActionController::Updates.Add([&] { ++count; });
  int removedRuns = 0;
  // An update may remove itself while the list runs; the others still run this frame.
  game::DeferredActionList::Id self = 0;
  // The callback captures self by reference because the id is known only after Add returns; by the
  // first step it holds the real value.
  self = DeferredActionController::Updates.Add([&] {
    ++removedRuns;
    DeferredActionController::Updates.Remove(self);
  });
  _tw.Steps(4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(removedRuns, 1);
  DeferredActionController::Updates.Remove(id);
  _tw.Steps(2);
  EXPECT_EQ(count, 4);
}

TEST_F(DeferredActions, ADuplicateRunsNothingAndGoesAway) {
  int count = 0;
  DeferredActionController::Updates.Add([&] { ++count; });
  engine::LogCapture log;
  // The fixture already has an instance. If this second one ran the list too, three steps could
  // count up to six.
  auto* duplicate = engine::GameObject::Create("duplicate")->AddComponent<DeferredActionController>();
  engine::Ref<DeferredActionController> ref = duplicate;
  _tw.Steps(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(count, 3);  // once a frame, from the live instance only
}

}  // namespace

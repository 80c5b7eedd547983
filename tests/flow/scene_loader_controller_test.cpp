/*
 * Loads and unloads scenes through SceneLoaderController and checks its callbacks, their timing
 * and what is left afterwards. Registered builders give each scene one root object, and the
 * gameplay root also carries a Ticker whose counter shows whether the scene's routines still run.
 * Load and unload calls take callbacks, so the tests step the world until the finish callback has
 * come and only then look at the scenes.
 */
#include "flow/scene_loader_controller.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace {

using engine::SceneManager;
using game::SceneLoaderController;

// Counts frames in a routine, to show that unloading a scene ends what its objects started.
struct Ticker : engine::Behaviour {
  // Static, so it can be read after the component is gone. It also carries over between tests, so
  // only differences mean anything.
  static inline int ticks = 0;
  static engine::Routine Count() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  void Start() override { StartRoutine(Count()); }
};

class SceneLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {SceneLoaderController::LoadingScene, SceneLoaderController::MainScene,
                             SceneLoaderController::GameplayScene})
      SceneManager::RegisterBuilder(name, [name](engine::Scene&) {
        auto* go = engine::GameObject::Create(std::string(name) + " root");
        if (std::string(name) == SceneLoaderController::GameplayScene) go->AddComponent<Ticker>();
      });
  }
  tt::test::TestWorld _tw;
};

TEST_F(SceneLoader, LoadReportsRisingProgressThenWaitsHalfASecondOfRealTime) {
  // Scaled time stands still: the pause after loading must still end.
  engine::Time::SetTimeScale(0);
  std::vector<float> progress;
  std::vector<int> progressFrames;
  int started = 0, finished = 0;
  double readyAt = -1, finishedAt = -1;
  SceneLoaderController::LoadGameplayScene(
      [&] { ++started; },
      [&](float p) {
        progress.push_back(p);
        progressFrames.push_back(engine::Time::frameCount());
      },
      [&] {
        ++finished;
        finishedAt = engine::Time::realtimeAsDouble();
      });
  // Nothing has been stepped yet: the start callback and the first progress report come from
  // within the load call.
  EXPECT_EQ(started, 1);
  ASSERT_EQ(progress.size(), 1u);  // the first report comes at once
  EXPECT_EQ(progress[0], 0.0f);
  // 120 steps of 10 ms give 1.2 s of real time, which has to cover the load and the half-second
  // pause. Checking after each step dates the scene's arrival to within one step.
  for (int i = 0; i < 120; ++i) {
    _tw.Step(0.01);
    if (readyAt < 0 && SceneManager::GetSceneByName(SceneLoaderController::GameplayScene))
      readyAt = engine::Time::realtimeAsDouble();
  }
  // The time scale is global, so it is put back before the checks, where a failed ASSERT would
  // leave the test early.
  engine::Time::SetTimeScale(1);

  EXPECT_EQ(finished, 1);
  ASSERT_GE(progress.size(), 3u);
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1);  // one report per frame
  }
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  ASSERT_GE(readyAt, 0);
  // The small allowance absorbs rounding in the summed step times; the upper bound below grants
  // two steps of 10 ms.
  EXPECT_GE(finishedAt - readyAt, 0.5 - 1e-9);
  EXPECT_LE(finishedAt - readyAt, 0.5 + 0.02);
  // Added on top of what was loaded.
  EXPECT_GE(SceneManager::sceneCount(), 1);
}

TEST_F(SceneLoader, UnloadEndsTheSceneAndReportsAfterTheFrame) {
  bool loaded = false;
  // The main scene is there as a bystander: unloading the gameplay scene must leave it loaded.
  SceneLoaderController::LoadMainScene(nullptr);
  SceneLoaderController::LoadGameplayScene(nullptr, nullptr, [&] { loaded = true; });
  ASSERT_TRUE(_tw.StepUntil([&] { return loaded; }, 200));
  ASSERT_NE(SceneManager::GetSceneByName(SceneLoaderController::MainScene), nullptr);
  // A Ref turns false when its object is destroyed, so it can be tested after the unload, when a
  // plain pointer would dangle.
  engine::Ref<engine::GameObject> root = _tw.world().FindScene(SceneLoaderController::GameplayScene)->roots().front().get();
  ASSERT_TRUE(root);
  // Shows that the routine really runs before the unload. Otherwise the unchanged count at the end
  // would prove nothing.
  int ticksBefore = Ticker::ticks;
  _tw.Step();
  EXPECT_GT(Ticker::ticks, ticksBefore);

  int finished = 0;
  bool sceneGoneAtFinish = false;
  SceneLoaderController::UnloadGameplayScene([&] {
    ++finished;
    // Evaluated inside the callback, because a check after stepping could not tell whether the
    // scene went before or after the report.
    sceneGoneAtFinish = !SceneManager::GetSceneByName(SceneLoaderController::GameplayScene) && !root;
  });
  ASSERT_TRUE(_tw.StepUntil([&] { return finished > 0; }, 20));
  int ticksAtUnload = Ticker::ticks;
  _tw.Steps(5);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(sceneGoneAtFinish);
  EXPECT_EQ(Ticker::ticks, ticksAtUnload);
  EXPECT_NE(SceneManager::GetSceneByName(SceneLoaderController::MainScene), nullptr);
}

// The loader is often created while the launch scene is active; unloading that scene must not
// take the loader and its pending callback with it.
TEST_F(SceneLoader, UnloadingTheLaunchSceneKeepsTheLoaderAlive) {
  engine::Scene* launch = SceneManager::LoadScene(SceneLoaderController::LoadingScene);
  ASSERT_NE(launch, nullptr);
  // Done before this test's first loader call, so that a loader created by that call is made while
  // the launch scene is active.
  SceneManager::SetActiveScene(launch);
  int finished = 0;
  SceneLoaderController::UnloadLoadingScene([&] { ++finished; });
  // A loader destroyed along with the scene would never report, and this wait would run out after
  // 20 steps.
  ASSERT_TRUE(_tw.StepUntil([&] { return finished > 0; }, 20));
  EXPECT_EQ(SceneManager::GetSceneByName(SceneLoaderController::LoadingScene), nullptr);
  EXPECT_NE(SceneLoaderController::Instance(), nullptr);
}

}  // namespace

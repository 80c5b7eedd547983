/*
 * Checks how scenes load, activate and unload, in additive and single mode. RegisterTestScenes
 * ties two names to builders that each create one object with a Recorder, and a load by name runs
 * the builder. The asynchronous calls return an operation that moves on as the world steps.
 * Recorders write to one log shared by the tests, so a test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "tests/support/recorder.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using engine::SceneManager;
using Log = std::vector<std::string>;

namespace {
Log g_log;
void RegisterTestScenes() {
  SceneManager::RegisterBuilder("Test A", [](engine::Scene&) {
    auto* r = GameObject::Create("a")->AddComponent<tt::test::Recorder>(&g_log, "a");
    // Set after AddComponent, yet the first test finds 7 in valueSeenInAwake: Awake waits until
    // the builder has finished wiring the scene.
    r->value = 7;
  });
  SceneManager::RegisterBuilder("Test B", [](engine::Scene&) {
    GameObject::Create("b")->AddComponent<tt::test::Recorder>(&g_log, "b");
  });
}
}  // namespace

TEST(SceneManager, AsyncLoadReportsProgressOverFramesThenBuildsAWiredScene) {
  tt::test::TestWorld tw;
  RegisterTestScenes();
  g_log.clear();
  auto op = SceneManager::LoadSceneAsync("Test A", engine::LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  std::vector<float> progress;
  while (!op->isDone()) {
    tw.Step();
    progress.push_back(op->progress());
  }
  // One step more than kLoadFrames: the last one activates the scene, and the step before it
  // stands at 0.9.
  EXPECT_EQ(progress.size(), static_cast<size_t>(SceneManager::kLoadFrames + 1));
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  engine::Scene* scene = SceneManager::GetSceneByName("Test A");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->roots().size(), 1u);
  EXPECT_EQ(scene->roots()[0]->GetComponent<tt::test::Recorder>()->valueSeenInAwake, 7);
  EXPECT_EQ(SceneManager::sceneCount(), 2);  // additive: the first scene stays
}

TEST(SceneManager, ActivationCanBeHeldAtNinetyPercent) {
  tt::test::TestWorld tw;
  RegisterTestScenes();
  auto op = SceneManager::LoadSceneAsync("Test A", engine::LoadSceneMode::Additive);
  // Must be cleared before the first step, or the load could run through to activation.
  op->allowSceneActivation = false;
  tw.Steps(10);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  tw.Step();
  EXPECT_TRUE(op->isDone());
}

TEST(SceneManager, SingleLoadReplacesLoadedScenesButKeepsThePersistentOne) {
  tt::test::TestWorld tw;
  RegisterTestScenes();
  g_log.clear();
  auto* kept = GameObject::Create("kept");
  engine::DontDestroyOnLoad(kept);
  SceneManager::LoadScene("Test A", engine::LoadSceneMode::Additive);
  SceneManager::LoadScene("Test B", engine::LoadSceneMode::Single);
  EXPECT_EQ(SceneManager::GetSceneByName("Test A"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test B");
  // The persistent object is alive, but its scene is not part of this count.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_TRUE(engine::IsAlive(kept));
  // Searched for anywhere in the log, since Test B's recorder may write lines after it.
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a:OnDestroy"), g_log.end());
}

TEST(SceneManager, UnloadDestroysTheScenesObjects) {
  tt::test::TestWorld tw;
  RegisterTestScenes();
  g_log.clear();
  SceneManager::LoadScene("Test B", engine::LoadSceneMode::Additive);
  auto op = SceneManager::UnloadSceneAsync("Test B");
  ASSERT_TRUE(op);
  // Unloading completes within a single step, which is when the object's OnDestroy has been
  // logged.
  tw.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Test B"), nullptr);
  EXPECT_EQ(g_log.back(), "b:OnDestroy");
}

TEST(SceneManager, UnknownScenesAreAnErrorNotACrash) {
  tt::test::TestWorld tw;
  engine::LogCapture capture;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
  // One error for each refused call; both return null instead of an operation.
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

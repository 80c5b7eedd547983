/*
 * Checks three singleton bases: one for scene components, one for components with batched updates
 * and one for assets read from the resource folder. Small probe types count their hook calls or
 * hold a loaded number, and the tests follow an instance from the first request through
 * duplicates, frame steps and the loss of its scene. Each test builds its own TestWorld, but the
 * asset instance and the batched call counter are static, so tests reset them by hand.
 */
#include "framework/core/singleton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/support/test_world.h"

namespace game {

// The two counters separate the hooks: awakes rises during creation, starts only on the next step.
struct Jukebox : KivMonoSingleton<Jukebox> {
  int awakes = 0, starts = 0;
  void LoadInAwake() override { ++awakes; }
  void LoadInStart() override { ++starts; }
};

struct Conductor : KivBatchedMonoSingleton<Conductor> {
  // Static, so calls to the original and to a duplicate add up in one number.
  static inline int calls = 0;
  void BatchedUpdate() override { ++calls; }
  DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<Conductor>({.HasUpdate = true}); }
  using KivBatchedMonoSingleton<Conductor>::IsLiveInstance;
};

struct Tuning : KivScriptableSingleton<Tuning> {
  // Matched against the "type" member of the JSON files.
  static constexpr const char* kAssetType = "Tuning";
  int speed = 0;
  static std::shared_ptr<Tuning> FromJson(const nlohmann::json& j) {
    auto t = std::make_shared<Tuning>();
    // at throws when speed is missing, so an incomplete asset cannot pass as speed 0.
    t->speed = j.at("speed").get<int>();
    return t;
  }
};

}  // namespace game

using engine::GameObject;

TEST(Singleton, InstanceCreatesANamedObjectOnceAndRunsTheLoadHooks) {
  tt::test::TestWorld tw;
  game::Jukebox* j = game::Jukebox::Instance();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->gameObject()->name, "Singleton - game::Jukebox");
  EXPECT_EQ(game::Jukebox::Instance(), j);
  EXPECT_EQ(j->awakes, 1);
  tw.Step();
  EXPECT_EQ(j->starts, 1);
}

TEST(Singleton, FindsOneAlreadyInTheSceneAndRecreatesAfterItsSceneIsGone) {
  engine::Ref<game::Jukebox> old;
  {
    tt::test::TestWorld tw;
    auto* placed = GameObject::Create("placed")->AddComponent<game::Jukebox>();
    EXPECT_EQ(game::Jukebox::Instance(), placed);
    old = placed;
  }
  // The reference outlives the first world and turns false with it; the next Instance call must
  // not hand out the dead object.
  EXPECT_FALSE(old);
  tt::test::TestWorld tw;
  EXPECT_NE(game::Jukebox::Instance(), nullptr);
}

TEST(Singleton, ADuplicateWarnsAndDestroysItsObject) {
  tt::test::TestWorld tw;
  auto* first = game::Jukebox::Instance();
  engine::LogCapture capture;
  auto* second = GameObject::Create("dup")->AddComponent<game::Jukebox>();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "Another instance of game::Jukebox is already exist! Destroying self..."));
  // The duplicate skips LoadInAwake, yet its object survives until the end of the frame, so it can
  // still be read here.
  EXPECT_EQ(second->awakes, 0);
  engine::Ref<GameObject> dup(second->gameObject());
  tw.Step();
  EXPECT_FALSE(dup);
  EXPECT_EQ(game::Jukebox::Instance(), first);
}

TEST(Singleton, ABatchedDuplicateGetsCallsUntilItsDestructionAtTheEndOfTheFrame) {
  tt::test::TestWorld tw;
  game::Conductor::calls = 0;
  auto* first = game::Conductor::Instance();
  auto* second = GameObject::Create("dup")->AddComponent<game::Conductor>();
  EXPECT_FALSE(second->IsLiveInstance());
  EXPECT_TRUE(first->IsLiveInstance());
  tw.Step();
  EXPECT_EQ(game::Conductor::calls, 2);  // the duplicate still ran this frame
  tw.Step();
  // Two calls in the first frame, one from each object, then one more from the survivor alone.
  EXPECT_EQ(game::Conductor::calls, 3);
  EXPECT_EQ(game::MonoBatchService::Instance()->updateCount(), 1);
}

TEST(Singleton, DontDestroyKeepsTheInstanceAcrossSceneLoads) {
  tt::test::TestWorld tw;
  game::Jukebox* j = nullptr;
  {
    // Delays the creation hook until DontDestroy has been set.
    engine::BuildScope scope;
    j = GameObject::Create("jukebox")->AddComponent<game::Jukebox>();
    j->DontDestroy = true;
  }
  EXPECT_EQ(j->gameObject()->scene(), tw.world().persistentScene());
}

TEST(ScriptableSingleton, LoadsTheFirstAssetOfItsTypeAndWarnsAboutTheRest) {
  tt::test::TestWorld tw;
  tt::test::TempDir dir;
  engine::Resources::SetRoot(dir.path());
  engine::LogCapture capture;
  // Drops an instance that an earlier test may have left.
  game::Tuning::ResetInstance();
  EXPECT_EQ(game::Tuning::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Couldn't find any scriptable in Resources!"));

  std::ofstream(dir.path() / "a.json") << R"({"type": "Tuning", "speed": 3})";
  std::ofstream(dir.path() / "b.json") << R"({"type": "Tuning", "speed": 4})";
  // The failed lookup above was not remembered: the same call now finds the new files.
  ASSERT_NE(game::Tuning::Instance(), nullptr);
  EXPECT_EQ(game::Tuning::Instance()->speed, 3);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "Multiple instance of the singleton scriptable object found in Resources!"));
  // A reload would now find only b.json and give 4.
  std::filesystem::remove(dir.path() / "a.json");
  EXPECT_EQ(game::Tuning::Instance()->speed, 3);  // once loaded, it stays
  game::Tuning::ResetInstance();
}

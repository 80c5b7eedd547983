/*
 * Drives the batch service through a test world and checks which behaviours it calls, in what
 * order and from which array slots. The test behaviours write "tag:call" lines through a global
 * log pointer, which the fixture points at its own log for the length of one test. Components are
 * built first, the world is then stepped, and the log is compared with the exact sequence
 * expected. Other tests look straight at the arrays and counts of the service, because growth and
 * slot reuse do not show in the log.
 */
#include "framework/core/batch_service.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using game::BatchedBehaviour;
using game::MonoBatchService;
using Log = std::vector<std::string>;

namespace {

// Null outside a running test, so calls made while the fixture's world is torn down are dropped
// rather than logged.
Log* g_calls = nullptr;

struct Tagged : BatchedBehaviour {
  std::string tag;
  void Say(const char* what) {
    if (g_calls) g_calls->push_back(tag + ":" + what);
  }
};
struct UpdatesOnly : Tagged {
  void BatchedUpdate() override { Say("Update"); }
  // The template argument names the class that makes the statement. InheritsUpdate gets this same
  // override, still naming UpdatesOnly, and is therefore not stored for updates.
  game::DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<UpdatesOnly>({.HasUpdate = true}); }
};
struct LateOnly : Tagged {
  void BatchedLateUpdate() override { Say("Late"); }
  game::DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<LateOnly>({.HasLateUpdate = true}); }
};
struct DeclaresNothing : Tagged {};
// Inherits UpdatesOnly's override and statement, declares nothing itself.
struct InheritsUpdate : UpdatesOnly {};
struct AllThree : Tagged {
  void BatchedUpdate() override { Say("Update"); }
  void BatchedFixedUpdate() override { Say("Fixed"); }
  void BatchedLateUpdate() override { Say("Late"); }
  game::DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<AllThree>({.HasUpdate = true, .HasFixedUpdate = true, .HasLateUpdate = true});
  }
};

// The tag is set after AddComponent returns, so a call logged during AddComponent would carry an
// empty tag.
template <class T>
T* Make(const std::string& tag) {
  auto* t = GameObject::Create(tag)->AddComponent<T>();
  t->tag = tag;
  return t;
}

struct BatchTest : ::testing::Test {
  Log calls;
  tt::test::TestWorld tw;
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  MonoBatchService* service() { return MonoBatchService::Instance(); }
};

}  // namespace

TEST_F(BatchTest, EachClassIsStoredOnlyInTheArraysOfTheCallsItDeclaresItself) {
  struct Case {
    BatchedBehaviour* b;
    bool update, fixed, late;
  };
  // Creation order matters here: "u" and "l" are made before "a", and the log checked at the end
  // lists them in that order.
  const Case cases[] = {
      {Make<UpdatesOnly>("u"), true, false, false},
      {Make<LateOnly>("l"), false, false, true},
      {Make<DeclaresNothing>("n"), false, false, false},
      {Make<InheritsUpdate>("i"), false, false, false},
      {Make<AllThree>("a"), true, true, true},
  };
  // Looks at the first count entries only, since the arrays are longer than the number of
  // components they hold.
  auto contains = [](const auto& array, int count, BatchedBehaviour* b) {
    for (int i = 0; i < count; ++i)
      if (array[i] == b) return true;
    return false;
  };
  for (const Case& c : cases) {
    auto* s = service();
    EXPECT_EQ(contains(s->updates(), s->updateCount(), c.b), c.update) << c.b->name();
    EXPECT_EQ(contains(s->fixedUpdates(), s->fixedUpdateCount(), c.b), c.fixed) << c.b->name();
    EXPECT_EQ(contains(s->lateUpdates(), s->lateUpdateCount(), c.b), c.late) << c.b->name();
    // typeid on the dereferenced pointer gives the dynamic class, so this holds for the concrete
    // type, even one that declares no calls.
    EXPECT_TRUE(s->HasMethodMapping(typeid(*c.b))) << c.b->name();
  }
  // One step of 0.02 s yields a single fixed pass, which comes before the update pass and then the
  // late pass. "n" and "i" leave no entry.
  tw.Step(0.02);
  EXPECT_EQ(calls, (Log{"a:Fixed", "u:Update", "a:Update", "l:Late", "a:Late"}));
}

TEST_F(BatchTest, TheThousandthRegistrationGrowsTheArrayBeforeItIsStored) {
  std::vector<UpdatesOnly*> all;
  // With 999 entries one of the 1000 slots is still free. The next registration nevertheless grows
  // the array to 1100 and then lands in slot 999.
  for (int i = 0; i < 999; ++i) all.push_back(Make<UpdatesOnly>("x"));
  EXPECT_EQ(service()->updates().size(), 1000u);
  all.push_back(Make<UpdatesOnly>("x"));
  EXPECT_EQ(service()->updates().size(), 1100u);
  EXPECT_TRUE(service()->updates()[999] == all.back());
  EXPECT_EQ(service()->updateCount(), 1000);
}

TEST_F(BatchTest, RemovalMovesTheLastEntryIntoTheFreedSlot) {
  auto* first = Make<UpdatesOnly>("first");
  Make<UpdatesOnly>("second");
  Make<UpdatesOnly>("third");
  // Slot 0 is freed and "third" moves into it, leaving third, second. Removal therefore does not
  // keep registration order.
  engine::DestroyImmediate(first->gameObject());
  tw.Step();
  EXPECT_EQ(calls, (Log{"third:Update", "second:Update"}));
}

TEST_F(BatchTest, RemovingAnAbsentComponentChangesNothing) {
  auto* a = Make<UpdatesOnly>("a");
  auto* b = Make<UpdatesOnly>("b");
  // RemoveElement works on whatever array and count it is given, so a local array with one used
  // slot out of three is enough.
  std::vector<engine::Ref<BatchedBehaviour>> array(3);
  array[0] = a;
  int count = 1;
  MonoBatchService::RemoveElement(array, count, b);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(array[0] == a);
  MonoBatchService::RemoveElement(array, count, a);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(array[0]);
}

TEST_F(BatchTest, InactiveComponentsStayRegisteredAndAreSkipped) {
  auto* u = Make<UpdatesOnly>("u");
  u->SetEnabled(false);
  tw.Step();
  u->SetEnabled(true);
  u->gameObject()->SetActive(false);
  tw.Step();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(service()->updateCount(), 1);
  u->gameObject()->SetActive(true);
  tw.Step();
  EXPECT_EQ(calls, (Log{"u:Update"}));
}

TEST_F(BatchTest, AComponentRegisteredDuringAPassIsReachedInTheSamePass) {
  struct Spawner : UpdatesOnly {
    bool spawned = false;
    void BatchedUpdate() override {
      Say("Update");
      // The new object is a plain UpdatesOnly, so it spawns nothing itself. It lands behind the
      // spawner in the array and is still called in this pass.
      if (!spawned) Make<UpdatesOnly>("new");
      spawned = true;
    }
    game::DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<Spawner>({.HasUpdate = true}); }
  };
  Make<Spawner>("spawner");
  tw.Step();
  EXPECT_EQ(calls, (Log{"spawner:Update", "new:Update"}));
}

TEST_F(BatchTest, ASecondServiceDestroysItselfWithAWarning) {
  auto* first = service();
  engine::LogCapture capture;
  auto* go = GameObject::Create("another");
  go->AddComponent<MonoBatchService>();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "Another instance of MonoBatchService is already exist! Destroying self..."));
  // The warning is already there before this step; the number of services is checked only after a
  // frame has passed.
  tw.Step();
  EXPECT_EQ(tw.world().FindObjectsOfType<MonoBatchService>().size(), 1u);
  EXPECT_EQ(MonoBatchService::Instance(), first);
  EXPECT_EQ(first->gameObject()->name, "Singleton - MonoBatchService");
  EXPECT_EQ(first->gameObject()->scene(), tw.world().persistentScene());
}

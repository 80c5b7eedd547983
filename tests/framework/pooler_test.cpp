// Object pools: pre-warmed batches, first-in first-out reuse, growth by whole batches, unknown
// tags, and the asset pools' refill by tag substring.
#include "framework/pool/pooler.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "framework/pool/pooler_transform_asset.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using engine::LogLevel;
using game::KivPooler;
using game::KivPrefab;

namespace {

// A bullet template that counts how often it was built.
struct BulletTemplate {
  // Tells growth by a whole batch from growth by one, and shows when a pool was filled.
  int built = 0;
  // The closure keeps a pointer to this template, so the template must stay in place for as long
  // as a pool may still grow from it. Copies are built under the name "built", which lets a test
  // see that the pooler renames them.
  KivPrefab Prefab() {
    return {"Bullet", [this](GameObject* parent) {
              ++built;
              auto* go = GameObject::Create("built", parent);
              GameObject::Create("Trail", go);
              return go;
            }};
  }
};

class PoolerTest : public ::testing::Test {
 protected:
  // The build scope holds back the component's Awake until this function returns. Without it the
  // pooler would wake inside AddComponent, before its start event and its pool entry are set, and
  // would find nothing to pre-warm.
  KivPooler* MakePooler(int size, KivPooler::InitializeOnEvent on = KivPooler::InitializeOnEvent::Awake) {
    engine::BuildScope scope;
    auto* pooler = GameObject::Create("Pooler")->AddComponent<KivPooler>();
    pooler->InitializeOn = on;
    pooler->SerializePools.emplace_back("bullet", bullets.Prefab(), size);
    return pooler;
  }
  // The pooler groups idle copies under a child called after the template with " Parent" added.
  // Gives null when no such child exists.
  static GameObject* Container(KivPooler* pooler) {
    for (const auto& child : pooler->gameObject()->children())
      if (child->name == "Bullet Parent") return child.get();
    return nullptr;
  }

  tt::test::TestWorld world;
  BulletTemplate bullets;
};

}  // namespace

TEST_F(PoolerTest, PrewarmsInactiveCopiesNamedLikeTheTemplateUnderItsContainer) {
  KivPooler* pooler = MakePooler(3);
  ASSERT_EQ(pooler->PoolDictionary.count("bullet"), 1u);
  const auto& queue = pooler->PoolDictionary["bullet"];
  ASSERT_EQ(queue.size(), 3u);
  GameObject* container = Container(pooler);
  ASSERT_NE(container, nullptr);
  for (const auto& ref : queue) {
    // The template's name, not the "built" that the builder gave.
    EXPECT_EQ(ref->name, "Bullet");
    EXPECT_FALSE(ref->activeSelf());
    EXPECT_EQ(ref->parent(), container);
  }
}

TEST_F(PoolerTest, InitialisesOnTheFirstFrameWhenAskedTo) {
  KivPooler* pooler = MakePooler(2, KivPooler::InitializeOnEvent::Start);
  // With Start chosen, waking alone builds nothing; the tag is not even in the dictionary until
  // the first step.
  EXPECT_EQ(bullets.built, 0);
  EXPECT_TRUE(pooler->PoolDictionary.empty());
  world.Step();
  EXPECT_EQ(bullets.built, 2);
  EXPECT_EQ(pooler->PoolDictionary["bullet"].size(), 2u);
}

TEST_F(PoolerTest, SpawnsOldestFirstAndGrowsByAWholeBatchOnlyWhenEmpty) {
  KivPooler* pooler = MakePooler(2);
  // The front of the queue is the copy that has been idle longest.
  GameObject* first = pooler->PoolDictionary["bullet"].front().Get();
  const glm::vec3 where(1, 2, 3);
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

  GameObject* a = KivPooler::SpawnFromPool("bullet", where, turn);
  EXPECT_EQ(a, first);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NEAR(glm::distance(a->transform()->position(), where), 0.0f, 1e-5f);
  // Two unit quaternions with a dot product of 1 describe the same rotation, which avoids
  // comparing four components.
  EXPECT_NEAR(glm::dot(a->transform()->rotation(), turn), 1.0f, 1e-5f);
  KivPooler::SpawnFromPool("bullet", where, turn);
  EXPECT_EQ(bullets.built, 2);  // the second takes the last idle copy: nothing new yet

  GameObject* c = KivPooler::SpawnFromPool("bullet", where, turn);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(bullets.built, 4);  // a full batch of two, not one
  // The queue was empty, the refill added two copies and one of them was handed out, so one is
  // left.
  EXPECT_EQ(pooler->PoolDictionary["bullet"].size(), 1u);
  EXPECT_EQ(c->name, "Bullet");
  EXPECT_EQ(Container(pooler)->childCount(), 4u);  // spawned copies stay where they were put
}

TEST_F(PoolerTest, SpawnUnderAParentTakesTheParentsWorldPose) {
  MakePooler(1);
  GameObject* parent = GameObject::Create("Gun");
  // The parent has no parent of its own, so these local values are also its world pose and can be
  // compared directly below.
  parent->transform()->localPosition = {4, 0, -2};
  parent->transform()->localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  GameObject* b = KivPooler::SpawnFromPool("bullet", parent);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parent(), parent);
  EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(4, 0, -2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(b->transform()->rotation(), parent->transform()->rotation()), 1.0f, 1e-5f);
}

TEST_F(PoolerTest, ReturnedObjectsAreDeactivatedReparentedAndQueuedLast) {
  KivPooler* pooler = MakePooler(2);
  GameObject* parent = GameObject::Create("Gun");
  GameObject* a = KivPooler::SpawnFromPool("bullet", parent);
  // The queue held one other copy, so the returned one goes behind it. The next spawn takes that
  // other copy and the one after takes this one, with nothing new built.
  KivPooler::AddToPool("bullet", a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), Container(pooler));
  GameObject* next = KivPooler::SpawnFromPool("bullet", parent);
  EXPECT_NE(next, a);  // the copy that idled longer comes first
  EXPECT_EQ(KivPooler::SpawnFromPool("bullet", parent), a);
  EXPECT_EQ(bullets.built, 2);
}

TEST_F(PoolerTest, UnknownTagsWarnAndChangeNothing) {
  MakePooler(1);
  GameObject* parent = GameObject::Create("Gun");
  GameObject* stray = GameObject::Create("Stray", parent);
  engine::LogCapture log;
  EXPECT_EQ(KivPooler::SpawnFromPool("rocket", parent), nullptr);
  KivPooler::AddToPool("rocket", stray);
  // One warning for the spawn and one for the return.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tag not exist in pool."));
  // A return under an unknown tag is refused before the object is touched: it stays active and
  // keeps its parent.
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_EQ(stray->parent(), parent);
}

TEST_F(PoolerTest, CreatePoolKeepsAnExistingTagsQueueAndAddsNewTags) {
  KivPooler* pooler = MakePooler(2);
  GameObject* first = pooler->PoolDictionary["bullet"].front().Get();
  BulletTemplate other;
  // The tag exists already, so both the new template and the size of 5 are ignored and the old
  // queue stays.
  KivPooler::CreatePool("bullet", other.Prefab(), 5);
  EXPECT_EQ(other.built, 0);
  EXPECT_EQ(pooler->SerializePools.size(), 1u);
  EXPECT_EQ(pooler->PoolDictionary["bullet"].front().Get(), first);

  // A new tag is filled at once, without waiting for a frame.
  KivPooler::CreatePool("shell", other.Prefab(), 3);
  EXPECT_EQ(other.built, 3);
  EXPECT_EQ(pooler->SerializePools.size(), 2u);
  EXPECT_NE(KivPooler::SpawnFromPool("shell", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
}

// With a batch size of 0 a refill adds nothing, so the queue is still empty afterwards. The spawn
// must notice that and return null with a warning.
TEST_F(PoolerTest, APoolThatCannotMakeCopiesReturnsNothing) {
  KivPooler* pooler = MakePooler(0);
  engine::LogCapture log;
  EXPECT_EQ(KivPooler::SpawnFromPool("bullet", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Pool bullet has no object to spawn."));
  EXPECT_TRUE(pooler->PoolDictionary["bullet"].empty());
}

TEST_F(PoolerTest, IdleCopiesDestroyedBehindThePoolsBackAreSkipped) {
  KivPooler* pooler = MakePooler(2);
  GameObject* doomed = pooler->PoolDictionary["bullet"].front().Get();
  GameObject* survivor = pooler->PoolDictionary["bullet"].back().Get();
  // The destruction is only carried out in the next step, so the doomed copy is still at the front
  // of the queue when the spawn comes. It must be passed over already now.
  engine::Destroy(doomed);
  EXPECT_EQ(KivPooler::SpawnFromPool("bullet", glm::vec3(0), glm::quat(1, 0, 0, 0)), survivor);
  world.Step();  // the destruction is carried out; the queue is empty now and refills
  GameObject* fresh = KivPooler::SpawnFromPool("bullet", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
}

// --- The asset pool ---

namespace {

// Here the templates are live objects that get copied with their children, not builder functions
// as in KivPooler, and the pool is a plain object that the test initialises itself.
class AssetPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("PoolRoot");
    big = GameObject::CreateUI("BigTemplate");
    // The size marks copies of the big template and the scale of 0.5 those of the small one, so a
    // test can tell which of the two a copy was made from.
    big->rectTransform()->sizeDelta = {300, 80};
    // An inactive child shows whether a copy keeps the active state of its children.
    GameObject::CreateUI("Label", big)->SetActive(false);
    small = GameObject::Create("SmallTemplate");
    small->transform()->localScale = glm::vec3(0.5f);
    // The longer tag comes first, so a refill of "Coin" takes it.
    pool.SerializePools.push_back({"CoinBig", big->transform(), 2});
    pool.SerializePools.push_back({"Coin", small->transform(), 1});
    // Initialize fills the queues from the entries, so they must be in place before it.
    pool.Initialize(root->transform());
  }

  tt::test::TestWorld world;
  GameObject* root = nullptr;
  GameObject* big = nullptr;
  GameObject* small = nullptr;
  game::KivPoolerTransformAsset pool;
};

}  // namespace

TEST_F(AssetPoolTest, InitialiseNamesCopiesByTagUnderTheParentPool) {
  ASSERT_EQ(pool.PoolDictionary["CoinBig"].size(), 2u);
  ASSERT_EQ(pool.PoolDictionary["Coin"].size(), 1u);
  engine::Transform* copy = pool.PoolDictionary["CoinBig"].front().Get();
  EXPECT_EQ(copy->gameObject()->name, "CoinBig");
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_EQ(copy->gameObject()->parent(), root);
  // The copy repeats the template's tree and layout.
  ASSERT_NE(copy->gameObject()->rectTransform(), nullptr);
  EXPECT_EQ(copy->gameObject()->rectTransform()->sizeDelta, glm::vec2(300, 80));
  ASSERT_EQ(copy->gameObject()->childCount(), 1u);
  EXPECT_EQ(copy->gameObject()->GetChild(0)->name, "Label");
  EXPECT_FALSE(copy->gameObject()->GetChild(0)->activeSelf());
}

TEST_F(AssetPoolTest, RefillTakesTheFirstEntryWhoseTagContainsTheRequestedOne) {
  // Takes the only idle "Coin", so the next request has to refill.
  engine::Transform* exact = pool.GetFromPool("Coin", glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->localScale, glm::vec3(0.5f));  // the idle copy of "Coin" itself
  EXPECT_EQ(exact->gameObject()->parent(), root);
  EXPECT_TRUE(exact->gameObject()->activeSelf());

  // The search for a template goes by substring in entry order: "CoinBig" contains "Coin" and
  // comes first, so its template and its batch size of 2 are used. The new copies still go into
  // the queue of "Coin".
  engine::Transform* refilled = pool.GetFromPool("Coin", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(refilled, nullptr);
  EXPECT_EQ(refilled->gameObject()->name, "CoinBig");
  EXPECT_NE(refilled->gameObject()->rectTransform(), nullptr);  // built from the big template
  EXPECT_EQ(pool.PoolDictionary["Coin"].size(), 1u);             // a batch of two, one handed out
}

TEST_F(AssetPoolTest, GetUnderAParentKeepsTheWorldPositionAndReturnGoesBackUnderThePool) {
  // Idle copies are children of the root, so moving it puts them at (0, 5, 0) in the world.
  root->transform()->localPosition = {0, 5, 0};
  GameObject* hud = GameObject::Create("Hud");
  hud->transform()->localPosition = {10, 0, 0};
  engine::Transform* coin = pool.GetFromPool("CoinBig", hud->transform());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->gameObject()->parent(), hud);
  // Moving the coin under the Hud at (10, 0, 0) leaves it where it was in the world. KivPooler
  // differs here: its spawn under a parent takes over the parent's pose.
  EXPECT_NEAR(glm::distance(coin->position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);

  // The position is a world position: the coin ends at (1, 1, 1), not at (11, 1, 1) as an offset
  // from the Hud would give.
  engine::Transform* placed = pool.GetFromPool("CoinBig", hud->transform(), {1, 1, 1}, glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(glm::distance(placed->position(), glm::vec3(1, 1, 1)), 0.0f, 1e-5f);

  pool.AddToPool("CoinBig", coin);
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(coin->gameObject()->parent(), root);
  EXPECT_EQ(pool.PoolDictionary["CoinBig"].back().Get(), coin);

  engine::LogCapture log;
  // No entry's tag contains "Gem", so the return and the request each warn, and the coin keeps its
  // state and parent.
  pool.AddToPool("Gem", placed);
  EXPECT_EQ(pool.GetFromPool("Gem", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(placed->gameObject()->activeSelf());
  EXPECT_EQ(placed->gameObject()->parent(), hud);
}

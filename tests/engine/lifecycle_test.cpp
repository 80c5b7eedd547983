/*
 * Checks the order in which components get their lifecycle hooks, and how the clocks drive the
 * frame. Recorder components append each hook's name to a log owned by the test, which is compared
 * with the exact expected sequence. Creation, activation and immediate destruction run their hooks
 * inside the call, while Start and the update hooks wait for a Step of the test world. A
 * BuildScope holds Awake back until the scope closes, and Destroy waits for the end of the frame.
 * The last tests cover scaled time, fixed steps and the cap on long frames.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/recorder.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using tt::test::Recorder;
using Log = std::vector<std::string>;

namespace {

// Keeps only the hooks of interest, dropping the per-frame noise unless asked.
Log Without(const Log& log, const std::vector<std::string>& drop) {
  // Matches whole entries and keeps the order of the rest. A recorder with a tag logs "p:Update",
  // so its entries must be listed with the tag.
  Log out;
  for (const auto& l : log)
    if (std::find(drop.begin(), drop.end(), l) == drop.end()) out.push_back(l);
  return out;
}
const std::vector<std::string> kFrameCalls = {"Update", "FixedUpdate", "LateUpdate"};

}  // namespace

TEST(Lifecycle, ActiveObjectAwakesAtCreationAndStartsBeforeItsFirstUpdate) {
  Log log;
  tt::test::TestWorld tw;
  GameObject::Create("a")->AddComponent<Recorder>(&log);
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  tw.Step(0.02);  // exactly one fixed step
  // Start comes before the first FixedUpdate as well, not just before Update.
  EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWaitsForActivationAndAwakesOnce) {
  Log log;
  tt::test::TestWorld tw;
  auto* parent = GameObject::Create("parent");
  // Done before the child exists, so the child is never active in the hierarchy and its Awake
  // stays pending.
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  auto* r = child->AddComponent<Recorder>(&log);
  tw.Steps(2);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(r->isActiveAndEnabled());

  parent->SetActive(true);
  // The hooks have run by the time SetActive returns; no frame is needed.
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Switching off and on repeats OnEnable but not Awake. Start is still missing because no frame
  // has run while the object was active.
  EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
  tw.Step();
  EXPECT_EQ(Without(log, kFrameCalls), (Log{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
}

TEST(Lifecycle, DeactivatingAnAncestorSkipsChildrenThatAreInactiveThemselves) {
  Log log;
  tt::test::TestWorld tw;
  auto* root = GameObject::Create("root");
  auto* on = GameObject::Create("on", root);
  auto* off = GameObject::Create("off", root);
  on->AddComponent<Recorder>(&log, "on");
  off->AddComponent<Recorder>(&log, "off");
  off->SetActive(false);
  // Drops the creation hooks and the OnDisable that switching "off" has just caused, leaving the
  // log to the root's change alone.
  log.clear();
  root->SetActive(false);
  EXPECT_EQ(log, (Log{"on:OnDisable"}));
  EXPECT_FALSE(on->activeInHierarchy());
  // An inactive ancestor changes activeInHierarchy only; the object's own flag stays set, so it
  // comes back with its ancestor.
  EXPECT_TRUE(on->activeSelf());
}

TEST(Lifecycle, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
  Log log;
  tt::test::TestWorld tw;
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&log);
  r->SetEnabled(false);
  tw.Steps(3);
  // Three frames pass without Start, Update or FixedUpdate; disabling after creation can't take
  // back the Awake and OnEnable already run.
  EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable"}));
  r->SetEnabled(true);
  tw.Step();
  EXPECT_EQ(Without(log, {"FixedUpdate"}), (Log{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameChildrenFirst) {
  Log log;
  tt::test::TestWorld tw;
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  parent->AddComponent<Recorder>(&log, "p");
  child->AddComponent<Recorder>(&log, "c");
  // The refs turn false once their object is destroyed, so they can still be tested afterwards,
  // when the raw pointers can't be used.
  engine::Ref<GameObject> parentRef(parent), childRef(child);
  tw.Step();
  log.clear();

  engine::Destroy(parent);
  EXPECT_TRUE(parentRef);  // still alive until the end of the frame
  tw.Step(0.01);
  // Fixed steps are dropped because their number depends on the time left over from the earlier
  // Step. The marked objects still get this frame's Update and LateUpdate; then the child's
  // OnDisable and OnDestroy both finish before the parent's begin.
  EXPECT_EQ(Without(log, {"p:FixedUpdate", "c:FixedUpdate"}), (Log{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "c:OnDisable", "c:OnDestroy",
                      "p:OnDisable", "p:OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
}

TEST(Lifecycle, ANeverAwokenComponentGetsNoOnDestroy) {
  Log log;
  tt::test::TestWorld tw;
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>(&log);
  engine::DestroyImmediate(go);
  // The component was added to an inactive object, so Awake never ran, and the teardown hooks that
  // pair with it are left out too.
  EXPECT_TRUE(log.empty());
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObject) {
  Log log;
  tt::test::TestWorld tw;
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&log);
  engine::Ref<Recorder> ref(r);
  // Runs OnDisable and OnDestroy inside the call and detaches the component, while its object
  // lives on.
  engine::DestroyImmediate(r);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
  tw.Step();  // and the frame loop no longer calls it
  EXPECT_EQ(log.size(), 4u);
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilTheTreeIsWired) {
  Log log;
  tt::test::TestWorld tw;
  Recorder* r = nullptr;
  {
    // Lasts until the closing brace, and the pending Awake and OnEnable run there. The log is
    // therefore empty inside the braces and filled right after them.
    engine::BuildScope scope;
    r = GameObject::Create("a")->AddComponent<Recorder>(&log);
    r->value = 42;
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  // Awake saw the 42 written after AddComponent, which is what the delay is for: fields can be
  // wired before the hooks read them.
  EXPECT_EQ(r->valueSeenInAwake, 42);
}

TEST(Lifecycle, ComponentsAddedDuringAPassStartOnTheNextFrame) {
  Log log;
  tt::test::TestWorld tw;
  struct Spawner : engine::Behaviour {
    Log* log;
    bool done = false;
    explicit Spawner(Log* l) : log(l) {}
    void Update() override {
      // The done flag limits this to one object; without it each frame would add another recorder
      // to the same log.
      if (!done) GameObject::Create("late")->AddComponent<Recorder>(log);
      done = true;
    }
    unsigned Phases() const override { return engine::kPhaseUpdate; }
  };
  GameObject::Create("s")->AddComponent<Spawner>(&log);
  tw.Step(0.01);
  // The new object wakes inside Update, yet gets no LateUpdate, although that pass runs later in
  // the same frame.
  EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
  tw.Step(0.01);
  // Two frames of 0.01 s add up to one 0.02 s fixed step, so FixedUpdate is filtered out to keep
  // the check on the other hooks.
  EXPECT_EQ(Without(log, {"FixedUpdate"}), (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, FindObjectOfTypeSearchesEveryLoadedSceneAndSkipsTheDestroyed) {
  tt::test::TestWorld tw;
  auto* other = tw.world().CreateScene("Other");
  Recorder* inOther = nullptr;
  {
    // Objects created inside this scope go into the "Other" scene rather than the active one.
    engine::BuildScope scope(other);
    inOther = GameObject::Create("x")->AddComponent<Recorder>();
  }
  EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), inOther);
  engine::DestroyImmediate(inOther->gameObject());
  EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), nullptr);

  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto* r = hidden->AddComponent<Recorder>();
  EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(), nullptr);
  // Inactive objects are found only when the argument asks for them.
  EXPECT_EQ(tw.world().FindObjectOfType<Recorder>(true), r);
}

TEST(Lifecycle, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
  tt::test::TestWorld tw;
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root);
  engine::DontDestroyOnLoad(child);  // acts on its root
  EXPECT_EQ(root->scene(), tw.world().persistentScene());
  EXPECT_EQ(child->scene(), tw.world().persistentScene());
  engine::Ref<GameObject> ref(root);
  // Unloads the scene the objects were created in; the root survives because it has moved out with
  // its child.
  tw.world().UnloadScene(tw.world().activeScene());
  EXPECT_TRUE(ref);
}

TEST(Lifecycle, SetParentUnderAnInactiveParentDeactivates) {
  Log log;
  tt::test::TestWorld tw;
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto* go = GameObject::Create("go");
  go->AddComponent<Recorder>(&log);
  go->SetParent(hidden);
  EXPECT_EQ(log, (Log{"Awake", "OnEnable", "OnDisable"}));
  EXPECT_EQ(hidden->Find("go"), go);
  // Setting the same parent again must cause no hooks and no second entry in the parent.
  go->SetParent(hidden);  // no change
  go->SetParent(nullptr);
  // The object's own active flag was never cleared, so leaving the inactive parent is enough to
  // enable it again.
  EXPECT_EQ(log.back(), "OnEnable");
}

TEST(Time, FixedStepsAccumulateScaledTimeAndDeltaIsCapped) {
  struct Case {
    float timeScale;
    double dt;
    int frames;
    int fixedSteps;
  };
  // A fixed step is 0.02 s. Sixty frames of 1/60 s make 1 s, or 50 steps, 25 at half speed and
  // none at scale 0. Three frames of 1 s are capped at 1/3 s each, so they also give 50, not 150.
  // Each holds 16 whole steps and a remainder, so the count reaches 50 rather than 48 only if
  // remainders carry over.
  for (const Case& c : {Case{1, 1.0 / 60, 60, 50}, Case{0.5f, 1.0 / 60, 60, 25}, Case{0, 1.0 / 60, 60, 0},
                        Case{1, 1.0, 3, 50}}) {
    Log log;
    tt::test::TestWorld tw;
    auto* r = GameObject::Create("a")->AddComponent<Recorder>(&log);
    (void)r;
    engine::Time::SetTimeScale(c.timeScale);
    tw.Steps(c.frames, c.dt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate"), c.fixedSteps) << c.timeScale << " " << c.dt;
  }
}

TEST(Time, ScaledAndUnscaledClocks) {
  tt::test::TestWorld tw;
  engine::Time::SetTimeScale(0.5f);
  tw.Steps(10, 0.1);
  EXPECT_NEAR(engine::Time::time(), 0.5, 1e-5);
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.0, 1e-5);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.0, 1e-5);
  EXPECT_NEAR(engine::Time::deltaTime(), 0.05, 1e-6);
  EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 0.1, 1e-6);
  EXPECT_EQ(engine::Time::frameCount(), 10);
  tw.Step(2.0);  // one long frame: scaled delta is capped at 1/3 s
  // The cap comes before the scale: 2 s becomes 1/3 s, and half of that is about 0.167 s. The
  // unscaled delta keeps the full 2 s.
  EXPECT_NEAR(engine::Time::deltaTime(), 0.5 / 3.0, 1e-6);
  EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 2.0, 1e-6);
}

// The screen base: instant and tweened show and hide, the click debounce on unscaled time, the
// initialisation setting and the safe-area fitting.
#include "framework/ui/base_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input_simulator.h"
#include "engine/ui/canvas_group.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_scale.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using game::KivBaseUI;

namespace {

// Counts the hook calls and notes whether the object was active during the latest one. Both hooks
// write the same flag, so a test must read it before triggering the other.
struct CountingScreen : KivBaseUI {
  int initializes = 0, showOthers = 0, hideOthers = 0;
  bool activeInHook = false;
  void Initialize() override {
    KivBaseUI::Initialize();
    ++initializes;
  }
  void ShowOther() override {
    ++showOthers;
    activeInHook = gameObject()->activeSelf();
  }
  void HideOther() override {
    ++hideOthers;
    activeInHook = gameObject()->activeSelf();
  }
};

// A tween control with one linear member of the given duration on its own object.
template <class Member>
game::KivTweenUIControl* MakeTween(GameObject* target, game::KivTweenGroupTween group, float duration) {
  auto* control = target->AddComponent<game::KivTweenUIControl>();
  control->Group = group;
  control->MainTarget = target;
  auto* member = target->AddComponent<Member>();
  member->Group = group;
  member->Duration = duration;
  // With linear easing the value follows elapsed time, so tests can reason about points in
  // mid-tween.
  member->EaseForward = member->EaseReverse = engine::Ease::Linear;
  // The empty braces give zero for either member type, a float for alpha and a vector for scale.
  member->FromValue = {};
  // ToValue has a different type in each member, so the branch must be chosen at compile time.
  // Both kinds run from 0 to 1.
  if constexpr (std::is_same_v<Member, game::KivTweenUIAlpha>) member->ToValue = 1;
  else member->ToValue = glm::vec3(1);
  member->Reset();
  // Comes after the member has been added and configured, so that the control has it to pick up.
  control->AddTween();
  return control;
}

class BaseUITest : public ::testing::Test {
 protected:
  CountingScreen* MakeScreen(KivBaseUI::InitializeOnEvent on = KivBaseUI::InitializeOnEvent::None) {
    // The creation step runs when the scope closes, so InitializeOn has to be set inside it to
    // have an effect.
    engine::BuildScope scope;
    auto* s = GameObject::CreateUI("Screen")->AddComponent<CountingScreen>();
    s->InitializeOn = on;
    return s;
  }

  tt::test::TestWorld world;
};

}  // namespace

TEST_F(BaseUITest, InstantShowAndHideAreIdempotentAndCallTheHooksInOrder) {
  CountingScreen* s = MakeScreen();
  // The object starts out active; switching it off first makes Show prove that it activates it.
  s->gameObject()->SetActive(false);
  s->Show();
  EXPECT_TRUE(s->gameObject()->activeSelf());
  EXPECT_TRUE(s->activeInHook) << "ShowOther runs after the object is up";
  EXPECT_TRUE(s->IsShow);
  // The screen is already shown, so the hook must not run a second time.
  s->Show();
  EXPECT_EQ(s->showOthers, 1);

  s->Hide();
  EXPECT_TRUE(s->activeInHook) << "HideOther runs before the object goes";
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_FALSE(s->IsShow);
  s->Hide();
  EXPECT_EQ(s->hideOthers, 1);
}

TEST_F(BaseUITest, TweenedShowActivatesAndPlaysForwardTweenedHideDeactivatesWhenTheTweenEnds) {
  CountingScreen* s = nullptr;
  {
    engine::BuildScope scope;  // the members wake up configured
    s = MakeScreen();
    // One control serves both directions: Show plays it forward, and Hide plays it back until
    // alpha is 0.
    s->TweenUIShow = s->TweenUIHide =
        MakeTween<game::KivTweenUIAlpha>(s->gameObject(), game::KivTweenGroupTween::Show, 0.5f);
    s->UsingTweenShow = s->UsingTweenHide = true;
  }
  GameObject* go = s->gameObject();
  go->SetActive(false);

  s->Show();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(s->IsShow);
  auto* group = go->GetComponent<engine::CanvasGroup>();
  // Two steps of 0.125 s make 0.25 s, half of the 0.5 s tween, so alpha lies between its ends. The
  // four steps after that reach 0.75 s, well past the end.
  world.Steps(2, 0.125);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);
  world.Steps(4, 0.125);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  s->Hide();
  EXPECT_FALSE(s->IsShow) << "counts as hidden at once";
  // Hiding takes the same 0.5 s. IsShow drops at once, but the object has to stay active halfway
  // through or the fade would not be visible.
  world.Steps(2, 0.125);
  EXPECT_TRUE(go->activeSelf()) << "still fading out";
  world.Steps(4, 0.125);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(BaseUITest, ShowingAgainDuringASeparateHideTweenKeepsTheScreenUp) {
  CountingScreen* s = nullptr;
  {
    engine::BuildScope scope;
    s = MakeScreen();
    // Two controls on two objects of the screen, as authored screens have them.
    GameObject* content = GameObject::CreateUI("Content", s->gameObject());
    // The show tween runs for 0.25 s on the content and the hide tween for 0.5 s on the screen
    // itself, so starting one does not simply reverse the other.
    s->TweenUIShow = MakeTween<game::KivTweenUIScale>(content, game::KivTweenGroupTween::Show, 0.25f);
    s->TweenUIHide = MakeTween<game::KivTweenUIAlpha>(s->gameObject(), game::KivTweenGroupTween::Hide, 0.5f);
    s->UsingTweenShow = s->UsingTweenHide = true;
  }
  GameObject* go = s->gameObject();
  s->Show();
  // 0.375 s is enough for the 0.25 s show tween to finish. The hide then gets only 0.125 s of its
  // 0.5 s before Show interrupts it.
  world.Steps(3, 0.125);
  s->Hide();
  world.Step(0.125);
  s->Show();
  // One full second, longer than the 0.375 s the hide had left, so a leftover end of that tween
  // would have deactivated the object by now.
  world.Steps(8, 0.125);
  EXPECT_TRUE(go->activeSelf()) << "the interrupted hide must not take the shown screen down";
  EXPECT_TRUE(s->IsShow);
}

TEST_F(BaseUITest, TweenSettingWithoutATweenFallsBackToInstant) {
  CountingScreen* s = MakeScreen();
  // The flags ask for tweens, but neither TweenUIShow nor TweenUIHide is assigned.
  s->UsingTweenShow = s->UsingTweenHide = true;
  s->gameObject()->SetActive(false);
  s->Show();
  EXPECT_TRUE(s->gameObject()->activeSelf());
  s->Hide();
  EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(BaseUITest, CanClickDebouncesOnUnscaledTimeEvenWhenTheGameIsPaused) {
  CountingScreen* s = MakeScreen();
  // Gets past the half second after start-up in which clicks are refused, so the first attempt can
  // be accepted.
  world.Steps(10, 0.1);  // one second in
  engine::Time::SetTimeScale(0);
  struct Case {
    double after;  // seconds since the previous attempt
    bool accepted;
  };
  // 0.3 s after an accepted click is too soon; 0.6 s after it is fine; a refused click does not
  // restart the wait.
  const Case cases[] = {{0, true}, {0.3, false}, {0.3, true}, {0.2, false}, {0.2, false}, {0.2, true}};
  // Attempts fall at 1.0, 1.3, 1.6, 1.8, 2.0 and 2.2 s. The one at 1.6 passes because 0.6 s have
  // gone by since 1.0, and the one at 2.2 because the refusals at 1.8 and 2.0 did not move the
  // start of the wait from 1.6.
  for (const Case& c : cases) {
    if (c.after > 0) world.Step(c.after);
    EXPECT_EQ(s->CanClick(), c.accepted) << "at unscaled " << engine::Time::unscaledTime();
  }
  EXPECT_FLOAT_EQ(engine::Time::time(), 1.0f) << "scaled time stood still";
  // The scale is global state, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(BaseUITest, TheFirstHalfSecondAfterStartUpRefusesClicks) {
  CountingScreen* s = MakeScreen();
  // The wait acts as if a click had been accepted at time zero: 0.4 s is too early, and two more
  // steps make 0.6 s, which is enough.
  world.Steps(4, 0.1);
  EXPECT_FALSE(s->CanClick());
  world.Steps(2, 0.1);
  EXPECT_TRUE(s->CanClick());
}

TEST_F(BaseUITest, InitialisesItselfOnlyWhenItsSettingSaysSo) {
  CountingScreen* none = MakeScreen(KivBaseUI::InitializeOnEvent::None);
  CountingScreen* awake = MakeScreen(KivBaseUI::InitializeOnEvent::Awake);
  CountingScreen* start = MakeScreen(KivBaseUI::InitializeOnEvent::Start);
  // Awake takes effect inside MakeScreen as its scope closes, while Start waits for a frame.
  EXPECT_EQ(awake->initializes, 1);
  EXPECT_EQ(start->initializes, 0);
  // More than one frame, so an initialisation repeated on later frames would show in the counts.
  world.Steps(3);
  EXPECT_EQ(none->initializes, 0);
  EXPECT_FALSE(none->IsInitialized);
  EXPECT_EQ(awake->initializes, 1);
  EXPECT_EQ(start->initializes, 1);
  EXPECT_TRUE(start->IsInitialized);
  EXPECT_EQ(static_cast<int>(KivBaseUI::InitializeOnEvent::Start), 2);
}

TEST_F(BaseUITest, SafeAreaFitsThePanelAnchorsOrLeavesThemWhenUnusable) {
  auto& input = engine::InputSimulator::Install(world.world());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    glm::vec2 size;
    engine::Rect area;
    bool usingSafeArea;
    glm::vec2 min, max;  // expected anchors (unchanged: 0.5)
  };
  // Anchors are the edges of the area divided by the screen size. For the notch, 100 / 2000 gives
  // 0.05 and (100 + 1800) / 2000 gives 0.95. An area that is too wide is not clamped: 1200 / 1000
  // gives 1.2. A negative or NaN origin leaves both anchors at 0.5.
  const Case cases[] = {
      {"notch and home bar", {1000, 2000}, {0, 100, 1000, 1800}, true, {0, 0.05f}, {1, 0.95f}},
      {"side cut-out", {2000, 1000}, {100, 0, 1800, 1000}, true, {0.05f, 0}, {0.95f, 1}},
      {"area larger than the screen", {1000, 2000}, {0, 0, 1200, 2000}, true, {0, 0}, {1.2f, 1}},
      {"negative origin", {1000, 2000}, {-10, 0, 1000, 2000}, true, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"not a number", {1000, 2000}, {nan, 0, 1000, 2000}, true, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {"fitting off", {1000, 2000}, {0, 100, 1000, 1800}, false, {0.5f, 0.5f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    input.SetScreen(c.size, c.area);
    world.Step();
    GameObject* go = nullptr;
    engine::RectTransform* panel = nullptr;
    {
      engine::BuildScope scope;  // the screen's creation step runs when the scope closes
      go = GameObject::CreateUI(c.name);
      panel = GameObject::CreateUI("Panel", go)->rectTransform();
      auto* s = go->AddComponent<CountingScreen>();
      s->SafePanel = panel;
      // Set before the scope closes, because the fitting is part of the creation step.
      s->UsingSafeArea = c.usingSafeArea;
    }
    EXPECT_NEAR(panel->anchorMin.x, c.min.x, 1e-6f) << c.name;
    EXPECT_NEAR(panel->anchorMin.y, c.min.y, 1e-6f) << c.name;
    EXPECT_NEAR(panel->anchorMax.x, c.max.x, 1e-6f) << c.name;
    EXPECT_NEAR(panel->anchorMax.y, c.max.y, 1e-6f) << c.name;
    // The screen's own rectangle keeps its default anchors when a separate panel is given.
    EXPECT_EQ(go->rectTransform()->anchorMin, glm::vec2(0.5f)) << "only the panel is fitted";
  }
}

TEST_F(BaseUITest, WithoutAPanelTheScreensOwnRectangleIsFittedAgainOnTheFirstFrame) {
  auto& input = engine::InputSimulator::Install(world.world());
  // Starts with an area equal to the screen, so the first fitting gives anchors from 0 to 1.
  input.SetScreen({1000, 2000}, {0, 0, 1000, 2000});
  world.Step();
  CountingScreen* s = MakeScreen();
  // No panel was assigned, so the creation step has put the screen's own rectangle in its place.
  EXPECT_EQ(s->SafePanel.Get(), s->gameObject()->rectTransform());
  EXPECT_EQ(s->gameObject()->rectTransform()->anchorMax, glm::vec2(1, 1));
  input.SetScreen({1000, 2000}, {0, 200, 1000, 1600});  // rotated or resized before the first frame
  // The first frame repeats the fitting with the new area: 200 / 2000 gives 0.1 and (200 + 1600) /
  // 2000 gives 0.9. Without the repeat the anchors would still be 0 and 1.
  world.Step();
  EXPECT_NEAR(s->gameObject()->rectTransform()->anchorMin.y, 0.1f, 1e-6f);
  EXPECT_NEAR(s->gameObject()->rectTransform()->anchorMax.y, 0.9f, 1e-6f);
}

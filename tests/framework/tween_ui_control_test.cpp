// The group tween component: members side by side, group delay, duration, events, activation.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"
#include "tests/support/test_world.h"

using game::KivTweenEventWhen;
using game::KivTweenGroupTween;

namespace {

// Fixture with a group control on a screen object and two members: fade, one second at index 1 on
// the screen itself, and pop, half a second at index 0 on a child button. The unequal lengths let
// a test tell the end of a member from the end of the group. The control does not know its members
// until a test calls AddTween.
class TweenUIControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the creation hooks from running before the fields are set.
    engine::BuildScope scope;
    screen = engine::GameObject::CreateUI("screen");
    control = screen->AddComponent<game::KivTweenUIControl>();
    control->EventStartWhen = KivTweenEventWhen::Both;
    control->EventFinishWhen = KivTweenEventWhen::Both;
    control->OnStartEvent.AddListener([this] { events.push_back("start"); });
    control->OnFinishEvent.AddListener([this] { events.push_back("finish"); });
    fade = Member<game::KivTweenUIAlpha>(screen, 1, 1);
    fade->Reset();
    fade->ToValue = 1;
    pop = Member<game::KivTweenUIScale>(engine::GameObject::CreateUI("button", screen), 0, 0.5f);
    pop->ToValue = glm::vec3(1);
  }
  template <class T>
  T* Member(engine::GameObject* go, int index, float duration) {
    // Linear easing and a zero start make values at each step easy to predict. ToValue is left to
    // the caller because its type differs between members.
    auto* m = go->AddComponent<T>();
    m->TweenIndex = index;
    m->Duration = duration;
    m->EaseForward = engine::Ease::Linear;
    m->FromValue = {};
    return m;
  }
  // Quarter-second frames. The first one shows a tween's start, so one second takes five frames
  // and half a second takes three.
  void Step(int frames = 1) { world.Steps(frames, 0.25); }

  tt::test::TestWorld world;
  engine::GameObject* screen = nullptr;
  game::KivTweenUIControl* control = nullptr;
  game::KivTweenUIAlpha* fade = nullptr;
  game::KivTweenUIScale* pop = nullptr;
  // Order matters as well as content: tests compare the whole list.
  std::vector<std::string> events;
};

}  // namespace

TEST_F(TweenUIControlTest, AddTweenCollectsItsGroupInIndexOrder) {
  // Two components must be left out: one on an inactive object, and one on the screen that belongs
  // to the Hide group.
  auto* hidden = engine::GameObject::CreateUI("hidden", screen);
  hidden->AddComponent<game::KivTweenUIScale>();
  hidden->SetActive(false);
  screen->AddComponent<game::KivTweenUIScale>()->Group = KivTweenGroupTween::Hide;
  control->AddTween();
  ASSERT_EQ(control->ListTween.size(), 2u);
  EXPECT_EQ(control->ListTween[0].Get(), pop);  // index 0 on the child before index 1 on the object
  EXPECT_EQ(control->ListTween[1].Get(), fade);
  control->ResetListTween();
  EXPECT_TRUE(control->ListTween.empty());
}

TEST_F(TweenUIControlTest, DurationCountsMemberLoopsAndDelaysButNotTheGroupDelay) {
  control->AddTween();
  pop->StyleForward = game::KivTweenStyle::LoopWithCount;
  pop->LoopCountForward = 2;  // 4 cycles of 0.5 s
  fade->DelayWhen = game::KivTweenDelayWhenEvent::Forward;
  fade->DelayTime = 1.5f;  // 1.5 + 1 s
  control->DelayWhen = game::KivTweenDelayWhenEvent::Forward;
  control->DelayTime = 10;
  control->PlayForward();
  // The longest member decides: pop takes 4 * 0.5 = 2 s, fade 1.5 + 1 = 2.5 s. Counting the group
  // delay would give 12.5.
  EXPECT_FLOAT_EQ(control->Duration, 2.5f);
  // A negative count loops without end, and Duration is worked out anew on each play.
  pop->LoopCountForward = -1;
  control->PlayForward();
  EXPECT_TRUE(std::isinf(control->Duration));
}

TEST_F(TweenUIControlTest, GroupDelayHoldsEveryMemberAndEventsFrameTheWholeGroup) {
  control->AddTween();
  control->DelayWhen = game::KivTweenDelayWhenEvent::Both;
  control->DelayTime = 0.5f;
  control->PlayForward();
  // Without this reset the screen would show its old look until the delay is over.
  EXPECT_FLOAT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 0) << "members reset at once";
  Step(2);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(fade->Animating) << "the members wait for the group delay";
  // The third frame completes the 0.5 s delay: the start event fires and the members begin.
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  EXPECT_TRUE(control->Animating);
  EXPECT_TRUE(fade->Animating);
  // Two more frames finish pop, while fade is only halfway.
  Step(2);
  EXPECT_EQ(pop->transform()->localScale, glm::vec3(1));
  EXPECT_EQ(events, std::vector<std::string>{"start"}) << "the fade still runs";
  Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_FALSE(control->Animating);
}

TEST_F(TweenUIControlTest, ReverseDeactivatesTheTargetOnlyWhenTheWholeGroupHasFinished) {
  control->AddTween();
  control->PlayReverse();
  Step(3);  // the short member is done, the long one is not
  EXPECT_TRUE(pop->MainTween.IsComplete());
  EXPECT_TRUE(screen->activeSelf());
  Step(2);
  // The fade sits on the screen itself, so switching the screen off when pop ended would have cut
  // the fade short.
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(TweenUIControlTest, ShowDuringAHideKeepsTheScreenUp) {
  control->AddTween();
  control->PlayReverse();  // hide
  Step(2);
  // Finishing the hide is what deactivates the screen, so its pending finish has to be dropped
  // when the new play begins.
  control->PlayForward();  // show again before the hide finished: the hide's members restart
  // Five frames would complete the show; the extra ones would reveal a late finish from the hide.
  Step(8);
  EXPECT_TRUE(screen->activeSelf()) << "the interrupted hide never finishes";
  EXPECT_FLOAT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 1);
  // Both plays announce their start, but only the second one finishes.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "finish"}));
}

TEST_F(TweenUIControlTest, ForwardActivatesTheTargetAndInactiveControlDoesNothing) {
  control->AddTween();
  screen->SetActive(false);
  // The flag is checked before the target is touched, so the refused play does not even activate
  // the screen.
  control->IsActive = false;
  control->PlayForward();
  EXPECT_FALSE(screen->activeSelf());
  control->IsActive = true;
  control->PlayForward();
  EXPECT_TRUE(screen->activeSelf());
}

TEST_F(TweenUIControlTest, StopCompletingJumpsEveryMemberToItsEnd) {
  control->AddTween();
  control->PlayForward();
  Step();
  // Passing true moves the members to their end values and fires the finish event within the call,
  // with no further step.
  control->Stop(true);
  EXPECT_FLOAT_EQ(screen->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_EQ(pop->transform()->localScale, glm::vec3(1));
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_FALSE(fade->Animating);
}

TEST_F(TweenUIControlTest, RemoveAllTweenDestroysTheMembers) {
  control->AddTween();
  control->RemoveAllTween();
  EXPECT_TRUE(control->ListTween.empty());
  // The component is gone at once, without waiting for the end of the frame.
  EXPECT_EQ(screen->GetComponent<game::KivTweenUIAlpha>(), nullptr);
  control->PlayForward();  // an empty list plays nothing
  Step();
  // With no members there is neither a start nor a finish event.
  EXPECT_TRUE(events.empty());
}

// The single-property tween components: play, reverse, styles, events, delays and stops.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_position.h"
#include "framework/tween/tween_ui_rotation.h"
#include "tests/support/test_world.h"

using game::KivTweenEventWhen;
using game::KivTweenStyle;

namespace {

// Each test gets its own world, panel and event log, but a test that calls MakeAlpha in a loop
// builds a new panel each time while events keeps growing. Opacity reads the latest panel only.
class TweenUITest : public ::testing::Test {
 protected:
  // A frame lasts 0.25 s. The first frame after a play only starts the tween and later ones
  // advance it, so Step(3) lands at 0.5 s, half of a one-second play, and Step(5) reaches its end.
  void Step(int frames = 1) { world.Steps(frames, 0.25); }

  // An alpha component on a canvas group, one-second plays, events counted per direction.
  game::KivTweenUIAlpha* MakeAlpha() {
    engine::BuildScope scope;
    panel = engine::GameObject::CreateUI("panel");
    auto* alpha = panel->AddComponent<game::KivTweenUIAlpha>();
    alpha->Reset();  // the authoring set-up adds and picks a canvas group
    alpha->FromValue = 0;
    alpha->ToValue = 1;
    alpha->Duration = 1;
    alpha->EventStartWhen = KivTweenEventWhen::Both;
    alpha->EventFinishWhen = KivTweenEventWhen::Both;
    alpha->OnStartEvent.AddListener([this] { events.push_back("start"); });
    alpha->OnFinishEvent.AddListener([this] { events.push_back("finish"); });
    return alpha;
  }
  float Opacity() const { return panel->GetComponent<engine::CanvasGroup>()->alpha; }

  tt::test::TestWorld world;
  engine::GameObject* panel = nullptr;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(TweenUITest, ForwardPlayOnAnIdleComponentSetsTheStartAtOnceAndEasesOutBack) {
  auto* alpha = MakeAlpha();
  ASSERT_TRUE(alpha->IsCanvasGroup);
  // 0.7 is neither end value, so the 0 below can only come from the play writing FromValue before
  // a frame has run.
  panel->GetComponent<engine::CanvasGroup>()->alpha = 0.7f;
  alpha->PlayForward();
  EXPECT_FLOAT_EQ(Opacity(), 0);
  // Animating is not set by the play call itself; it turns true on the frame that starts the
  // tween.
  EXPECT_FALSE(alpha->Animating);
  Step();
  EXPECT_TRUE(alpha->Animating);
  Step(2);
  // Two frames after the starting one make 0.5 s of a one-second play. No ease was set, so this
  // also pins OutBack as the forward default.
  EXPECT_NEAR(Opacity(), engine::EaseValue(engine::Ease::OutBack, 0.5f), 1e-5);
  EXPECT_GT(Opacity(), 1);  // out-back overshoots
  Step(2);
  EXPECT_FLOAT_EQ(Opacity(), 1);
  EXPECT_FALSE(alpha->Animating);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(TweenUITest, ReverseMidwayStartsFromTheCurrentValueAndDropsTheForwardFinish) {
  auto* alpha = MakeAlpha();
  alpha->EaseForward = engine::Ease::Linear;
  alpha->PlayForward();
  Step(3);  // half-way
  ASSERT_FLOAT_EQ(Opacity(), 0.5f);
  alpha->PlayReverse();
  EXPECT_FLOAT_EQ(Opacity(), 0.5f) << "not reset to ToValue";
  Step(3);
  // The reverse gets its full Duration again although it has only half the distance to cover:
  // half-way from 0.5 to 0 is 0.25. That needs a linear reverse, though only EaseForward was set
  // here.
  EXPECT_FLOAT_EQ(Opacity(), 0.25f);  // from 0.5 to 0 over one second
  Step(2);
  EXPECT_FLOAT_EQ(Opacity(), 0);
  // The second "start" belongs to the reverse. The single "finish" is the reverse's too, because
  // replacing the forward play drops its finish step.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "finish"}));
}

TEST_F(TweenUITest, ReverseEasingFollowsSameInReverse) {
  struct Row {
    bool sameInReverse;
    float midValue;  // from 1 to 0: linear gives 0.5, in-quad gives 1 - 0.25
  };
  for (const Row row : {Row{true, 0.5f}, Row{false, 0.75f}}) {
    // A new component for each row is idle, so its reverse starts from ToValue instead of a value
    // left by the row before.
    auto* alpha = MakeAlpha();
    alpha->SameInReverse = row.sameInReverse;
    alpha->EaseForward = engine::Ease::Linear;
    alpha->EaseReverse = engine::Ease::InQuad;
    alpha->PlayReverse();
    EXPECT_FLOAT_EQ(Opacity(), 1);
    Step(3);
    EXPECT_FLOAT_EQ(Opacity(), row.midValue) << "SameInReverse " << row.sameInReverse;
  }
}

TEST_F(TweenUITest, StylesAndLoopCounts) {
  struct Row {
    KivTweenStyle style;
    int loopCount;
    // Counted in frames after the one that starts the tween, so a one-second cycle takes 4 frames
    // and the four cycles of the second row take 16.
    int finishFrame;  // -1: never finishes
  };
  const Row rows[] = {
      {KivTweenStyle::Once, -1, 4},           // one cycle of 1 s
      {KivTweenStyle::LoopWithCount, 2, 16},  // there and back twice: 4 cycles
      {KivTweenStyle::LoopWithCount, -1, -1},
      {KivTweenStyle::Loop, 3, -1},  // the count is ignored
  };
  for (const Row& row : rows) {
    events.clear();
    auto* alpha = MakeAlpha();
    alpha->EaseForward = engine::Ease::Linear;
    alpha->StyleForward = row.style;
    alpha->LoopCountForward = row.loopCount;
    alpha->PlayForward();
    // This frame starts the tween without advancing it. Keeping it out of the loop makes the frame
    // number equal to the quarter seconds played.
    Step();
    int finishedAt = -1;
    // 40 frames are 10 s, far beyond the longest finite row at 16 frames, so a row with no finish
    // by then counts as endless.
    for (int frame = 1; frame <= 40 && finishedAt < 0; ++frame) {
      Step();
      if (!events.empty() && events.back() == "finish") finishedAt = frame;
    }
    EXPECT_EQ(finishedAt, row.finishFrame) << "style " << static_cast<int>(row.style) << " count " << row.loopCount;
    EXPECT_EQ(alpha->Animating, row.finishFrame < 0);
    // An even number of cycles ends where it began, at FromValue.
    if (row.style == KivTweenStyle::LoopWithCount && row.loopCount == 2) {
      EXPECT_FLOAT_EQ(Opacity(), 0);
    }
    // The endless rows would otherwise go on animating in the shared world while the next rows are
    // stepped.
    alpha->Stop(false);
  }
}

TEST_F(TweenUITest, EventAndDelaySettingsApplyPerDirection) {
  auto* alpha = MakeAlpha();
  alpha->EventStartWhen = KivTweenEventWhen::Reverse;
  alpha->EventFinishWhen = KivTweenEventWhen::None;
  alpha->DelayWhen = game::KivTweenDelayWhenEvent::Reverse;
  alpha->DelayTime = 0.5f;
  alpha->PlayForward();
  Step();
  EXPECT_TRUE(alpha->Animating) << "no delay forward";
  EXPECT_TRUE(events.empty()) << "no start event forward";
  // Together with the frame before, this completes the forward second, so the reverse starts on an
  // idle component.
  Step(4);
  alpha->PlayReverse();
  // The 0.5 s delay uses up two frames with nothing animating; the third one starts the tween.
  Step(2);
  EXPECT_FALSE(alpha->Animating) << "still in the reverse delay";
  Step();
  EXPECT_TRUE(alpha->Animating);
  // The forward play has run to its end by now, so the lone "start" also shows that None kept its
  // finish event quiet.
  EXPECT_EQ(events, std::vector<std::string>{"start"});
}

TEST_F(TweenUITest, StopCompletingRunsTheFinishStepAndStopWithoutLeavesAnimating) {
  auto* alpha = MakeAlpha();
  alpha->DisableAfterReverse = true;
  alpha->PlayReverse();
  Step(2);
  // Stopping without completion skips the finish step, and that step is what clears Animating and
  // applies DisableAfterReverse. Both therefore stay as they were.
  alpha->Stop(false);
  EXPECT_TRUE(alpha->Animating);
  EXPECT_TRUE(panel->activeSelf());
  // The stopped tween is gone, so a new play is needed to have something to complete.
  alpha->PlayReverse();
  Step();
  alpha->Stop(true);
  EXPECT_FLOAT_EQ(Opacity(), 0);
  EXPECT_FALSE(alpha->Animating);
  EXPECT_FALSE(panel->activeSelf()) << "the reverse finish step deactivates";
  alpha->Stop(true);  // nothing left to stop
}

TEST_F(TweenUITest, InactiveComponentIgnoresPlays) {
  auto* alpha = MakeAlpha();
  alpha->IsActive = false;
  // 0.3 is neither FromValue nor ToValue, so a write by either play would show.
  panel->GetComponent<engine::CanvasGroup>()->alpha = 0.3f;
  alpha->PlayForward();
  alpha->PlayReverse();
  Step(5);
  EXPECT_FLOAT_EQ(Opacity(), 0.3f);
  EXPECT_FALSE(alpha->MainTween.IsActive());
}

TEST_F(TweenUITest, PlayOnAnInactiveObjectActivatesOnlyWithEnableBeforeForward) {
  auto* alpha = MakeAlpha();
  panel->SetActive(false);
  alpha->PlayForward();
  EXPECT_FALSE(panel->activeSelf());
  Step(5);
  EXPECT_FLOAT_EQ(Opacity(), 1) << "the animation runs anyway";
  alpha->EnableBeforeForward = true;
  alpha->PlayForward();
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(TweenUITest, AutoPlayRunsOnEveryActivation) {
  auto* alpha = MakeAlpha();
  alpha->IsAutoPlay = true;
  alpha->DirectionAutoPlay = game::KivTweenDirection::Reverse;
  // IsAutoPlay was set when the panel was already active, so the panel is switched off and on to
  // produce an activation that sees the flag.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(Opacity(), 1) << "reverse starts from ToValue";
  Step(5);
  EXPECT_FLOAT_EQ(Opacity(), 0);
}

TEST_F(TweenUITest, GraphicModeFadesOnlyTheAlphaChannel) {
  engine::GameObject* go;
  game::KivTweenUIAlpha* alpha;
  {
    engine::BuildScope scope;
    go = engine::GameObject::CreateUI("icon");
    go->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 1};
    alpha = go->AddComponent<game::KivTweenUIAlpha>();
    // The object has an Image and no canvas group, so Reset picks the graphic. On the bare panel
    // of MakeAlpha the same call adds a group instead.
    alpha->Reset();
  }
  EXPECT_FALSE(alpha->IsCanvasGroup);
  EXPECT_EQ(go->GetComponent<engine::CanvasGroup>(), nullptr);
  alpha->ToValue = 0.5f;
  alpha->PlayForward();
  Step(3);
  const engine::Color c = go->GetComponent<engine::Image>()->color;
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  // Alpha is set to 1 on both sides, which leaves red, green and blue as the only channels
  // compared.
  EXPECT_EQ(engine::Color(c.r, c.g, c.b, 1), engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(TweenUITest, DestroyedComponentTakesItsAnimationWithIt) {
  auto* alpha = MakeAlpha();
  alpha->PlayForward();
  Step(2);
  // The handle is copied while the component still exists, because alpha must not be read after
  // Destroy.
  engine::Tween tween = alpha->MainTween;
  engine::Destroy(alpha);
  Step();
  // The tween was a quarter through when its component was destroyed, so a surviving one would
  // still change the opacity in the next four frames.
  const float frozen = Opacity();
  Step(4);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FLOAT_EQ(Opacity(), frozen);
  EXPECT_TRUE(events.size() == 1) << "no finish event from a destroyed component";
}

TEST_F(TweenUITest, PositionReverseIncrementalMovesOnByTheSameOffset) {
  auto* go = engine::GameObject::CreateUI("hand");
  auto* pos = go->AddComponent<game::KivTweenUIPosition>();
  pos->FromValue = {0, 0};
  pos->ToValue = {10, 5};
  pos->Duration = 1;
  pos->EaseForward = engine::Ease::Linear;
  pos->StyleForward = KivTweenStyle::Loop;  // ignored by the incremental reverse
  pos->ReverseIncremental = true;
  int finishes = 0;
  pos->EventFinishWhen = KivTweenEventWhen::Reverse;
  pos->OnFinishEvent.AddListener([&] { ++finishes; });
  // The incremental reverse starts at ToValue and adds the offset from FromValue to ToValue: (10,
  // 5) + (10, 5) = (20, 10), with (15, 7.5) half-way.
  pos->PlayReverse();
  EXPECT_EQ(go->rectTransform()->anchoredPosition, glm::vec2(10, 5));
  world.Steps(3, 0.25);
  EXPECT_EQ(go->rectTransform()->anchoredPosition, glm::vec2(15, 7.5f));
  world.Steps(2, 0.25);
  EXPECT_EQ(go->rectTransform()->anchoredPosition, glm::vec2(20, 10));
  // A looping play would never finish, so one finish event confirms that StyleForward had no
  // effect.
  EXPECT_EQ(finishes, 1);
}

TEST_F(TweenUITest, ValuesReadAndWrittenOnTheComponentsOwnObject) {
  auto* target = engine::GameObject::CreateUI("target");
  auto* own = engine::GameObject::CreateUI("own");
  auto* rot = own->AddComponent<game::KivTweenUIRotation>();
  // MainTarget is deliberately another object than the component's own, so that the checks can
  // tell which of the two is read and written.
  rot->MainTarget = target->rectTransform();
  own->transform()->SetLocalEulerAngles({0, 0, -90});
  rot->SetCurrentValueToStart();
  EXPECT_NEAR(rot->FromValue.z, 270, 1e-3) << "normalised to 0..360";
  EXPECT_GE(rot->FromValue.x, 0);
  EXPECT_LT(rot->FromValue.x, 360);
  rot->ToValue = {0, 0, 45};
  // The two calls work in opposite directions: SetCurrentValueToStart copies the rotation into
  // FromValue, while this one writes ToValue to the transform.
  rot->SetEndToCurrentValue();
  EXPECT_NEAR(own->transform()->localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(target->transform()->localEulerAngles().z, 0, 1e-3) << "MainTarget untouched";
}

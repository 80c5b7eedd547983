// Press feedback through real taps: scale and colour over the animation, quick double presses
// ending exactly at rest, the held event per frame, and the events' pointer button.
#include "framework/ui/selectable_effect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text_label.h"
#include "framework/core/batch_service.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using game::KivSelectableEffect;
using tt::test::UiScene;

namespace {

// One 300×120 button at the middle of the screen with an image and a child label, both recoloured
// by one effect. Down and Up drive it through the simulated finger, so each test exercises the
// real input path instead of calling the effect directly.
struct EffectScene {
  UiScene ui;
  GameObject* button = nullptr;
  KivSelectableEffect* effect = nullptr;
  engine::Image* image = nullptr;
  engine::TextLabel* label = nullptr;

  explicit EffectScene(KivSelectableEffect::ColorChange colors = KivSelectableEffect::ColorChange::Both) {
    engine::BuildScope scope;  // as from scene data: fields are set before the creation hook
    button = ui.Box("button", nullptr, {540, 1080}, {300, 120});
    // A base scale other than 1 shows that the growth multiplies the existing scale: x goes 2 to
    // 2.2 and z goes 1 to 1.1.
    button->rectTransform()->localScale = {2, 2, 1};
    image = button->GetComponent<engine::Image>();
    label = ui.Box("label", button, {150, 60}, {300, 120}, false)->AddComponent<engine::TextLabel>();
    effect = button->AddComponent<KivSelectableEffect>();
    effect->UsingColorChange = colors;
    effect->Images = {image};
    effect->TextLabels = {label};
    effect->StartColor = {1, 1, 1, 1};
    effect->EndColor = {0, 0, 0, 1};
    // Four of the 0.05 s frames used below, so each frame moves the animation by a quarter.
    effect->DefaultDuration = 0.2f;
  }
  void Down() {
    ui.sim.FingerDown(0, {540, 1080});
    ui.tw.Step(0.05);
  }
  // Like Down, this runs one frame, which leaves the release animation at its start; the progress
  // shows from the next step on.
  void Up() {
    ui.sim.FingerUp(0);
    ui.tw.Step(0.05);
  }
};

}  // namespace

TEST(KivSelectableEffect, PressGrowsAndDarkensReleaseReturns) {
  EffectScene s;
  EXPECT_EQ(s.effect->MainTarget, s.button->rectTransform()) << "its own rectangle by default";
  // Red is neither the start nor the end colour, so the match below can only come from the
  // reactivation.
  s.image->color = {1, 0, 0, 1};
  s.button->SetActive(false);
  s.button->SetActive(true);
  EXPECT_EQ(s.image->color, s.effect->StartColor) << "becoming active sets the start colour";

  s.Down();  // the press is seen at this frame's input step; the animation shows its start
  EXPECT_TRUE(s.effect->isPressed());
  EXPECT_FLOAT_EQ(s.button->rectTransform()->localScale.x, 2);
  s.ui.tw.Step(0.05);
  // One frame is 0.05 / 0.2 = 0.25 of the way: scale 2 + 0.25 × 0.2 = 2.05, and red falls from 1
  // to 0.75.
  EXPECT_NEAR(s.button->rectTransform()->localScale.x, 2 + 0.2f * 0.25f, 1e-4f);
  EXPECT_NEAR(s.image->color.r, 0.75f, 1e-4f);
  // Five frames, 0.25 s, have now passed since the start, more than the 0.2 s duration, so the
  // values must rest on the target without overshooting.
  s.ui.tw.Steps(4, 0.05);
  EXPECT_FLOAT_EQ(s.button->rectTransform()->localScale.x, 2.2f);
  EXPECT_FLOAT_EQ(s.button->rectTransform()->localScale.z, 1.1f);
  EXPECT_EQ(s.label->color, s.effect->EndColor);
  s.Up();
  s.ui.tw.Steps(5, 0.05);
  EXPECT_FALSE(s.effect->isPressed());
  EXPECT_EQ(s.button->rectTransform()->localScale, glm::vec3(2, 2, 1));
  EXPECT_EQ(s.image->color, s.effect->StartColor);
}

TEST(KivSelectableEffect, TwoQuickPressesEndExactlyAtTheBaseScaleAndStartColor) {
  EffectScene s;
  // Each call is a single frame, so every animation is interrupted by the next. If a press took
  // the current scale as its new base, the button would end slightly off 2, hence the exact
  // comparisons at the end.
  s.Down();
  s.Up();
  s.Down();
  s.Up();
  // The press had barely begun; the release's colour restarts from the pressed colour all the same.
  EXPECT_FLOAT_EQ(s.image->color.r, 0);
  s.ui.tw.Step(0.05);
  EXPECT_NEAR(s.image->color.r, 0.25f, 1e-4f);
  s.ui.tw.Steps(10, 0.05);
  EXPECT_EQ(s.button->rectTransform()->localScale, glm::vec3(2, 2, 1));
  EXPECT_EQ(s.image->color, s.effect->StartColor);
  EXPECT_EQ(s.label->color, s.effect->StartColor);
}

TEST(KivSelectableEffect, OnlyTheChosenListChangesColourAndFeedbackCanBeLimitedToPress) {
  EffectScene s(KivSelectableEffect::ColorChange::Image);
  s.effect->UsingDefaultEvent = KivSelectableEffect::DefaultEvent::Press;
  // Green differs from both effect colours, so a write to the label by either animation would
  // show.
  s.label->color = {0, 1, 0, 1};
  s.Down();
  s.ui.tw.Steps(5, 0.05);
  EXPECT_EQ(s.image->color, s.effect->EndColor);
  EXPECT_EQ(s.label->color, (engine::Color{0, 1, 0, 1}));
  s.Up();
  s.ui.tw.Steps(5, 0.05);
  // With feedback limited to the press, the button keeps its pressed scale after the finger lifts.
  EXPECT_FLOAT_EQ(s.button->rectTransform()->localScale.x, 2.2f) << "no release feedback";
}

TEST(KivSelectableEffect, PressReleaseAndHeldEventsCarryTheButton) {
  EffectScene s;
  std::vector<std::string> log;
  auto name = [](engine::PointerButton b) { return b == engine::PointerButton::Left ? "left" : "other"; };
  s.effect->UsingPressEvent = s.effect->UsingReleaseEvent = s.effect->UsingHeldEvent = true;
  s.effect->OnButtonPressEvent.AddListener([&](engine::PointerButton b) { log.push_back(std::string("press ") + name(b)); });
  s.effect->OnButtonReleaseEvent.AddListener([&](engine::PointerButton b) { log.push_back(std::string("release ") + name(b)); });
  s.effect->OnButtonHeldEvent.AddListener([&](engine::PointerButton b) { log.push_back(std::string("held ") + name(b)); });
  s.Down();
  // Three held events in all: one from the frame inside Down and two from these. The release frame
  // adds none, because its input step ends the press before the batched update.
  s.ui.tw.Steps(2, 0.05);
  s.Up();
  s.ui.tw.Steps(3, 0.05);
  // The press comes at the input step, before the frame's batched update: held on that frame too.
  EXPECT_EQ(log, (std::vector<std::string>{"press left", "held left", "held left", "held left", "release left"}));

  log.clear();  // deactivation while held ends the held events
  s.Down();
  s.button->SetActive(false);
  // The finger is still down here, yet reactivation does not resume the press: the three frames
  // below would otherwise log three more held events. No release is logged either.
  s.button->SetActive(true);
  s.ui.tw.Steps(3, 0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"press left", "held left"}));
}

TEST(KivSelectableEffect, OnlyAPressThatAsksForHeldEventsTakesAPerFrameUpdate) {
  EffectScene s;
  game::MonoBatchService* batch = game::MonoBatchService::Instance();
  // The baseline is taken with the first effect already built, so the checks compare differences
  // and do not depend on what else is registered.
  const int idle = batch->updateCount();
  s.ui.Box("another", nullptr, {540, 300}, {300, 120})->AddComponent<KivSelectableEffect>();
  EXPECT_EQ(batch->updateCount(), idle) << "a long list's buttons cost nothing per frame at rest";
  s.Down();
  s.Up();
  s.ui.tw.Steps(10, 0.05);  // the press animations are over
  EXPECT_EQ(batch->updateCount(), idle);
  s.effect->UsingHeldEvent = true;
  s.Down();
  s.Up();
  s.ui.tw.Steps(10, 0.05);
  // The count stays one higher even after the release and its animation, so a further press can
  // reuse the registration.
  EXPECT_EQ(batch->updateCount(), idle + 1) << "one relay, kept for the next press";
}

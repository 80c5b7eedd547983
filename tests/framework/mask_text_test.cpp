// The scrolling label: measuring against its window, leg times, the pauses, and stopping and
// restarting with the object's activation.
#include "framework/ui/mask_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using game::KivMaskText;
using tt::test::UiScene;

namespace {

const std::string kText = "A rather long song title";
constexpr double kDt = 0.1;

struct MaskScene {
  UiScene ui;
  GameObject* window = nullptr;
  KivMaskText* mask = nullptr;
  engine::TextLabel* label = nullptr;

  // A window narrower than kText by overflow (0: exactly as wide; its width is the default MaxWidth).
  explicit MaskScene(float overflow) {
    engine::TextLabel probe;
    probe.text = kText;
    const float width = probe.preferredWidth() - overflow;
    engine::BuildScope scope;
    window = ui.Box("window", nullptr, {540, 1080}, {width, 80}, false);
    GameObject* text = ui.Box("text", window, {width / 2, 40}, {width, 80}, false);
    label = text->AddComponent<engine::TextLabel>();
    mask = window->AddComponent<KivMaskText>();
    mask->PlayAfterInitialize = true;
  }
  float x() const { return mask->MainRect->anchoredPosition.x; }
  // x at each of the next frames.
  std::vector<float> Record(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      ui.tw.Step(kDt);
      xs.push_back(x());
    }
    return xs;
  }
};

int FirstFrame(const std::vector<float>& xs, auto pred) {
  for (size_t i = 0; i < xs.size(); ++i)
    if (pred(xs[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(KivMaskText, AWiderTextPausesThenScrollsEachLegInItsTime) {
  struct Case {
    float overflow;
    float legSeconds;
  };
  for (const Case c : {Case{60, 2.4f}, Case{300, 3.0f}}) {
    SCOPED_TRACE(c.overflow);
    MaskScene s(c.overflow);
    EXPECT_EQ(s.mask->MainText, s.label) << "the label on its first child";
    s.mask->Initialize(kText);
    EXPECT_TRUE(s.mask->IsInitialize);
    EXPECT_EQ(s.label->alignment, engine::TextAlignment::Left);
    EXPECT_FLOAT_EQ(s.mask->scrollTime(), c.legSeconds);
    EXPECT_NEAR(s.mask->endPosition().x, -c.overflow, 1e-3f);

    const std::vector<float> xs = s.Record(160);
    const int leaves = FirstFrame(xs, [](float x) { return x < 0; });
    const int arrives = FirstFrame(xs, [&](float x) { return x <= -c.overflow + 1e-3f; });
    const int returns = FirstFrame(std::vector<float>(xs.begin() + arrives, xs.end()), [&](float x) {
      return x > -c.overflow + 1e-3f;
    }) + arrives;
    // Frames are 0.1 s: a wait or a leg may end up to one frame late.
    EXPECT_NEAR(leaves * kDt, 2.0, 0.2) << "waits DelayForward";
    EXPECT_NEAR((arrives - leaves) * kDt, c.legSeconds, 0.15);
    EXPECT_NEAR((returns - arrives) * kDt, 2.0, 0.2) << "waits DelayReverse";
    EXPECT_NEAR(xs[static_cast<size_t>(leaves + (arrives - leaves) / 2)], -c.overflow / 2, c.overflow * 0.1f)
        << "moves linearly";
    // And back to the start, then again.
    const int home = FirstFrame(std::vector<float>(xs.begin() + returns, xs.end()), [](float x) { return x >= 0; });
    EXPECT_NEAR((home + 1) * kDt, c.legSeconds, 0.15);
    EXPECT_LT(xs.back(), 0.0f) << "the cycle repeats";
  }
}

TEST(KivMaskText, ATextExactlyAsWideAsTheWindowIsCentredAndNeverScrolls) {
  MaskScene s(0);
  s.mask->Initialize(kText);
  EXPECT_EQ(s.label->alignment, engine::TextAlignment::Center);
  const std::vector<float> xs = s.Record(80);
  EXPECT_EQ(FirstFrame(xs, [](float x) { return x != 0; }), -1);
  s.mask->Play();
  EXPECT_EQ(FirstFrame(s.Record(40), [](float x) { return x != 0; }), -1);
}

// The player's reduced-motion setting: a long text shows its start and stays; one already sliding
// ends its leg and, when the next would begin, goes back to its start.
TEST(KivMaskText, WhileSlidesAreNotAllowedALongTextStaysAtItsStart) {
  bool allowed = false;
  KivMaskText::SlidesAllowed = [&] { return allowed; };
  MaskScene s(300);
  s.mask->Initialize(kText);
  EXPECT_EQ(FirstFrame(s.Record(80), [](float x) { return x != 0; }), -1);

  allowed = true;
  s.mask->Play();
  s.Record(35);  // mid-leg
  ASSERT_LT(s.x(), -50.0f);
  allowed = false;
  s.Record(45);  // the leg ends, the pause, and the next leg is not taken
  EXPECT_FLOAT_EQ(s.x(), 0);
  EXPECT_EQ(FirstFrame(s.Record(80), [](float x) { return x != 0; }), -1);
  KivMaskText::SlidesAllowed = nullptr;
}

TEST(KivMaskText, DeactivatedMidLegItStopsThereAndRestartsFromTheStartWhenActive) {
  MaskScene s(300);
  s.mask->Initialize(kText);
  s.Record(35);  // 2 s pause, then 1.5 s of a 3 s leg
  const float stopped = s.x();
  ASSERT_LT(stopped, -50.0f);
  ASSERT_GT(stopped, -250.0f);
  s.window->SetActive(false);
  s.Record(40);
  EXPECT_FLOAT_EQ(s.x(), stopped);
  s.window->SetActive(true);
  EXPECT_FLOAT_EQ(s.x(), 0) << "jumps to the start at once";
  const std::vector<float> xs = s.Record(40);
  EXPECT_NEAR(FirstFrame(xs, [](float x) { return x < 0; }) * kDt, 2.0, 0.2);

  // Stop leaves the label where it is and nothing further happens.
  s.Record(10);
  const float here = s.x();
  s.mask->Stop();
  s.Record(60);
  EXPECT_FLOAT_EQ(s.x(), here);
}

TEST(KivMaskText, InitialisesItselfWithTheDefaultTextWhenAsked) {
  MaskScene s(0);  // window fits kText, not the long default text
  s.mask->InitializeIn = KivMaskText::InitializeInEvent::Start;
  s.ui.tw.Step(kDt);
  EXPECT_TRUE(s.mask->IsInitialize);
  EXPECT_EQ(s.label->text, s.mask->DefaultText);
  EXPECT_EQ(s.label->alignment, engine::TextAlignment::Left);
  EXPECT_NEAR(FirstFrame(s.Record(40), [](float x) { return x < 0; }) * kDt, 2.0, 0.2);
}

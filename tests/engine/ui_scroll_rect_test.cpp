// The scroll view under simulated fingers: following a drag, inertia decaying frame by frame,
// the elastic and clamped ends, normalized positions and the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using engine::ScrollRect;
using tt::test::UiScene;

namespace {

constexpr double kDt = 1.0 / 60.0;

// A vertical list: an 800×1000 view centred on the screen, its 3000-tall content top-aligned.
struct ListScene {
  UiScene ui;
  ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;

  explicit ListScene(ScrollRect::MovementType movement = ScrollRect::MovementType::Elastic) {
    GameObject* view = ui.Box("view", nullptr, {540, 1080}, {800, 1000});
    GameObject* c = engine::GameObject::CreateUI("content", view);
    content = c->rectTransform();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 3000};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = movement;
    ui.tw.Step();
  }
  // Starts a drag at the centre: the first move crosses the threshold and only begins the drag.
  void BeginDrag(float towards) {
    ui.sim.FingerDown(0, {540, 1080});
    ui.tw.Step();
    ui.sim.DragTo(0, {540, 1080 + towards});
    ui.tw.Step();
  }
};

}  // namespace

TEST(ScrollRect, ContentFollowsTheFingerAlongItsAxisOnly) {
  ListScene s;
  s.ui.DragSteps({540, 1000}, {640, 1300}, 3);  // diagonal; the first step begins the drag
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 200);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0) << "a vertical list ignores sideways moves";
  EXPECT_TRUE(s.scroll->dragging());
  EXPECT_GT(s.scroll->velocity.y, 0);
}

TEST(ScrollRect, AfterReleaseInertiaDecaysByTheDecelerationRateEachFrame) {
  ListScene s;
  s.ui.DragSteps({540, 900}, {540, 1200}, 4);
  s.ui.sim.FingerUp(0);
  s.ui.tw.Step(kDt);
  ASSERT_FALSE(s.scroll->dragging());
  float v = s.scroll->velocity.y, y = s.content->anchoredPosition.y;
  ASSERT_GT(v, 100);
  const float k = std::pow(s.scroll->decelerationRate, static_cast<float>(kDt));
  for (int frame = 0; frame < 30; ++frame) {
    s.ui.tw.Step(kDt);
    SCOPED_TRACE(frame);
    EXPECT_NEAR(s.scroll->velocity.y, v * k, 1e-2f);
    EXPECT_NEAR(s.content->anchoredPosition.y - y, s.scroll->velocity.y * kDt, 1e-3f);
    v = s.scroll->velocity.y;
    y = s.content->anchoredPosition.y;
  }
  // It comes to rest (below one unit per second it stops) and stays.
  ASSERT_TRUE(s.ui.tw.StepUntil([&] { return s.scroll->velocity.y == 0; }, 600));
  const float rest = s.content->anchoredPosition.y;
  s.ui.tw.Steps(10);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, rest);

  // A finger landing on the moving list stops it at once.
  s.ui.DragSteps({540, 900}, {540, 1200}, 4);
  s.ui.sim.FingerUp(0);
  s.ui.tw.Steps(3);
  ASSERT_NE(s.scroll->velocity.y, 0);
  s.ui.sim.FingerDown(1, {540, 1080});
  s.ui.tw.Step();
  EXPECT_EQ(s.scroll->velocity.y, 0);
}

TEST(ScrollRect, PastAnEndElasticStretchesAndSpringsBackWhileClampedStops) {
  {
    ListScene s(ScrollRect::MovementType::Elastic);
    s.BeginDrag(-20);
    s.ui.sim.DragTo(0, {540, 1060 - 300});  // 300 past the top end
    s.ui.tw.Step();
    // Rubber band: of the 300, only (1 - 1 / (300 · 0.55 / 1000 + 1)) · 1000 show.
    EXPECT_NEAR(s.content->anchoredPosition.y, -(1 - 1 / 1.165f) * 1000, 0.05f);
    s.ui.sim.FingerUp(0);
    s.ui.tw.Steps(60);
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 0.5f);
    EXPECT_EQ(s.scroll->velocity.y, 0);
  }
  {
    ListScene s(ScrollRect::MovementType::Clamped);
    s.BeginDrag(-20);
    s.ui.sim.DragTo(0, {540, 1060 - 300});
    s.ui.tw.Step();
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);
    // Flung hard toward the bottom end, it stops exactly there.
    s.ui.sim.FingerUp(0);
    s.ui.tw.Step();
    s.ui.DragSteps({540, 600}, {540, 1570}, 6);
    s.ui.sim.FingerUp(0);
    s.ui.tw.Steps(240);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 2000);
  }
}

TEST(ScrollRect, NormalizedPositionAndTheWheel) {
  ListScene s;
  EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1) << "the top shows";
  s.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 2000);
  s.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 1500);
  EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 0.25f);

  glm::vec2 reported(-1);
  s.scroll->onValueChanged.AddListener([&](glm::vec2 v) { reported = v; });
  engine::EventSystem::Current()->Scroll({540, 1080}, {0, 120});  // wheel up: toward the top
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 1380);
  s.ui.tw.Step();
  EXPECT_NEAR(reported.y, 1 - 1380.0f / 2000, 1e-4f);
}

TEST(ScrollRect, ARowButtonClicksOnATapButADragScrollsTheListInstead) {
  ListScene s;
  GameObject* row = s.ui.Box("row", s.content->gameObject(), {400, -100}, {800, 200});
  row->rectTransform()->anchorMin = row->rectTransform()->anchorMax = {0, 1};  // the top row, centred at y 1480
  auto* button = row->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  s.ui.Tap({540, 1480});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0);

  s.ui.DragSteps({540, 1480}, {540, 1200}, 4);
  EXPECT_FALSE(button->isPressed()) << "the press ended when the drag began";
  EXPECT_LT(s.content->anchoredPosition.y, -50) << "pulled down past the top";
  s.ui.sim.DragTo(0, {540, 1480});  // back over the row before lifting
  s.ui.tw.Step();
  s.ui.sim.FingerUp(0);
  s.ui.tw.Step();
  EXPECT_EQ(clicks, 1);
}

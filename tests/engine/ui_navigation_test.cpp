// Keyboard and controller navigation of the interface: where each step goes on a screen of tabs,
// rows and buttons, what a press does, which widgets the focus skips, and lists that scroll.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_navigation.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using engine::KeyCode;
using engine::PadButton;
using engine::UiNavigation;
using tt::test::UiScene;

namespace {

struct Screen : UiScene {
  std::map<std::string, int> clicks;

  engine::Button* Add(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
    auto* b = Box(name, parent, centre, size)->AddComponent<engine::Button>();
    b->onClick.AddListener([this, name] { ++clicks[name]; });
    return b;
  }
  UiNavigation& nav() { return *UiNavigation::Current(); }
  std::string Focused() { return nav().focused() ? nav().focused()->name : "-"; }
  void Key(KeyCode k) {
    sim.KeyDown(k);
    tw.Step();
    sim.KeyUp(k);
    tw.Step();
  }
  void Pad(PadButton b) {
    sim.PadButtonDown(b);
    tw.Step();
    sim.PadButtonUp(b);
    tw.Step();
  }
};

// Four tabs across the top, two columns of rows, one wide button at the bottom (1080x2160 screen,
// so canvas units are pixels).
struct Home : Screen {
  Home() {
    const char* tabs[] = {"Tab0", "Tab1", "Tab2", "Tab3"};
    for (int i = 0; i < 4; ++i) Add(tabs[i], {135 + 270 * i, 1900}, {240, 120});
    const char* rows[] = {"Row0L", "Row0R", "Row1L", "Row1R", "Row2L", "Row2R"};
    for (int i = 0; i < 6; ++i) Add(rows[i], {i % 2 ? 800 : 300, 1500 - 300 * (i / 2)}, {420, 200});
    Add("Start", {540, 300}, {900, 160});
    tw.Step();
  }
};

}  // namespace

TEST(UiNavigation, StepsGoToTheNearestWidgetThatWayAndTheFirstPressOnlyShowsTheFocus) {
  Home s;
  EXPECT_FALSE(s.nav().focusVisible());
  s.Key(KeyCode::DownArrow);  // shows the focus at the top left, does not move it
  EXPECT_TRUE(s.nav().focusVisible());
  EXPECT_EQ(s.Focused(), "Tab0");
  struct Step {
    KeyCode key;
    const char* expected;
  } steps[] = {
      {KeyCode::RightArrow, "Tab1"}, {KeyCode::RightArrow, "Tab2"}, {KeyCode::DownArrow, "Row0R"},
      {KeyCode::LeftArrow, "Row0L"}, {KeyCode::LeftArrow, "Row0L"},  // nothing further: stays
      {KeyCode::DownArrow, "Row1L"}, {KeyCode::DownArrow, "Row2L"}, {KeyCode::DownArrow, "Start"},
      {KeyCode::UpArrow, "Row2L"},   {KeyCode::RightArrow, "Row2R"}, {KeyCode::UpArrow, "Row1R"},
  };
  for (const Step& step : steps) {
    s.Key(step.key);
    EXPECT_EQ(s.Focused(), step.expected) << static_cast<int>(step.key);
  }
  // The d-pad and the stick step the same way.
  s.Pad(PadButton::DpadUp);
  EXPECT_EQ(s.Focused(), "Row0R");
  s.sim.PadAxisTo(engine::PadAxis::LeftX, -0.9f);
  s.tw.Step();
  s.sim.PadAxisTo(engine::PadAxis::LeftX, 0.1f);
  s.tw.Step();
  EXPECT_EQ(s.Focused(), "Row0L");
}

TEST(UiNavigation, AHeldDirectionRepeatsAfterADelay) {
  Home s;
  s.Key(KeyCode::RightArrow);  // shows the focus on Tab0
  s.sim.KeyDown(KeyCode::RightArrow);
  s.tw.Step();
  EXPECT_EQ(s.Focused(), "Tab1");
  s.tw.Steps(18);  // 0.3 s: still before the repeat
  EXPECT_EQ(s.Focused(), "Tab1");
  s.tw.Steps(9);  // past 0.4 s
  EXPECT_EQ(s.Focused(), "Tab2");
  s.tw.Steps(10);  // one interval more
  EXPECT_EQ(s.Focused(), "Tab3");
}

TEST(UiNavigation, EnterAAndStartPressTheFocusedWidgetAndATapHidesTheFocus) {
  Home s;
  s.Key(KeyCode::Return);  // shows the focus only
  EXPECT_TRUE(s.clicks.empty());
  s.Key(KeyCode::Return);
  s.Pad(PadButton::A);
  s.Pad(PadButton::Start);
  EXPECT_EQ(s.clicks["Tab0"], 3);
  s.Tap({540, 300});
  EXPECT_FALSE(s.nav().focusVisible());
  EXPECT_EQ(s.clicks["Start"], 1);
  s.Key(KeyCode::Return);  // shows it again where it was, no press
  EXPECT_TRUE(s.nav().focusVisible());
  EXPECT_EQ(s.clicks["Tab0"], 3);
}

TEST(UiNavigation, SkipsWidgetsAPointerCouldNotPressAndMovesOnWhenTheFocusedOneGoes) {
  Screen s;
  auto* a = s.Add("A", {300, 1500}, {300, 150});
  auto* b = s.Add("B", {300, 1200}, {300, 150});
  auto* c = s.Add("C", {300, 900}, {300, 150});
  auto* d = s.Add("D", {300, 600}, {300, 150});
  auto* e = s.Add("E", {800, 600}, {300, 150});
  s.Box("Cover", nullptr, {300, 900}, {400, 200});  // an image drawn over C catches its taps
  b->interactable = false;
  d->navigable = false;
  s.tw.Step();
  ASSERT_TRUE(s.nav().Focus(a->gameObject()));
  s.Key(KeyCode::DownArrow);
  EXPECT_EQ(s.Focused(), "E");  // B is off, C covered, D not navigable
  EXPECT_FALSE(s.nav().Focus(c->gameObject()));

  // The focused widget's screen closes: the focus goes to the preferred widget, else the nearest.
  e->gameObject()->SetActive(false);
  s.tw.Step();
  EXPECT_EQ(s.Focused(), "A");
  b->interactable = true;
  b->preferredFocus = true;
  ASSERT_TRUE(s.nav().Focus(a->gameObject()));
  a->gameObject()->SetActive(false);
  s.tw.Step();
  EXPECT_EQ(s.Focused(), "B");
}

TEST(UiNavigation, AListScrollsToShowTheFocusedRowAndItsRowsBeyondTheViewCount) {
  Screen s;
  auto* view = s.Box("View", nullptr, {540, 1000}, {800, 600});
  view->AddComponent<engine::RectMask>();
  auto* content = engine::GameObject::CreateUI("Content", view);
  auto* crt = content->rectTransform();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 2000};
  auto* list = view->AddComponent<engine::ScrollRect>();
  list->content = crt;
  list->horizontal = false;
  const char* names[] = {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"};
  for (int i = 0; i < 10; ++i) s.Add(names[i], {400, 2000 - 100 - 200 * i}, {600, 180}, content);
  s.tw.Step();
  ASSERT_TRUE(s.nav().Focus(content->GetChild(0)));
  for (int i = 1; i < 10; ++i) {
    s.Key(KeyCode::DownArrow);
    ASSERT_EQ(s.Focused(), names[i]);
    const engine::UiRect r = s.nav().focusedBounds();
    EXPECT_GE(r.min.y, 700 - 0.5f) << names[i];  // inside the view (700..1300)
    EXPECT_LE(r.max.y, 1300 + 0.5f) << names[i];
  }
  EXPECT_NEAR(crt->anchoredPosition.y, 1400, 1);  // at the list's end
}

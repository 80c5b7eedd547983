// Buttons and toggles driven by simulated taps: when a click counts, the press tint, and the
// exclusivity of toggle groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using tt::test::UiScene;

// Builds small UI scenes, sends them pointer input at screen positions and checks what buttons and
// toggles report. Input passes through hit testing to the component under the pointer, whose
// listeners add to a counter or log that the test compares. Coordinates are worked out from the
// box layout, so moving or resizing a box means changing the taps too. Each test, and each row of
// the click table, has its own scene, so no press or toggle state carries over.
TEST(Button, ClicksOnlyWhenPressedAndReleasedOnItWhileInteractable) {
  struct Case {
    const char* name;
    void (*setUp)(GameObject* button, GameObject* panel);
    int clicks;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointers of the
  // table.
  const Case cases[] = {
      {"plain", [](GameObject*, GameObject*) {}, 1},
      {"not interactable", [](GameObject* b, GameObject*) { b->GetComponent<engine::Button>()->interactable = false; }, 0},
      {"in a non-interactable group",
       [](GameObject*, GameObject* p) { p->AddComponent<engine::CanvasGroup>()->interactable = false; }, 0},
      {"disabled component", [](GameObject* b, GameObject*) { b->GetComponent<engine::Button>()->SetEnabled(false); }, 0},
      {"inactive", [](GameObject* b, GameObject*) { b->SetActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    GameObject* panel = ui.Box("panel", nullptr, {540, 1080}, {600, 600});
    // A child's position is measured from its parent's lower-left corner. The panel spans 240 to
    // 840 by 780 to 1380, so (300, 300) inside it is (540, 1080) on screen, where the tap lands.
    GameObject* go = ui.Box("button", panel, {300, 300}, {200, 100});
    int clicks = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // Runs after the button has been added, because several rows fetch that component and use it
    // at once.
    c.setUp(go, panel);
    ui.Tap({540, 1080});
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(Button, ReleasingElsewhereOrWithAnotherMouseButtonDoesNotClick) {
  UiScene ui;
  GameObject* a = ui.Box("a", nullptr, {300, 1080}, {200, 200});
  GameObject* b = ui.Box("b", nullptr, {800, 1080}, {200, 200});
  int clicksA = 0, clicksB = 0;
  a->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicksA; });
  b->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicksB; });

  ui.sim.FingerDown(0, {300, 1080});
  ui.tw.Step();
  // The press began on the left box, which spans x 200 to 400, and is released over the right one,
  // which spans 700 to 900. Neither saw both halves of a click.
  ui.sim.DragTo(0, {800, 1080});
  ui.tw.Step();
  ui.sim.FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(clicksA + clicksB, 0);

  ui.sim.MouseMove({300, 1080});
  ui.sim.MouseDown(1);
  ui.sim.MouseUp(1);
  ui.tw.Steps(2);
  EXPECT_EQ(clicksA, 0) << "the secondary button";
  // The same spot with the primary button does click, which shows that the zero above came from
  // the button used and not from a missed target.
  ui.sim.MouseDown(0);
  ui.sim.MouseUp(0);
  ui.tw.Steps(2);
  EXPECT_EQ(clicksA, 1);
}

TEST(Button, TintsItsGraphicWhilePressedAndRestoresIt) {
  UiScene ui;
  GameObject* go = ui.Box("button", nullptr, {540, 1080}, {200, 200});
  auto* image = go->GetComponent<engine::Image>();
  // Green differs from the other channels so that multiplying can be told from replacing: 0.5 *
  // 0.5 gives 0.25, whereas a replaced colour would show 0.5.
  image->color = {1, 0.5f, 1, 1};
  auto* button = go->AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::ColorTint;
  button->targetGraphic = image;
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  ui.sim.FingerDown(0, {540, 1080});
  ui.tw.Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->color, (engine::Color{0.5f, 0.25f, 0.5f, 1}));
  ui.sim.FingerUp(0);
  ui.tw.Step();
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->color, (engine::Color{1, 0.5f, 1, 1}));
}

TEST(ToggleGroup, KeepsExactlyOneOnAndReportsOnlyRealChanges) {
  UiScene ui;
  auto* group = ui.canvas->AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = ui.Box(("tab" + std::to_string(i)).c_str(), nullptr, {180.0f + 360.0f * i, 200}, {300, 150});
    GameObject* check = ui.Box("check", go, {150, 75}, {50, 50});
    // The check mark sits at the centre of its tab, exactly where the taps land, so it must not
    // take the hit itself.
    check->GetComponent<engine::Image>()->raycastTarget = false;
    auto* t = go->AddComponent<engine::Toggle>();
    t->graphic = check->GetComponent<engine::Image>();
    // State is set before the toggle joins the group and before its listener is added, so the log
    // starts out empty.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  auto onStates = [&] {
    std::string s;
    for (auto* t : toggles) s += t->isOn() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(onStates(), "100");
  EXPECT_FALSE(toggles[1]->graphic->enabled());

  ui.Tap({540, 200});  // tab1
  EXPECT_EQ(onStates(), "010");
  // The toggle that turns on reports before the one it displaces.
  EXPECT_EQ(log, (std::vector<std::string>{"1+", "0-"}));
  EXPECT_TRUE(toggles[1]->graphic->enabled());
  EXPECT_FALSE(toggles[0]->graphic->enabled());

  log.clear();
  ui.Tap({540, 200});  // the one that is on cannot be switched off
  EXPECT_EQ(onStates(), "010");
  EXPECT_TRUE(log.empty());

  toggles[2]->SetIsOn(true);  // from code, the same exclusivity
  EXPECT_EQ(onStates(), "001");
  EXPECT_EQ(group->ActiveToggle(), toggles[2]);

  group->allowSwitchOff = true;
  log.clear();
  // With switching off allowed, a tap on the toggle that is on leaves the whole group off.
  ui.Tap({900, 200});
  EXPECT_EQ(onStates(), "000");
  EXPECT_EQ(log, (std::vector<std::string>{"2-"}));
  EXPECT_FALSE(group->AnyTogglesOn());

  // Joining a group while on turns its other members off.
  toggles[0]->SetGroup(nullptr);
  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(onStates(), "110");
  toggles[0]->SetGroup(group);
  EXPECT_EQ(onStates(), "100");

  // A destroyed member leaves the group; the others keep working.
  engine::Destroy(toggles[0]->gameObject());
  ui.tw.Step();
  // The first pointer in toggles now dangles, so onStates, which reads all three, must not be
  // called from here on.
  EXPECT_EQ(group->toggles().size(), 2u);
  EXPECT_EQ(group->ActiveToggle(), nullptr);
  toggles[2]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  EXPECT_FALSE(toggles[2]->isOn());
}

TEST(Toggle, AloneItFlipsOnEveryClickUnlessNotInteractable) {
  UiScene ui;
  GameObject* go = ui.Box("switch", nullptr, {540, 1080}, {200, 100});
  auto* t = go->AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  ui.Tap({540, 1080});
  ui.Tap({540, 1080});
  t->interactable = false;
  ui.Tap({540, 1080});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // Sets the state although the toggle is not interactable: that flag blocks taps, not code. The
  // listener stays silent, so the count remains 2.
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(seen.size(), 2u);
}

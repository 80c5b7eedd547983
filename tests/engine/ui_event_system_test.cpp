// Pointer hit testing and dispatch: which object is on top, what blocks a pointer, where each
// event goes, and when a press becomes a drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "tests/support/ui_scene.h"

using engine::EventSystem;
using engine::GameObject;
using engine::PointerEventData;
using tt::test::UiScene;

namespace {

// Logs every pointer event it gets as "<object>:<event>".
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  explicit Recorder(std::vector<std::string>* log) : _log(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }

 private:
  void Add(const char* what) { _log->push_back(gameObject()->name + ":" + what); }
  std::vector<std::string>* _log;
};

// Only hears presses and releases: lets drags pass to an ancestor.
class PressOnly : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  explicit PressOnly(std::vector<std::string>* log) : _log(log) {}
  void OnPointerDown(PointerEventData&) override { _log->push_back(gameObject()->name + ":down"); }
  void OnPointerUp(PointerEventData&) override { _log->push_back(gameObject()->name + ":up"); }

 private:
  std::vector<std::string>* _log;
};

std::string NameOf(GameObject* go) { return go ? go->name : "none"; }

}  // namespace

TEST(EventSystem, TheTopmostEligibleTargetIsHit) {
  struct Case {
    const char* name;
    void (*change)(GameObject* back, GameObject* front, GameObject* child);
    const char* expected;
  };
  const Case cases[] = {
      {"the deepest child of the last sibling", [](GameObject*, GameObject*, GameObject*) {}, "child"},
      {"the later sibling without the child",
       [](GameObject*, GameObject*, GameObject* c) { c->SetActive(false); }, "front"},
      {"an inactive sibling is passed through",
       [](GameObject*, GameObject* f, GameObject*) { f->SetActive(false); }, "back"},
      {"a group that does not block lets its whole subtree through",
       [](GameObject*, GameObject* f, GameObject*) { f->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; },
       "back"},
      {"a non-interactable group still blocks",
       [](GameObject*, GameObject* f, GameObject*) { f->AddComponent<engine::CanvasGroup>()->interactable = false; },
       "child"},
      {"an image that is not a raycast target",
       [](GameObject*, GameObject*, GameObject* c) { c->GetComponent<engine::Image>()->raycastTarget = false; },
       "front"},
      {"a disabled image",
       [](GameObject*, GameObject*, GameObject* c) { c->GetComponent<engine::Image>()->SetEnabled(false); }, "front"},
      {"an invisible image still catches the pointer",
       [](GameObject*, GameObject*, GameObject* c) { c->GetComponent<engine::Image>()->color.a = 0; }, "child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    GameObject* back = ui.Box("back", nullptr, {540, 1080}, {400, 400});
    GameObject* front = ui.Box("front", nullptr, {540, 1080}, {200, 200});
    GameObject* child = ui.Box("child", front, {100, 100}, {50, 50});
    c.change(back, front, child);
    EXPECT_EQ(NameOf(EventSystem::Current()->Raycast({540, 1080})), c.expected);
  }
}

TEST(EventSystem, HitsFollowTheCanvasScaleRotationAndSortingOrder) {
  UiScene ui({540, 1080});  // half the reference size: 2 reference units per pixel
  GameObject* box = ui.Box("box", nullptr, {540, 1080}, {200, 100});
  auto* es = EventSystem::Current();
  EXPECT_EQ(NameOf(es->Raycast({315, 540})), "box");  // reference x 630, inside 440..640
  EXPECT_EQ(NameOf(es->Raycast({325, 540})), "none");  // reference x 650
  EXPECT_EQ(NameOf(es->Raycast({270, 570})), "none");  // reference y 1140, above 1030..1130

  box->rectTransform()->SetLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 tall
  EXPECT_EQ(NameOf(es->Raycast({270, 570})), "box");
  EXPECT_EQ(NameOf(es->Raycast({315, 540})), "none");

  // A second canvas earlier in the scene but sorted above the first wins.
  auto* overlay = GameObject::CreateUI("Overlay");
  overlay->AddComponent<engine::Canvas>()->sortingOrder = 5;
  ui.Box("cover", overlay, {540, 1080}, {100, 100});
  EXPECT_EQ(NameOf(es->Raycast({270, 540})), "cover");
  overlay->GetComponent<engine::Canvas>()->sortingOrder = -1;
  EXPECT_EQ(NameOf(es->Raycast({270, 540})), "box");
}

TEST(EventSystem, EventsGoToTheNearestHandlerAndClickNeedsDownAndUpOnIt) {
  UiScene ui;
  std::vector<std::string> log;
  GameObject* panel = ui.Box("panel", nullptr, {540, 1080}, {800, 800});
  panel->AddComponent<Recorder>(&log);
  GameObject* label = ui.Box("label", panel, {200, 400}, {100, 100});  // no handler: bubbles to panel
  GameObject* other = ui.Box("other", panel, {600, 400}, {100, 100});
  other->AddComponent<Recorder>(&log);
  (void)label;

  ui.Tap({340, 1080});  // label at panel (200, 400) = screen (340, 1080)
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));

  log.clear();
  ui.Tap({740, 1080});  // other: the panel hears nothing
  EXPECT_EQ(log, (std::vector<std::string>{"other:down", "other:up", "other:click"}));

  log.clear();  // down on other, up over the panel: no click anywhere, the up goes to the pressed object
  ui.sim.FingerDown(0, {740, 1080});
  ui.sim.FingerDown(1, {0, 0});  // a second finger off every target changes nothing
  ui.tw.Step();
  ui.sim.DragTo(0, {340, 1080});
  ui.tw.Step();
  ui.sim.FingerUp(0);
  ui.sim.FingerUp(1);
  ui.tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"other:down", "other:begin", "other:drag", "other:up", "other:end"}));

  log.clear();  // a cancelled touch releases without clicking
  ui.sim.FingerDown(2, {340, 1080});
  ui.tw.Step();
  ui.sim.FingerCancel(2);
  ui.tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up"}));

  log.clear();  // the mouse works the same once no finger is down
  ui.tw.Step();
  ui.sim.MouseMove({340, 1080});
  ui.sim.MouseDown(0);
  ui.sim.MouseUp(0);
  ui.tw.Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
}

TEST(EventSystem, APressThatTravelsBecomesADragOfTheDragHandlerAndNoLongerClicks) {
  UiScene ui;
  std::vector<std::string> log;
  GameObject* list = ui.Box("list", nullptr, {540, 1080}, {800, 800});
  list->AddComponent<Recorder>(&log);
  GameObject* row = ui.Box("row", list, {400, 400}, {200, 200});
  row->AddComponent<PressOnly>(&log);
  auto* es = EventSystem::Current();

  ui.sim.FingerDown(0, {540, 1080});
  ui.tw.Step();
  ui.sim.DragTo(0, {540, 1080 + es->pixelDragThreshold - 1});  // within the threshold: still a press
  ui.tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"row:down"}));
  ASSERT_NE(es->FindPointer(0), nullptr);
  EXPECT_FALSE(es->FindPointer(0)->dragging);

  ui.sim.DragTo(0, {540, 1100});
  ui.tw.Step();
  ui.sim.DragTo(0, {540, 1150});
  ui.tw.Step();
  ui.sim.FingerUp(0);
  ui.tw.Step();
  // The row hears its press end as the drag begins; the list gets the drag, and no click.
  EXPECT_EQ(log, (std::vector<std::string>{"row:down", "list:begin", "row:up", "list:drag", "list:drag", "list:end"}));
  EXPECT_EQ(es->FindPointer(0), nullptr);
}

TEST(EventSystem, ATriggerAnswersOnlyItsOwnKindsAndLetsDragsReachTheAncestor) {
  UiScene ui;
  std::vector<std::string> log;
  GameObject* list = ui.Box("list", nullptr, {540, 1080}, {800, 800});
  list->AddComponent<Recorder>(&log);
  GameObject* area = ui.Box("area", list, {400, 400}, {200, 200});
  auto* trigger = area->AddComponent<engine::EventTrigger>();
  trigger->EntryFor(engine::EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData& d) {
    log.push_back("trigger:down@" + std::to_string(static_cast<int>(d.position.x)));
  });
  ui.DragSteps({540, 1080}, {540, 1200}, 3);
  ui.sim.FingerUp(0);
  ui.tw.Step();
  // The trigger took the press (so the list's down handler stays silent) but not the drag.
  EXPECT_EQ(log, (std::vector<std::string>{"trigger:down@540", "list:begin", "list:drag", "list:drag", "list:drag",
                                           "list:end"}));
}

TEST(EventSystem, AHandlerOnAnInactiveObjectHearsNothing) {
  UiScene ui;
  std::vector<std::string> log;
  GameObject* button = ui.Box("button", nullptr, {540, 1080}, {200, 200});
  button->AddComponent<Recorder>(&log);
  ui.sim.FingerDown(0, {540, 1080});
  ui.tw.Step();
  button->SetActive(false);
  ui.sim.FingerUp(0);
  ui.tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"button:down"}));
  button->SetActive(true);
  ui.Tap({540, 1080});
  EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:down", "button:up", "button:click"}));
}

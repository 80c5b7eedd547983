// The paged view: page layout, release snapping to the nearest page or the swiped-to one, and
// paging from code.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using tt::test::UiScene;

namespace {

// Four pages in a 1080×1000 view centred on the screen.
struct PagedScene {
  UiScene ui;
  engine::ScrollRect* scroll = nullptr;
  engine::ScrollSnap* snap = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<int> changes;

  explicit PagedScene(bool horizontal = true) {
    GameObject* view = ui.Box("view", nullptr, {540, 1080}, {1080, 1000});
    GameObject* c = GameObject::CreateUI("content", view);
    content = c->rectTransform();
    for (int i = 0; i < 4; ++i) GameObject::CreateUI("page", c);
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    snap = view->AddComponent<engine::ScrollSnap>();
    snap->horizontal = horizontal;
    snap->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
    snap->Arrange();
    ui.tw.Step();
  }
  void Release() {
    ui.sim.FingerUp(0);
    ui.tw.Step();
  }
  void Settle() { ui.tw.Steps(30); }  // longer than the 0.3 s glide
};

}  // namespace

TEST(ScrollSnap, ArrangeLaysViewSizedPagesSideBySide) {
  PagedScene s;
  EXPECT_EQ(s.snap->pageCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(s.snap->page(i)->anchoredPosition.x, 1080.0f * i);
    EXPECT_FLOAT_EQ(s.snap->page(i)->sizeDelta.x, 1080);
  }
  EXPECT_FLOAT_EQ(s.content->sizeDelta.x, 4320);
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0);
  EXPECT_EQ(s.snap->currentPage(), 0);
  EXPECT_EQ(s.snap->page(4), nullptr);
}

TEST(ScrollSnap, ReleaseGlidesToTheNearestPageOrTheSwipedOne) {
  struct Case {
    const char* name;
    float distance;  // finger travel to the left after the drag began
    int frames;      // over how many frames
    int holdFrames;  // frames held still before release (lets the velocity die down)
    int page;
  };
  const Case cases[] = {
      {"past half a page", 700, 20, 0, 1},
      {"a short slow drag returns", 200, 20, 60, 0},
      {"a short fast swipe turns the page", 200, 2, 0, 1},
      {"a long drag lands on the nearest page", 2000, 40, 60, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagedScene s;
    s.ui.DragSteps({900, 1080}, {880, 1080}, 1);  // begins the drag
    s.ui.DragSteps({880, 1080}, {880 - c.distance, 1080}, c.frames);
    s.ui.tw.Steps(c.holdFrames);
    s.Release();
    s.Settle();
    EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, -1080.0f * c.page);
    EXPECT_EQ(s.snap->currentPage(), c.page);
    EXPECT_EQ(s.changes, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page});
    EXPECT_EQ(s.scroll->velocity.x, 0);
  }
}

TEST(ScrollSnap, GoToPageGlidesThereAndClampsToThePages) {
  PagedScene s;
  s.snap->GoToPage(3);
  EXPECT_EQ(s.snap->currentPage(), 3);
  s.ui.tw.Step();
  EXPECT_TRUE(s.snap->isSnapping());
  EXPECT_GT(s.content->anchoredPosition.x, -3240);
  s.Settle();
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, -3240);
  s.snap->GoToPage(9);
  s.snap->GoToPage(-2);
  s.Settle();
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0);
  EXPECT_EQ(s.changes, (std::vector<int>{3, 0}));
}

TEST(ScrollSnap, VerticalPagesStackDownward) {
  PagedScene s(false);
  EXPECT_FLOAT_EQ(s.snap->page(2)->anchoredPosition.y, -2000);
  s.ui.DragSteps({540, 1000}, {540, 1020}, 1);
  s.ui.DragSteps({540, 1020}, {540, 1720}, 20);  // up by 700: the next page comes in from below
  s.Release();
  s.Settle();
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 1000);
  EXPECT_EQ(s.snap->currentPage(), 1);
}

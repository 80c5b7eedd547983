// The vertical layout group: where it puts its children under padding, spacing, alignment,
// child scale and size control, and the fitted height of scroll content.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/rect_layout.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/support/ui_scene.h"

using engine::GameObject;
using engine::VerticalLayoutGroup;
using tt::test::UiScene;

namespace {

struct Column {
  UiScene ui;
  GameObject* group = nullptr;
  VerticalLayoutGroup* layout = nullptr;
  std::vector<GameObject*> rows;

  Column() {
    // 600×1000 with its bottom-left corner at (100, 500).
    group = ui.Box("group", nullptr, {400, 1000}, {600, 1000}, false);
    layout = group->AddComponent<VerticalLayoutGroup>();
    layout->padding = {10, 20, 30, 40};
    layout->spacing = 5;
    const float heights[] = {100, 200, 70, 50};
    for (float h : heights) rows.push_back(ui.Box("row", group, {0, 0}, {100, h}, false));
    rows[2]->SetActive(false);  // inactive children take no room
  }
  // The row's top-left corner in screen units (the screen matches the reference size).
  glm::vec2 TopLeft(int i) {
    std::array<glm::vec2, 4> c;
    engine::RectLayout::ScreenCorners(rows[static_cast<size_t>(i)], {1080, 2160}, c);
    return c[3];
  }
  float Height(int i) { return rows[static_cast<size_t>(i)]->rectTransform()->sizeDelta.y; }
};

}  // namespace

TEST(VerticalLayoutGroup, StacksActiveChildrenFromTheTopInsideThePadding) {
  Column col;
  col.layout->Layout();
  // Group top at 1500, left at 100; padding top 30, left 10.
  EXPECT_EQ(col.TopLeft(0), glm::vec2(110, 1470));
  EXPECT_EQ(col.TopLeft(1), glm::vec2(110, 1470 - 105));
  EXPECT_EQ(col.TopLeft(3), glm::vec2(110, 1470 - 105 - 205));
  EXPECT_FLOAT_EQ(col.layout->preferredHeight(), 30 + 100 + 5 + 200 + 5 + 50 + 40);

  // Pivots do not matter: the rectangle lands in the same place.
  col.rows[1]->rectTransform()->pivot = {0, 1};
  col.layout->Layout();
  EXPECT_EQ(col.TopLeft(1), glm::vec2(110, 1365));
}

TEST(VerticalLayoutGroup, AlignmentPlacesTheBlockAndEachRow) {
  Column col;
  col.layout->childAlignment = engine::TextAlignment::Center;
  col.layout->Layout();
  // Inner 570×930 holds 360 of rows: 285 free above; rows 100 wide sit 235 in from the left padding.
  EXPECT_EQ(col.TopLeft(0), glm::vec2(100 + 10 + 235, 1500 - 30 - 285));
  col.layout->childAlignment = engine::TextAlignment::BottomRight;
  col.layout->Layout();
  EXPECT_EQ(col.TopLeft(3), glm::vec2(100 + 10 + 470, 500 + 40 + 50));
}

TEST(VerticalLayoutGroup, ChildScaleAndSizeControl) {
  {
    Column col;  // a row drawn at half height takes half the room
    col.layout->childScaleHeight = true;
    col.rows[0]->rectTransform()->localScale = {1, 0.5f, 1};
    col.layout->Layout();
    EXPECT_EQ(col.TopLeft(0), glm::vec2(110, 1470));
    EXPECT_EQ(col.TopLeft(1), glm::vec2(110, 1470 - 55));
  }
  {
    Column col;  // forced expansion shares the 570 spare units of height among the three rows
    col.layout->childControlHeight = col.layout->childForceExpandHeight = true;
    col.layout->childControlWidth = col.layout->childForceExpandWidth = true;
    col.layout->Layout();
    EXPECT_FLOAT_EQ(col.Height(0), 290);
    EXPECT_FLOAT_EQ(col.Height(1), 390);
    EXPECT_FLOAT_EQ(col.Height(3), 240);
    EXPECT_FLOAT_EQ(col.rows[0]->rectTransform()->sizeDelta.x, 570);
    EXPECT_EQ(col.TopLeft(3), glm::vec2(110, 1470 - 295 - 395));
  }
  {
    Column col;  // scroll content grows to its rows
    col.layout->fitContentHeight = true;
    col.ui.tw.Step();  // it also lays out by itself each frame
    EXPECT_FLOAT_EQ(col.group->rectTransform()->sizeDelta.y, 430);
    col.rows[2]->SetActive(true);
    col.ui.tw.Step();
    EXPECT_FLOAT_EQ(col.group->rectTransform()->sizeDelta.y, 505);
  }
}

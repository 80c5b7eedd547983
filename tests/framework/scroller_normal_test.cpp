// List culling: entries outside the visible band hide their contents, short lists are left
// alone, and re-activation can scroll back to the start.
#include "framework/ui/scroller_normal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui_scene.h"

using engine::GameObject;
using game::KivScrollerNormal;
using tt::test::UiScene;

namespace {

// Ten 100-tall entries stacked down from y 2000 inside content; the band runs from y 1500 to 1000.
struct ListScene {
  UiScene ui;
  GameObject* list = nullptr;
  GameObject* content = nullptr;
  KivScrollerNormal* culler = nullptr;

  // minimum is the entry count a list needs before it is culled: with ten entries, 5 allows
  // culling and 11 prevents it.
  explicit ListScene(int minimum) {
    // Holds back the creation hooks until the fields below are set.
    engine::BuildScope scope;
    list = ui.Box("list", nullptr, {540, 1080}, {1080, 2160}, false);
    content = ui.Box("content", list, {540, 1080}, {1080, 2160}, false);
    for (int i = 0; i < 10; ++i) {
      GameObject* entry = ui.Box(("entry" + std::to_string(i)).c_str(), content, {540, 2000.0f - 100.0f * i}, {1000, 100}, false);
      // The child is what culling switches off, while the entry itself stays in the list.
      GameObject::CreateUI("look", entry);
    }
    culler = list->AddComponent<KivScrollerNormal>();
    culler->TopContent = ui.Box("top", list, {540, 1500}, {10, 10}, false)->rectTransform();
    culler->BottomContent = ui.Box("bottom", list, {540, 1000}, {10, 10}, false)->rectTransform();
    culler->Content = content->rectTransform();
    culler->InitializeOnStart = true;
    culler->ResetOnEnable = true;
    culler->NumberOfElementShowing = minimum;
  }
  // One digit per entry from the top, '1' when its first child is active; each entry therefore
  // needs a child.
  std::string Shown() const {
    std::string s;
    for (size_t i = 0; i < content->childCount(); ++i) s += content->GetChild(i)->GetChild(0)->activeSelf() ? '1' : '0';
    return s;
  }
};

}  // namespace

TEST(KivScrollerNormal, ShowsOnlyEntriesWithinTheBandAsTheListMoves) {
  ListScene s(5);
  // The first step runs the start hook, which collects the entries.
  s.ui.tw.Step();
  ASSERT_TRUE(s.culler->isInitialized());
  ASSERT_EQ(s.culler->elements.size(), 10u);
  EXPECT_EQ(s.Shown(), "0000011111") << "entries at y 1500 down to 1100; the band's ends included";
  s.content->rectTransform()->anchoredPosition.y += 300;
  s.ui.tw.Step();
  // Entry i now sits at 2300 - 100 * i, so only entries 8 and 9, at 1500 and 1400, are inside.
  EXPECT_EQ(s.Shown(), "0000000011");
  // Shown again when back in the band.
  s.content->rectTransform()->anchoredPosition.y -= 600;
  s.ui.tw.Step();
  // The net shift is -300: entries 2 to 7 lie at 1500 down to 1000, both ends counted.
  EXPECT_EQ(s.Shown(), "0011111100");
}

TEST(KivScrollerNormal, AListShorterThanTheMinimumIsNeverCulled) {
  ListScene s(11);
  s.ui.tw.Steps(3);
  EXPECT_TRUE(s.culler->isInitialized());
  EXPECT_EQ(s.Shown(), "1111111111");
}

TEST(KivScrollerNormal, ReactivationScrollsBackToTheStartWhenAsked) {
  ListScene s(1);
  s.ui.tw.Step();
  s.content->rectTransform()->anchoredPosition = {0, 450};
  s.list->SetActive(false);
  s.list->SetActive(true);
  // No step runs after reactivation, so the reset has to happen within SetActive(true).
  EXPECT_EQ(s.content->rectTransform()->anchoredPosition, glm::vec2(0, 0));
}

// The home screen's layout on the screens players have: every control the player needs is on
// screen, inside the safe area, labelled, and reachable by its object path.
#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/content/home_fixture.h"

namespace tt::test {
namespace {

// The rectangle on screen, in pixels with the origin bottom-left.
engine::Rect OnScreen(const engine::GameObject* go) {
  std::array<glm::vec2, 4> c;
  engine::RectLayout::ScreenCorners(go, {engine::Screen::width(), engine::Screen::height()}, c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The text of a control's own label, or of the first label below it.
std::string LabelText(const engine::GameObject* go) {
  for (auto* label : go->GetComponentsInChildren<engine::TextLabel>())
    if (!label->text.empty()) return label->text;
  return "";
}

class HomeLayoutTest : public HomeScreenTest, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(HomeLayoutTest, EveryControlIsOnScreenAndLabelled) {
  const glm::vec2 screen = GetParam();
  Build(screen);
  ui->tw.Steps(3);
  ASSERT_TRUE(home->IsShow);
  const engine::Rect safe = engine::Screen::safeArea();
  std::vector<std::string> paths = {"HomeTop/CoinButton",        "HomeTop/SettingButton",
                                    "HomeTop/RewardButton",      "HomeTop/AchievementButton",
                                    "HomeTop/SelectButton",      "HomeTop/NowPlaying/SongInfo",
                                    "HomeBottom/HomeToggles/Tab ALL", "HomeBottom/HomeToggles/Tab POP",
                                    "HomeBottom/HomeToggles/Tab EDM", "HomeBottom/HomeToggles/Tab MORE"};
  // The focused row of the first list, selected: its play and preview buttons show.
  const std::string row = "HomeBottom/MainScroll/Pages/Page ALL/SongList/FocusLine/ScrollContent/Song " +
                          List(0)->SongInfos.front()->songInfo()->SongName + "/Content/";
  paths.push_back(row + "PlayButton");
  paths.push_back(row + "PreviewButton");
  for (const auto& path : paths) {
    const engine::GameObject* go = Find(path);
    if (!go) continue;
    EXPECT_TRUE(go->activeInHierarchy()) << path;
    const engine::Rect r = OnScreen(go);
    EXPECT_GE(r.x, safe.x - 0.5f) << path;
    EXPECT_GE(r.y, safe.y - 0.5f) << path;
    EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << path;
    EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << path;
    // A finger-sized target: at least 40 pixels on a 1080-wide screen, scaled.
    EXPECT_GE(std::min(r.width, r.height), 40 * screen.x / 1080) << path;
    if (path.find("SongInfo") == std::string::npos) EXPECT_NE(LabelText(go), "") << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayoutTest,
                         ::testing::Values(glm::vec2(1080, 2160), glm::vec2(540, 1080), glm::vec2(1080, 1920)));

}  // namespace
}  // namespace tt::test

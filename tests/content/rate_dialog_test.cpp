// The rating prompt on the end-game screen: raised when the rating counter says so, Later only
// closes it, Rate opens the store page and stops every later prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/sdk/url_opener.h"
#include "songs/game_preferences.h"
#include "tests/content/game_session.h"

using namespace game;
using tt::test::GameSession;

namespace {

const char* kDialog = "UIEndgame/RateDialog/Card/";

// From the end-game screen: the song again (a built-in one: no server needed), missed, to its
// end-game screen.
void NextEndgame(GameSession& game) {
  ASSERT_TRUE(game.Tap(game.FindWidget({"UIEndgame/", "SongCard", "PlayButton"})));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay" && game.Run(); }, 10));
  game.ReachEndgame();
  game.CloseAdIfShown(10);  // past the interval since the last one, an interstitial comes first
}

}  // namespace

TEST(RateDialog, ComesEveryThirdResultUntilRatedAndRateOpensTheStorePage) {
  tt::test::TempDir data;
  std::vector<std::string> opened;
  engine::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  game.CloseAdIfShown();
  game.ReachEndgame();
  EXPECT_FALSE(game.Widget(std::string(kDialog) + "RateButton")) << "the first result asks nothing";

  const struct {
    const char* answer;  // "" when no prompt is due
    bool rated;
  } steps[] = {{"", false}, {"LaterButton", false}, {"", false}, {"RateButton", true}, {"", true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(*s.answer ? s.answer : "no prompt");
    // The counter stands where two more results were shown; the prompt is due at this one, unless
    // the game was rated.
    GamePreferences::Instance()->CountRateGame = *s.answer || s.rated ? 2 : 0;
    NextEndgame(game);
    const bool asked = game.Widget(std::string(kDialog) + "RateButton").has_value();
    EXPECT_EQ(asked, *s.answer != 0);
    if (!asked) continue;
    EXPECT_EQ(game.WidgetText(std::string(kDialog) + "LaterButton"), "LATER");
    game.Tap("UIEndgame/Buttons/HomeButton");  // under the prompt, which takes the press
    game.StepSeconds(0.5);
    ASSERT_EQ(game.TopScreen(), "UIEndgame");
    ASSERT_TRUE(game.Widget(std::string(kDialog) + "RateButton"));
    ASSERT_TRUE(game.Tap(std::string(kDialog) + s.answer));
    game.StepSeconds(0.5);
    EXPECT_FALSE(game.Widget(std::string(kDialog) + "RateButton")) << "closed";
    EXPECT_EQ(GamePreferences::RatedGame->GetValue(), s.rated);
  }
  ASSERT_EQ(opened.size(), 1u) << "only Rate opens a page";
  EXPECT_EQ(opened[0], engine::Settings::String("storeUrl").value_or("?"));
  engine::UrlOpener::SetHandler({});
}

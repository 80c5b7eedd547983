// The loop's bad paths, played headless: songs that cannot be had, ads that fail or are skipped,
// double taps, and an unlock bought on the end-game card.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "gameplay/gameplay_controller.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"
#include "run/gameplay_status.h"
#include "screens/ui_endgame.h"
#include "screens/ui_loading.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "songs/song_list.h"
#include "tests/content/game_session.h"
#include "tests/content/song_server_fixture.h"
#include "tests/support/test_http_server.h"

using namespace game;
using tt::test::GameSession;

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// A launch that is not the first: the game opens on the home screen.
void ReachHome(GameSession& game) {
  // Set after the session is built but before its first step, while the choice between a first run
  // and home is still open. The assertions here return only from this helper, not from the test
  // that called it.
  GamePreferences::FirstPlay->SetValue(false);
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Shown("FirstLoading"); }, 10));
  // The cold start's app-open ad covers the screen once it has loaded.
  game.StepUntil([&] { return game.AdShowing(); }, 3);
  // No ad within the three seconds is fine too; the wait's result is ignored and this call then
  // has nothing to close.
  game.CloseAdIfShown();
  game.StepSeconds(1);
}


// Looks the path up afresh on each call and gives an empty string when no such widget is found.
// The slash after the song's name ends it, so a longer title that begins the same does not match.
std::string RowButton(GameSession& game, const std::string& song, const std::string& button) {
  return game.FindWidget({"Page ALL", "Song " + song + "/", "/" + button});
}

// Focuses the song's row on the ALL page, then presses its play button.
void PlaySong(GameSession& game, const std::string& song) {
  // A row that is already selected may offer no select button to tap; the step then passes as long
  // as its play button is there.
  ASSERT_TRUE(game.Tap(RowButton(game, song, "SelectButton")) || !RowButton(game, song, "PlayButton").empty());
  game.StepSeconds(1);
  ASSERT_TRUE(game.Tap(RowButton(game, song, "PlayButton")));
}

// The loading screen from show to its end; returns the stage texts it showed, in order.
std::vector<std::string> WatchLoading(GameSession& game, double seconds, float* lastBar = nullptr) {
  // A text is recorded only when it differs from the last one, so frames showing "", "", "LOADING
  // SONG", "LOADING SONG", "LOADING MAP" give three entries. On a timeout the stages seen so far
  // are returned, and the caller's comparison has to catch the missing ones.
  auto* loading = KivBaseUIController::GetScreen<UILoading>();
  std::vector<std::string> stages;
  game.StepUntil([&] {
    const bool shown = game.TopScreen() == "UILoading";
    if (shown && (stages.empty() || stages.back() != loading->LoadingText->text)) stages.push_back(loading->LoadingText->text);
    if (shown && lastBar) *lastBar = loading->LoadingProgress->fillAmount;
    // Requiring a recorded stage keeps the wait from ending on the frames before the loading
    // screen has come up.
    return !stages.empty() && !shown;
  }, seconds);
  return stages;
}

}  // namespace

TEST(MenuFaults, ADamagedDownloadFailsBackHomeWithThePreviousSongAndTheNextTryDownloadsAfresh) {
  tt::test::TempDir data, served;
  const auto package = served.path() / "Glass Tide - demo";
  std::ofstream(package) << "this is not a song package";
  tt::test::LocalSongServer server(served.path().string());
  ASSERT_TRUE(server.ok());
  GameSession game(data.path(), {1080, 2160}, Settings{{"songServerUrl", server.BaseUrl()}});
  ReachHome(game);
  // Coins and song are noted before the attempt, as the baseline that the failed download must
  // leave untouched.
  const int coins = GamePreferences::CoinPlayer->GetValue();
  const std::string previous = SongController::PlayingSong->AssetID;
  PlaySong(game, "Glass Tide");
  float bar = 0;
  auto* loading = KivBaseUIController::GetScreen<UILoading>();
  ASSERT_TRUE(game.StepUntil([&] { return loading->LoadingText->text == "LOADING FAIL"; }, 5));
  EXPECT_EQ(loading->LoadingProgress->fillAmount, 1.0f);
  // Home again after 1.5 s, not before.
  game.StepSeconds(1.3);
  EXPECT_EQ(game.TopScreen(), "UILoading");
  // The two waits bracket the delay: still loading at 1.3 s, home by 1.8 s at the latest.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 0.5));
  EXPECT_EQ(SongController::PlayingSong->AssetID, previous);
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), coins);
  EXPECT_FALSE(SongList::GetSong("Glass Tide")->UnlockedSong->GetValue());
  EXPECT_FALSE(game.Run());

  // Taken after the failure, so only a request made by the second try can raise the count;
  // replaying a kept copy of the damaged file would leave it equal.
  const int requests = server.RequestCount();
  std::filesystem::copy_file(tt::test::LocalSongServer::ShippedFolder() + "/Glass Tide - demo.txt", package,
                             std::filesystem::copy_options::overwrite_existing);
  game.StepSeconds(1);
  PlaySong(game, "Glass Tide");
  EXPECT_EQ(WatchLoading(game, 10, &bar), (std::vector<std::string>{"", "LOADING SONG", "LOADING MAP"}));
  EXPECT_EQ(game.TopScreen(), "UIGameplay");
  EXPECT_GT(server.RequestCount(), requests) << "the second try did not download again";
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Glass Tide");
}

TEST(MenuFaults, WithoutTheSongServerBuiltInSongsPlayAndDownloadableOnesFailCleanly) {
  tt::test::TempDir data;
  // Nothing listens on the discard port.
  GameSession game(data.path(), {1080, 2160}, Settings{{"songServerUrl", "http://127.0.0.1:9/"}});
  ReachHome(game);
  ASSERT_FALSE(RowButton(game, "Glass Tide", "PlayButton").empty()) << "the downloadable rows still show";
  PlaySong(game, "Neon Skyline");
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 5));
  EXPECT_TRUE(game.Run());
  game.StepSeconds(1);
  // The built-in song's run has to be left and gone before a second song can be picked from the
  // home list.
  ASSERT_TRUE(game.LeaveRun());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
  game.StepSeconds(1);
  PlaySong(game, "Glass Tide");
  // The map stage never appears, since the failure comes while the song is still being fetched.
  EXPECT_EQ(WatchLoading(game, 10), (std::vector<std::string>{"", "LOADING SONG", "LOADING FAIL"}));
  EXPECT_EQ(game.TopScreen(), "UIHome");
  // The last song that did load stays the playing one, here the one just played rather than the
  // one that failed.
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Neon Skyline");
}

TEST(MenuFaults, RewardedAdsThatFailOrAreSkippedGrantNothingAndAWatchedOnePaysTheBonusOnce) {
  struct Case {
    const char* name;
    const char* failureRate;
    bool watch;  // let the ad's countdown run out before closing it
    bool paid;
  };
  // Failing and skipped differ in whether an ad comes up at all: rate 1 lets none load, rate 0
  // shows one that is closed early. Both must end the same way, unpaid.
  const Case cases[] = {{"failing", "1", false, false}, {"skipped", "0", false, false}, {"watched", "0", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::test::TempDir data;
    GameSession game(data.path(), {1080, 2160}, Settings{{"adsFailureRate", c.failureRate}});
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
    game.CloseAdIfShown();
    game.ReachEndgame();
    // Read only once the end-game screen is reached, so coins gained earlier are not mistaken for
    // the bonus. With a score of 120 a watched ad must add exactly 360.
    const int coins = GamePreferences::CoinPlayer->GetValue();
    const int bonus = 3 * GameplayStatus::CurrentScore;
    auto* endgame = KivBaseUIController::GetScreen<UIEndgame>();
    ASSERT_TRUE(game.Tap("UIEndgame/Buttons/BonusButton"));
    // The button is looked for first because a failed ad may leave no panel to close.
    if (!c.watch && game.Widget("HouseAdPanel/CloseButton")) ASSERT_TRUE(game.Tap("HouseAdPanel/CloseButton"));
    if (c.watch) game.CloseAdIfShown(40);
    game.StepSeconds(2);
    EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), coins + (c.paid ? bonus : 0));
    // An unpaid bonus stays open for another try, while a paid one locks its button, which is what
    // keeps it from being paid twice.
    EXPECT_EQ(endgame->BonusButton->interactable, !c.paid);
    // The song card's unlock by ad follows the same rule.
    auto song = SongController::PlayingSong;
    // The playing song must still be locked, or the unlock check below would pass without any ad.
    ASSERT_FALSE(song->UnlockedSong->GetValue());
    const std::string unlock = game.FindWidget({"UIEndgame/", "SongCard", "BuySongAdsButton"});
    ASSERT_FALSE(unlock.empty());
    game.StepSeconds(1);
    ASSERT_TRUE(game.Tap(unlock));
    if (!c.watch && game.Widget("HouseAdPanel/CloseButton")) ASSERT_TRUE(game.Tap("HouseAdPanel/CloseButton"));
    if (c.watch) game.CloseAdIfShown(40);
    game.StepSeconds(2);
    EXPECT_EQ(song->UnlockedSong->GetValue(), c.paid);
  }
}

TEST(MenuFaults, ADoubleTapOnHomeActsOnce) {
  tt::test::TempDir data;
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  game.CloseAdIfShown();
  game.ReachEndgame();
  ASSERT_TRUE(game.DoubleTap("UIEndgame/Buttons/HomeButton", 6));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
  game.StepSeconds(1);
  EXPECT_EQ(game.CountLog("ui: click UIEndgame/Buttons/HomeButton"), 1u);
  EXPECT_EQ(game.Screens(), std::vector<std::string>{"UIHome"});
  EXPECT_EQ(game.CountLog("ui: show UIHome"), 2u) << "shown once at the start and once on return";
}

TEST(MenuFaults, AnUnlockBoughtOnTheEndgameCardMakesTheReplayTheFullSong) {
  tt::test::TempDir data;
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
  auto song = SongController::PlayingSong;
  ASSERT_EQ(game.Run()->RawData, song->RawDataDemo) << "a locked song plays its demo";
  game.CloseAdIfShown();
  game.ReachEndgame();
  // Seven coins over the price, so a balance of exactly 7 afterwards shows that the price was
  // taken once and in full.
  GamePreferences::CoinPlayer->SetValue(song->CoinUnlock + 7);
  ASSERT_TRUE(game.Tap(game.FindWidget({"UIEndgame/", "SongCard", "BuySongCoinButton"})));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 7);
  EXPECT_TRUE(song->UnlockedSong->GetValue());
  game.StepSeconds(1);
  // Searched for after the purchase, because the card changes its buttons when the song unlocks.
  const std::string replay = game.FindWidget({"UIEndgame/", "SongCard", "PlayButton"});
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(game.WidgetText(replay), "REPLAY") << "the card turned into the full song's";
  ASSERT_TRUE(game.Tap(replay));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay" && game.Run(); }, 10));
  EXPECT_TRUE(song->IsSongPlayable());
  EXPECT_EQ(game.Run()->RawData, song->RawDataSong);
}

TEST(MenuFaults, ASlowSongServerKeepsTheLoadingScreenDrawnWithItsBarRising) {
  tt::test::TempDir data;
  tt::test::TestHttpServer server;
  // About 40 KB/s: the demo package takes some ten seconds of real time.
  std::ifstream in(tt::test::LocalSongServer::ShippedFolder() + "/Glass Tide - demo.txt", std::ios::binary);
  const std::string package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the timing: at 4096 bytes every 100 ms, 100000 bytes take about 2.4 s, longer than the
  // two seconds watched below, so the download cannot finish during the loop.
  ASSERT_GT(package.size(), 100000u);
  server.Trickle("/Glass Tide - demo.txt", package, 4096, 100);
  GameSession game(data.path(), {1080, 2160}, Settings{{"songServerUrl", server.BaseUrl()}});
  ReachHome(game);
  PlaySong(game, "Glass Tide");
  auto* loading = KivBaseUIController::GetScreen<UILoading>();
  ASSERT_TRUE(game.StepUntil([&] { return loading->LoadingText->text == "LOADING SONG"; }, 2));
  // Two seconds of real time into the download: every frame came, the screen stays up, the bar moves.
  std::vector<float> bar;
  // The wall clock is used because the server sends in real time, whereas the game's own time
  // moves only with its steps.
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
    // The pause caps the loop at about 400 frames in two seconds; the check for more than 100
    // therefore allows up to some 20 ms a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    game.Step();
    ++frames;
    ASSERT_EQ(game.TopScreen(), "UILoading");
    // Only changes are kept, so five entries mean the bar moved at least four times, and the
    // sorted check below means it never fell back.
    if (bar.empty() || bar.back() != loading->LoadingProgress->fillAmount) bar.push_back(loading->LoadingProgress->fillAmount);
  }
  EXPECT_GT(frames, 100) << "the frames stalled behind the download";
  EXPECT_EQ(loading->LoadingText->text, "LOADING SONG");
  EXPECT_GE(bar.size(), 5u) << "the bar did not follow the download";
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_GT(bar.back(), 0.0f);
  // The song's download fills the bar only up to this band, so an unfinished download has to stay
  // below it.
  EXPECT_LT(bar.back(), UILoading::kSongBand);
  EXPECT_TRUE(loading->gameObject()->activeInHierarchy());
  EXPECT_TRUE(loading->LoadingProgress->gameObject()->activeInHierarchy());
}

TEST(MenuFaults, TheBackKeyInARunPausesItAsTheBackButtonDoesAndHomeLeavesIt) {
  tt::test::TempDir data;
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay" && game.Run(); }, 10));
  game.CloseAdIfShown();
  game.StepSeconds(1);
  game.input().PressBack();
  game.StepSeconds(0.6);
  ASSERT_EQ(game.TopScreen(), "UIPause");
  ASSERT_TRUE(game.Tap(game.FindWidget({"UIPause/", "/HomeButton"})));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 5));
  // Neither the pause panel nor the gameplay screen may linger beneath home.
  EXPECT_EQ(game.Screens(), std::vector<std::string>{"UIHome"});
}

// Half a second into the end-game screen the interstitial is asked for; the bridge's interval
// gate decides: none within the interval since the start, one once the interval is zero.
TEST(MenuFaults, TheEndgameInterstitialShowsOnlyWhenTheBridgesIntervalAllowsIt) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "interval 0" : "interval 45 s");
    tt::test::TempDir data;
    GameSession game(data.path());
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay"; }, 10));
    game.CloseAdIfShown();
    // With the cold start's ad out of the way, an ad seen later can only be the end-game one.
    ASSERT_FALSE(game.AdShowing());
    if (allowed) {
      // Both bridges are set before the end-game screen opens, since the request follows half a
      // second after it and reads the interval then.
      AdsBridge::SetTimeShowAds(0);
      PellarBridge::SetTimeShowAds(0);
    }
    game.ReachEndgame();
    game.StepSeconds(1);
    EXPECT_EQ(game.TopScreen(), "UIEndgame");
    EXPECT_EQ(game.AdShowing(), allowed);
  }
}

// The cold start's ad covers a new player's first run: pressing the ad or its close button is no
// steer, so the run still waits for the player's own first touch.
TEST(MenuFaults, PressingAnAdOverAWaitingRunDoesNotStartIt) {
  tt::test::TempDir data;
  GameSession game(data.path());
  ASSERT_TRUE(game.StepUntil([&] { return game.AdShowing() && game.Run() &&
                                          game.Run()->GameplayState == GameplayState::Ready; }, 15));
  // Tried while the ad is still up, to show that a press landing outside the card does not fall
  // through to the run beneath.
  game.TapScreen({540, 300});  // on the ad's scrim, away from its card
  game.CloseAdIfShown();
  ASSERT_FALSE(game.AdShowing());
  game.StepSeconds(0.5);
  EXPECT_EQ(game.Run()->GameplayState, GameplayState::Ready);
  // The counterpart to the check above: the same kind of tap does start the run once no ad covers
  // it, so the earlier Ready state was not just a run that ignores touches.
  game.TapScreen({540, 1500});
  game.StepSeconds(0.2);
  EXPECT_EQ(game.Run()->GameplayState, GameplayState::Playing) << "the player's own touch starts it";
}

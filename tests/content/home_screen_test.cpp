// The home screen played through the input simulator: the top bar's balance, backdrops, notice
// dot and click gate; the tabs; and the song rows — previews, selection, unlocking, the glide.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/sdk/house_ad_sdk.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/text_label.h"
#include "framework/core/event_id.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/mask_text.h"
#include "services/ads_bridge.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/pellar_bridge.h"
#include "tests/content/home_fixture.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_packages.h"

namespace tt::test {
namespace {

using game::KivEventManager;
namespace ids = game::KivEventID;

// Path prefix of the rows in the ALL list, relative to the home screen's object. It ends in a
// slash, so RowPart and the tests append "Song <name>" and then the part below the row.
const char* kRows = "HomeBottom/MainScroll/Pages/Page ALL/SongList/FocusLine/ScrollContent/";

class HomeTest : public HomeScreenTest {
 protected:
  // Three songs (one POP, two EDM), their demos in memory, the home screen shown.
  void Open(int coins = 0, bool firstPlay = false, glm::vec2 screen = {1080, 2160}) {
    // Build selects the first song given, so Glass Tide starts on the focus line as the playing
    // song. The tests lean on this order and on the prices: the buying cases use Glass Tide's 300,
    // and row 0 of the ALL list is taken to be that song.
    Build(screen, {Desc("Glass Tide", "EDM", 300), Desc("Sunday Kites", "POP", 200), Desc("Neon Skyline", "EDM", 500)},
          firstPlay, coins);
    // Has to follow Build, because it fills the SongInfos of the SongList that Build creates.
    DemosInMemory();
    ui->tw.Steps(2);
  }
  std::string Shown() const { return home->HomeTop->CoinButtonText->MainText->text; }
  // A missing path is reported by Find as a test failure and comes back as null, so a caller that
  // dereferences the result relies on the row being there. "Song " + song is bracketed to make a
  // std::string first, which kRows can then be joined to.
  engine::GameObject* RowPart(const std::string& song, const std::string& part) const {
    return Find(kRows + ("Song " + song) + "/Content/" + part);
  }
};

// The expected numbers assume an even count that lasts about a second: 0 to 1000 reads near 500
// after half a second. The second change then counts from about 500 to 2000, so half a second
// later it reads near 1250, and another 0.6 s takes it past the end.
TEST_F(HomeTest, CoinCountUpRestartsFromTheNumberShown) {
  Open(0);
  EXPECT_EQ(Shown(), "0");
  game::GamePreferences::CoinPlayer->SetValue(1000);
  Seconds(0.5);
  const int halfway = std::stoi(Shown());
  EXPECT_NEAR(halfway, 500, 40);
  game::GamePreferences::CoinPlayer->SetValue(2000);
  ui->tw.Step();
  // One frame of a 1500-coin count adds about 25 at 60 frames a second, which fits the tolerance
  // of 40. A restart from the old balance would show about 1000 and fail.
  EXPECT_NEAR(std::stoi(Shown()), halfway, 40) << "from the number shown, not from the old balance";
  Seconds(0.5);
  EXPECT_NEAR(std::stoi(Shown()), halfway + (2000 - halfway) / 2, 60);
  Seconds(0.6);
  EXPECT_EQ(Shown(), "2000");
  // An unreadable label counts from 0.
  home->HomeTop->CoinButtonText->MainText->text = "lots";
  // The count to 100 has to replace the unreadable text within one frame, or std::stoi below would
  // throw. Starting from 0, one frame shows only a coin or two, hence the bound of 10.
  game::GamePreferences::CoinPlayer->SetValue(100);
  ui->tw.Step();
  EXPECT_LE(std::stoi(Shown()), 10);
}

TEST_F(HomeTest, MapBackdropsCrossFadeOnlyOnANewType) {
  Open();
  game::HomeTop* top = home->HomeTop;
  // The first map of the session was picked while the home screen showed; start from map 1.
  KivEventManager::EmitEvent(ids::MapType, game::Payload(1));
  Seconds(1);
  // Taken before the change so that the outgoing backdrop can be checked too: after the one-second
  // fade the new one must be opaque and this one transparent.
  game::KivTweenUIAlpha* before = top->currentMap();
  KivEventManager::EmitEvent(ids::MapType, game::Payload(2));
  EXPECT_EQ(top->currentMap(), top->TweenUIMap2);
  Seconds(1);
  EXPECT_NEAR(top->TweenUIMap2->CanvasGroup->alpha, 1, 1e-3f);
  if (before != top->TweenUIMap2) EXPECT_NEAR(before->CanvasGroup->alpha, 0, 1e-3f);
  // 2 repeats the current type, while 0, 4 and -1 are types that must not switch the backdrop
  // either. No frame runs between the event and the checks, so a fade that had started would still
  // be animating.
  for (int type : {2, 0, 4, -1}) {
    KivEventManager::EmitEvent(ids::MapType, game::Payload(type));
    EXPECT_EQ(top->currentMap(), top->TweenUIMap2) << type;
    EXPECT_FALSE(top->TweenUIMap2->Animating) << "the same type leaves the backdrop alone";
  }
}

TEST_F(HomeTest, NoticeDotCountsUnclaimedAchievements) {
  Open();
  auto& achievements = game::AchievementController::Achievements;
  ASSERT_GE(achievements.size(), 3u);
  // The dot is refreshed by this event, so the test emits it once with nothing completed, to see
  // the dot hidden, and again after the achievements change.
  KivEventManager::EmitEvent(ids::Achievement_Update);
  EXPECT_FALSE(home->HomeTop->DotObject->activeSelf());
  for (int i = 0; i < 3; ++i) achievements[static_cast<size_t>(i)]->IsComplete.SetValue(true);
  achievements[3]->IsComplete.SetValue(true);
  achievements[3]->IsGettedReward.SetValue(true);  // claimed: not counted
  KivEventManager::EmitEvent(ids::Achievement_Update);
  EXPECT_TRUE(home->HomeTop->DotObject->activeSelf());
  EXPECT_EQ(home->HomeTop->Notice->text, "3");
}

TEST_F(HomeTest, TopBarClicksPassTheClickGateOnce) {
  Open();
  engine::LogCapture log;
  // Counts the clicks that got through the gate by the "HomeTop: " lines they log. The log is
  // cleared before each button, so a count of 1 means the first tap passed and the second was
  // swallowed; 0 would mean that neither arrived.
  const auto accepted = [&] {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find("HomeTop: ") != std::string::npos;  // the screen is not in this scene
    return n;
  };
  for (const char* button : {"SettingButton", "RewardButton", "AchievementButton", "SelectButton"}) {
    // Longer than the gate's half second, so the previous button's click cannot block this one's
    // first tap.
    Seconds(0.6);
    log.Clear();
    Tap(Find(std::string("HomeTop/") + button));
    Tap(Find(std::string("HomeTop/") + button));  // two frames later: inside the gate's half second
    EXPECT_EQ(accepted(), 1) << button;
  }
}

TEST_F(HomeTest, TabsTurnThePagesAndSlideTheUnderline) {
  Open();
  // Listening starts after the screen has opened, so the single event expected below can only come
  // from the tap on the tab.
  Listen({std::string(ids::UI_BackgroundChange)});
  Tap(Find("HomeBottom/HomeToggles/Tab EDM"));
  Seconds(1);
  EXPECT_EQ(home->HomeBottom->CurrentTypeMusic, 2);
  EXPECT_EQ(home->HomeBottom->MainScroll->currentPage(), 2);
  // The tabs are 270 units apart with ALL, page 0, at -405, so EDM, page 2, puts the underline at
  // -405 + 2 * 270 = 135.
  EXPECT_NEAR(Find("HomeBottom/HomeToggles/LineTweenUI")->rectTransform()->anchoredPosition.x, 135, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second, 2);
  EXPECT_TRUE(Find("HomeBottom/MainScroll/Pages/Page EDM/PageBackdrop")->activeSelf()) << "shown once in view";

  Tap(Find("HomeBottom/HomeToggles/Tab ALL"));
  Seconds(1);
  EXPECT_EQ(home->HomeBottom->MainScroll->currentPage(), 0);
  EXPECT_NEAR(Find("HomeBottom/HomeToggles/LineTweenUI")->rectTransform()->anchoredPosition.x, -405, 1);
}

TEST_F(HomeTest, ListsHoldTheirCategorysSongsAndAnEmptyOneSaysSo) {
  Open();
  // Row object names in list order. Pages are numbered like the tabs: 0 ALL, 1 POP, 2 EDM, 3 MORE.
  // Each list keeps the catalogue's order, and MORE has no song here.
  const auto names = [&](int page) {
    std::vector<std::string> out;
    for (auto* row : List(page)->SongInfos) out.push_back(row->gameObject()->name);
    return out;
  };
  EXPECT_EQ(names(0), (std::vector<std::string>{"Song Glass Tide", "Song Sunday Kites", "Song Neon Skyline"}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"Song Sunday Kites"}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"Song Glass Tide", "Song Neon Skyline"}));
  EXPECT_TRUE(names(3).empty());
  EXPECT_TRUE(List(3)->EmptyNotice->activeSelf());
  EXPECT_FALSE(List(0)->EmptyNotice->activeSelf());
  EXPECT_EQ(List(2)->SongInfos[1]->Category, "EDM");
  // A row's Category is that of the list it stands in, not of its song: Sunday Kites is a POP song
  // but reads "ALL" on this page.
  EXPECT_EQ(List(0)->SongInfos[1]->Category, "ALL");
  EXPECT_TRUE(RowPart("Glass Tide", "PlayButton"));
}

// The count depends on height over width, not on pixels: 540x1080 and 1080x2160 both have ratio 2
// and show 5. The cases bracket the steps: 1920/1080 = 1.78 gives 3, 1800/1000 = 1.8 already gives
// 4, 2000/1080 = 1.85 still gives 4, and 2 and above give 5.
TEST(HomeScrollerVertical, RowsShownBelowTheFocusFollowTheScreensShape) {
  struct Case {
    glm::vec2 screen;
    int rows;
  } cases[] = {{{1080, 1920}, 3}, {{1080, 2000}, 4}, {{1080, 2160}, 5}, {{540, 1080}, 5}, {{1080, 2400}, 5},
               {{1200, 2000}, 3}, {{1000, 1800}, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(game::HomeScrollerVertical::RowsShowing(c.screen.x, c.screen.y), c.rows) << c.screen.x << "x" << c.screen.y;
}

TEST_F(HomeScreenTest, OnlyRowsAroundTheFocusDrawAndTheFocusedOneIsSelected) {
  std::vector<std::shared_ptr<game::SongDescription>> songs;
  for (int i = 0; i < 12; ++i) songs.push_back(Desc("Song" + std::to_string(i), "POP"));
  Build({1080, 1920}, songs);
  DemosInMemory();
  ui->tw.Steps(3);
  auto* motion = List(0)->Scroller;
  EXPECT_EQ(motion->NumberElementShowing, 3);
  motion->SnapSlowly(6);
  Seconds(1.5);
  EXPECT_EQ(motion->FocusedElementIndex, 6);
  for (int i = 0; i < 12; ++i) {
    const bool drawn = motion->GOElements[static_cast<size_t>(i)]->GetChild(0)->activeInHierarchy();
    // With the focus on row 6 and three rows showing below it, the drawn range is one row above
    // the focus to three below, 5 to 9. Rows outside it keep their element but have its first
    // child inactive.
    EXPECT_EQ(drawn, i >= 5 && i <= 9) << i;
    EXPECT_EQ(motion->SongElements[static_cast<size_t>(i)]->SelectedInScroller, i == 6) << i;
  }
}

// One purchase of Glass Tide at 300 coins: the balance before, whether the song unlocks, and the
// balance expected afterwards.
struct BuyCase {
  int coins;
  bool unlocks;
  int after;
};

class HomeBuyTest : public HomeTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(HomeBuyTest, BuyingWithCoinsSpendsThePriceOrPulsesTheCoinButton) {
  const BuyCase c = GetParam();
  Open(c.coins);
  Listen({std::string(ids::CoinPlayerNotEnough)});
  Seconds(0.5);  // Glass Tide, first in the list, is on the focus line
  ASSERT_TRUE(RowPart("Glass Tide", "DemoObject")->activeInHierarchy());
  Tap(RowPart("Glass Tide", "DemoObject/BuySongCoinButton"));
  // Everything from here on is checked without stepping further, since the pulse on the coin
  // button is a short animation that could be over if more time passed.
  EXPECT_EQ(Coins(), c.after);
  EXPECT_EQ(List(0)->SongInfos[0]->songInfo()->UnlockedSong->GetValue(), c.unlocks);
  EXPECT_EQ(Count(std::string(ids::CoinPlayerNotEnough)), c.unlocks ? 0 : 1);
  EXPECT_EQ(home->HomeTop->CoinButtonEffect->Animating, !c.unlocks) << "the pulse";
  EXPECT_EQ(RowPart("Glass Tide", "PlayButton/NoneDemoPlayButton")->activeSelf(), c.unlocks);
  EXPECT_EQ(RowPart("Glass Tide", "DemoObject")->activeSelf(), !c.unlocks);
  // The unlock shows on the same song's row in its category's list too.
  const std::string edm = "HomeBottom/MainScroll/Pages/Page EDM/SongList/FocusLine/ScrollContent/Song Glass Tide/Content/";
  EXPECT_EQ(Find(edm + "PlayButton/NoneDemoPlayButton")->activeSelf(), c.unlocks);
}

// Exactly the price leaves nothing; one coin fewer buys nothing.
INSTANTIATE_TEST_SUITE_P(Prices, HomeBuyTest, ::testing::Values(BuyCase{300, true, 0}, BuyCase{299, false, 299}));

TEST_F(HomeTest, ThePreviewButtonTogglesTheSongsPreview) {
  Open();
  Seconds(0.5);
  ASSERT_TRUE(Playing("Glass Tide")) << "the selected song previews when the screen shows";
  game::HomeSongInfo* row = List(0)->SongInfos[0];
  EXPECT_TRUE(RowPart("Glass Tide", "PreviewButton/PauseIcon")->activeSelf()) << "its disc turns";
  Tap(RowPart("Glass Tide", "PreviewButton"));
  // Waits well past the pause between previews, so that a preview wrongly started again after the
  // stop would be caught playing.
  Seconds(row->DelayAudioStop + 1.5);
  EXPECT_FALSE(Playing()) << "stopped, and nothing else started";
  EXPECT_TRUE(RowPart("Glass Tide", "PreviewButton/PlayIcon")->activeSelf());
  Tap(RowPart("Glass Tide", "PreviewButton"));
  // Half the pause must still be silent. The full pause that follows brings the total to one and a
  // half, by which time the preview has to be playing.
  Seconds(row->DelayAudioStop / 2);
  EXPECT_FALSE(Playing()) << "not before the pause between previews";
  Seconds(row->DelayAudioStop);
  EXPECT_TRUE(Playing("Glass Tide"));
}

TEST_F(HomeTest, TappingAnotherRowSnapsItAndPreviewsItsSong) {
  Open();
  Seconds(0.5);
  // The opening preview of Glass Tide has already started by now, so the count of 1 below belongs
  // to the tap alone.
  Listen({std::string(ids::Audio_PreviewSongStart)});
  Tap(Find(std::string(kRows) + "Song Sunday Kites/Content/SelectButton"));
  Seconds(1.5);
  EXPECT_EQ(List(0)->Scroller->FocusedElementIndex, 1);
  EXPECT_TRUE(Playing("Sunday Kites"));
  EXPECT_EQ(game::SongController::PlayingSongID->GetValue(), "Sunday Kites");
  EXPECT_EQ(Count(std::string(ids::Audio_PreviewSongStart)), 1);
  EXPECT_EQ(home->HomeTop->SongInfo->MainText->text, "SUNDAY KITES - TESTER");

  // Its own song playing, a tap on the row in another list only snaps: no new preview.
  Tap(Find("HomeBottom/HomeToggles/Tab POP"));
  Seconds(1);
  // Drops the event from the first tap, so the count of 0 below covers only the click on the POP
  // row. That click calls the row's handler directly instead of going through a screen tap.
  events.clear();
  game::HomeSongInfo* pop = List(1)->SongInfos[0];
  pop->OnSelectSongButtonClick();
  Seconds(1);
  EXPECT_TRUE(Playing("Sunday Kites"));
  EXPECT_EQ(Count(std::string(ids::Audio_PreviewSongStart)), 0);
}

// "abc10" contains "abc1", so matching ids by substring would take abc1 as already playing, and
// its button would stop the preview instead of starting its own.
TEST_F(HomeScreenTest, AnIdContainingAnotherSongsIdIsNotThatSong) {
  Build({1080, 2160}, {Desc("abc10", "POP"), Desc("abc1", "POP")});
  DemosInMemory();
  ui->tw.Steps(2);
  Seconds(0.5);
  ASSERT_TRUE(Playing("abc10"));
  game::HomeSongInfo* other = List(0)->SongInfos[1];
  other->OnPreviewButtonClick();
  Seconds(other->DelayAudioStop + 0.5);
  EXPECT_TRUE(Playing("abc1")) << "abc1's preview button starts abc1";
}

TEST_F(HomeTest, TheListGlidesOnlyWithTheFingerUp) {
  Open();
  Seconds(0.5);
  auto* motion = List(0)->Scroller;
  auto* content = motion->ContentPanel();
  const glm::vec2 start = Centre(RowPart("Glass Tide", "NoneSelectedBack"));
  // The finger is still down after the drag; only the FingerUp below releases it. The 30 frames in
  // between are where an early glide would move the content.
  ui->DragSteps(start, start + glm::vec2(0, 120), 6);
  const float held = content->anchoredPosition.y;
  ui->tw.Steps(30);
  EXPECT_NEAR(content->anchoredPosition.y, held, 1) << "no glide under the finger";
  ui->sim.FingerUp(0);
  Seconds(3);
  // Read after the glide, because the drag may have moved the focus to another row. Content at
  // minus the row's own y puts that row exactly on the focus line, whichever row it is.
  const int f = motion->FocusedElementIndex;
  EXPECT_NEAR(content->anchoredPosition.y, -motion->RectElements[static_cast<size_t>(f)]->anchoredPosition.y, 2)
      << "the focused row glided onto the line";
}

// The counterpart of the preview test above, where a returning player hears the selected song
// within half a second of opening; on a first play a whole second stays silent.
TEST_F(HomeTest, FirstPlayStartsNoMenuMusic) {
  Open(0, true);
  Seconds(1);
  EXPECT_FALSE(Playing());
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// The rewarded unlock through the house ad SDK: a granted reward unlocks the song and is logged;
// with no ad to show, nothing changes.
class HomeAdsTest : public HomeTest {
 protected:
  // failureRate "0" lets ads load and "1" leaves none to show. The short delays, 0.5 s to load and
  // 1 s before closing, are what the tests' three-second waits are sized for. The settings go in
  // before the ad components are created.
  void Ads(const char* failureRate) {
    engine::Settings::Set("adsSdkKey", "test-key");
    engine::Settings::Set("adsRewardedUnitId", "reward-unit");
    engine::Settings::Set("adsInterstitialUnitId", "inter-unit");
    engine::Settings::Set("adsLoadDelaySeconds", "0.5");
    engine::Settings::Set("adsCloseDelaySeconds", "1");
    engine::Settings::Set("adsFailureRate", failureRate);
    engine::Settings::Set("adsFill", "1");
    Open();
    engine::BuildScope scope;
    engine::GameObject* go = engine::GameObject::Create("Ads");
    go->AddComponent<game::AdsManager>();
    go->AddComponent<game::AdsBridge>();
    engine::GameObject* pellar = engine::GameObject::Create("Pellar");
    pellar->AddComponent<game::AnalyticsManager>();
    pellar->AddComponent<game::PellarBridge>();
  }
  engine::HouseAdSdk& sdk() { return ui->tw.world().Service<engine::HouseAdSdk>(); }
  // Does nothing when no ad is up. Otherwise it steps until the close delay is over, since the ad
  // would cover the row to be tapped. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void CloseAnyAd() {
    if (!sdk().showing()) return;
    ASSERT_TRUE(ui->tw.StepUntil([&] { return sdk().CanClose(); }, 600));
    ASSERT_TRUE(sdk().Close());
    Seconds(0.2);
  }
  bool Unlocked() const { return List(0)->SongInfos[0]->songInfo()->UnlockedSong->GetValue(); }
  // Settings are shared by the whole process, so they are cleared to keep the ad keys and rates
  // out of later tests.
  void TearDown() override {
    engine::Settings::Clear();
    HomeTest::TearDown();
  }
};

TEST_F(HomeAdsTest, AGrantedRewardUnlocksTheSong) {
  Ads("0");
  Seconds(3);
  CloseAnyAd();  // the app-open ad of a cold start
  ASSERT_FALSE(Unlocked());
  Tap(RowPart("Glass Tide", "DemoObject/BuySongAdsButton"));
  ASSERT_TRUE(sdk().showing());
  EXPECT_FALSE(Unlocked()) << "not before the ad is watched";
  Seconds(3);  // watched to its end
  ASSERT_TRUE(sdk().Close());
  // The reward is handled over the frames after the close, so the unlock is checked only once some
  // have run.
  Seconds(0.5);
  EXPECT_TRUE(Unlocked());
  EXPECT_TRUE(RowPart("Glass Tide", "PlayButton/NoneDemoPlayButton")->activeSelf());
  // Build points the persistent data path at this test's temporary folder, so the log holds this
  // run's events only.
  const auto log = engine::FileSystem::ReadAllBytes(data.path() / "analytics.jsonl");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("reward_buy_song_home"), std::string::npos);
}

TEST_F(HomeAdsTest, AnAdClosedEarlyGrantsNothing) {
  Ads("0");
  Seconds(3);
  CloseAnyAd();
  Tap(RowPart("Glass Tide", "DemoObject/BuySongAdsButton"));
  // Far short of the three seconds watched in the test above. The close is accepted, but the song
  // stays locked and its buy buttons stay up.
  Seconds(0.3);
  ASSERT_TRUE(sdk().Close());
  Seconds(1);
  EXPECT_FALSE(Unlocked());
  EXPECT_TRUE(RowPart("Glass Tide", "DemoObject")->activeSelf());
}

TEST_F(HomeAdsTest, NoAdToShowGrantsNothing) {
  Ads("1");
  Seconds(3);
  Tap(RowPart("Glass Tide", "DemoObject/BuySongAdsButton"));
  Seconds(3);
  EXPECT_FALSE(sdk().showing());
  EXPECT_FALSE(Unlocked());
  // The balance started at 0, so this also shows that no coins were given or taken in place of the
  // ad.
  EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

// A song not on the device: choosing it downloads its demo from the song server, with the
// progress on its row, then previews it.
TEST_F(HomeScreenTest, ARowShowsItsSongsDownloadThenPreviewsIt) {
  TestHttpServer server;
  const std::string package = MakeSongPackage();
  // Sends the package in about eight pieces, so the bar has steps to show: 1000 bytes would go as
  // seven pieces of 126 and one of 118. The + 1 keeps the piece size above zero.
  server.Trickle("/Far Song - demo.txt", package, package.size() / 8 + 1, 60);
  auto far = Desc("Far Song", "POP");
  // Desc marks songs as built in and gives them a placeholder address, so both have to be replaced
  // before Build for this song to be fetched from the test server.
  far->IsBuiltin = false;
  far->SetupPathURL(server.BaseUrl());
  Build({1080, 2160}, {Desc("Near Song", "POP"), far});
  // Far Song is left out, because with its demo in memory there would be nothing to download.
  DemosInMemory("Far Song");
  ui->tw.Steps(2);
  game::HomeSongInfo* row = List(0)->SongInfos[1];
  Tap(Find("HomeBottom/MainScroll/Pages/Page ALL/SongList/FocusLine/ScrollContent/Song Far Song/Content/SelectButton"));
  std::vector<float> shown;
  // The download runs in real time, so the frames are paced with it, for up to 10 seconds. The
  // predicate also samples the bar on each call while it is visible, which builds the series
  // checked below.
  const bool done = StepRealtimeUntil(ui->tw, [&] {
    if (row->DownloadObject->activeSelf()) shown.push_back(row->DownloadBar->fillAmount);
    return Playing("Far Song");
  }, 10);
  ASSERT_TRUE(done) << "the downloaded demo previews";
  ASSERT_GE(shown.size(), 3u) << "the bar shows while the package downloads";
  EXPECT_LT(shown.front(), 0.5f);
  // is_sorted accepts equal neighbours, so frames in which no new piece arrived are fine; only a
  // drop fails.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "and only rises";
  EXPECT_FALSE(row->DownloadObject->activeSelf()) << "gone once the song is ready";
  EXPECT_NE(row->DownloadText->text.find("DOWNLOADING"), std::string::npos);
}

}  // namespace
}  // namespace tt::test

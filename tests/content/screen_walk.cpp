/*
 * Plays one session from first launch to an end-game screen without stars, and calls `visit` with
 * a state's name each time the game has settled in a state worth a picture. The stages share that
 * session and run in a fixed order, each starting on the screen where the one before it stopped.
 * Songs come from a local HTTP server that delays two demos, which holds the download states still
 * long enough to be drawn. A failed ASSERT only leaves the helper it stands in, so callers check
 * for a fatal failure before they go on.
 */
#include "tests/content/screen_walk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "framework/ui/base_ui_controller.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/gameplay_controller.h"
#include "screens/star_endgame.h"
#include "screens/ui_calibration.h"
#include "screens/ui_endgame.h"
#include "songs/game_preferences.h"
#include "tests/content/song_server_fixture.h"
#include "tests/support/test_http_server.h"

namespace tt::test {

namespace {

// Sent only halfway, so its row stays in the downloading state for as long as the picture needs.
constexpr const char* kStalledDemo = "Glass Tide - demo.txt";
// Arrives slowly but does finish: the loading screen can be drawn and the run still starts.
constexpr const char* kSlowDemo = "Sunday Kites - demo.txt";

// Binary mode keeps the package's bytes as they are. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every shipped package, two of them misbehaving on purpose.
void ServeSongs(TestHttpServer& server) {
  for (const auto& entry : std::filesystem::directory_iterator(LocalSongServer::ShippedFolder())) {
    const std::string name = entry.path().filename().string();
    std::string body = ReadFile(entry.path());
    if (name == kStalledDemo)
      server.Stall("/" + name, body, body.size() / 2);
    else if (name == kSlowDemo)
      server.Trickle("/" + name, body, 16384, 60);
    else
      server.Serve("/" + name, std::move(body));
  }
}

// Finds the path of a widget inside a song's row, on the ALL page only. Callers must have that
// page open before they tap the result.
std::string RowPart(GameSession& game, const std::string& song, const std::string& part) {
  return game.FindWidget({"Page ALL", "Song " + song + "/", "/" + part});
}

// Gives 0 when there is no end-game screen too, so callers wait for UIEndgame before they trust a
// count of 0.
int LitStars() {
  int lit = 0;
  if (auto* endgame = game::KivBaseUIController::GetScreen<game::UIEndgame>())
    for (auto* star : endgame->Stars) lit += star && star->FillObject && star->FillObject->activeSelf();
  return lit;
}

void ReachHomeAfterRun(GameSession& game) {
  ASSERT_TRUE(game.Tap("UIEndgame/Buttons/HomeButton"));
  // Waits for the run to be gone as well as for the home screen to be on top.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Run(); }, 6));
  game.CloseAdIfShown();
  game.StepSeconds(1.5);  // the preview of the selected song starts
}

// The first launch goes straight into a run: the bot plays the whole demo through.
void FirstRun(GameSession& game, const std::function<void(GameSession&, const std::string&)>& visit) {
  game.StepSeconds(0.3);
  // Visited only if it is up after 0.3 s; the gallery drops the name from its expected list when
  // it was not.
  if (game.Shown("FirstLoading")) visit(game, "first-loading");
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay" && game.Run(); }, 10));
  game.CloseAdIfShown();
  game.StepSeconds(0.5);
  visit(game, "hud-countdown");
  game::AutoplayBot bot(game.input(), game::AutoplayBot::Skill::Perfect, 7);
  // Steers on each frame stepped from here on, the ones drawn for a picture included. The check
  // for a run covers frames that have none.
  game.onFrame = [&] {
    if (auto* run = game.Run()) bot.Steer(*run);
  };
  ASSERT_TRUE(game.StepUntil([&] { return game.Run() && game.Run()->PlayingTime > 8; }, 20));
  visit(game, "hud-mid-run");
  // The pause panel, and the countdown that resuming starts; the bot plays on after it.
  ASSERT_TRUE(game.Tap("UIGameplay/BackButton"));
  ASSERT_EQ(game.TopScreen(), "UIPause");
  game.StepSeconds(0.5);
  visit(game, "pause");
  ASSERT_TRUE(game.Tap(game.FindWidget({"UIPause/", "/ResumeButton"})));
  game.StepSeconds(0.5);
  ASSERT_TRUE(game.Run()->IsResuming());
  visit(game, "pause-resume");
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIEndgame"; }, 180)) << "the run did not end";
  // The hook refers to the bot, a local of this function, so it must not outlive it.
  game.onFrame = nullptr;
  game.StepSeconds(4);  // the count-up, the stars and the buttons
  game.CloseAdIfShown();
  EXPECT_EQ(LitStars(), 3) << "the bot's perfect run";
  visit(game, "endgame-3-stars");
  ReachHomeAfterRun(game);
}

void HomeAndRows(GameSession& game, const std::function<void(GameSession&, const std::string&)>& visit) {
  visit(game, "home-all");  // the selected song's row previews its demo
  // The label also forms the state's name, so POP gives home-POP, which must match the entry in
  // WalkedStates.
  for (const char* tab : {"POP", "EDM", "MORE"}) {
    ASSERT_TRUE(game.Tap(game.FindWidget({std::string("HomeToggles/Tab ") + tab})));
    game.StepSeconds(0.8);
    visit(game, std::string("home-") + tab);
  }
  // RowPart looks under the ALL page, so the row states below need that tab open again.
  ASSERT_TRUE(game.Tap(game.FindWidget({"HomeToggles/Tab ALL"})));
  game.StepSeconds(0.8);
  visit(game, "row-previewing");
  ASSERT_TRUE(game.Tap(RowPart(game, "Neon Skyline", "PreviewButton")));  // stops the preview
  game.StepSeconds(0.8);
  visit(game, "row-locked");
  // Adds to the balance so that the purchase in the next step can be paid for whatever the first
  // run earned.
  game::GamePreferences::CoinPlayer->SetValue(game::GamePreferences::CoinPlayer->GetValue() + 1000);
  ASSERT_TRUE(game.Tap(RowPart(game, "Neon Skyline", "DemoObject/BuySongCoinButton")));
  game.StepSeconds(0.8);
  visit(game, "row-unlocked");
  ASSERT_TRUE(game.Tap(RowPart(game, "Glass Tide", "SelectButton")));
  game.StepSeconds(1.5);  // the snap, and the demo's download under way (it never ends)
  visit(game, "row-downloading");
}

// Taps the calibration pad on each click heard, a steady 40 ms late, until `taps` were made or the
// attempt ends. Clicks that went by while a state was being drawn are let go.
void TapAlongCalibration(GameSession& game, glm::vec2 screen, int taps) {
  // Can be called again during the same attempt: `next` starts from 0 each time and the loop below
  // skips the clicks already past.
  auto* calibration = game::KivBaseUIController::GetScreen<game::UICalibration>();
  ASSERT_TRUE(calibration && calibration->IsRunning());
  auto& input = game.input();
  const glm::vec2 pad = engine::RectLayout::PivotOnScreen(calibration->TapPad->gameObject(), glm::ivec2(screen));
  const double late = 0.040;
  int next = 0;
  // Stops after 1800 frames, 30 s at 60 frames a second, if the attempt neither ends nor takes all
  // the taps.
  for (int frame = 0; taps > 0 && calibration->IsRunning() && frame < 60 * 30; ++frame) {
    // Clicks are timed on the audio track and input on the real-time clock. Both are read together
    // so that a time on one can be carried over to the other.
    const double track = calibration->ClickSource->timeAsDouble(), now = engine::Time::realtimeAsDouble();
    while (calibration->Track.ClickTime(next) + late < track) ++next;
    const double tap = calibration->Track.ClickTime(next) + late;
    // Taps when the moment falls before the next frame. With a click at 2.000 s the tap is due at
    // 2.040; at track time 2.030 that is within 1/60 s, so the press is stamped 0.010 s after now.
    // The stamp keeps the 40 ms exact, where the frame alone would round it.
    if (tap <= track + 1.0 / 60) {
      input.At(now + (tap - track));
      input.FingerDown(1, pad);
      // One frame passes between down and up, so the pad sees a press and its release apart.
      game.Step();
      input.FingerUp(1);
      ++next;
      --taps;
    }
    game.Step();
  }
}

// The timing calibration the settings open: before, during and after an attempt.
void Calibration(GameSession& game, glm::vec2 screen,
                 const std::function<void(GameSession&, const std::string&)>& visit) {
  ASSERT_TRUE(game.Tap("UISetting/ButtonCalibrate"));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UICalibration"; }, 2));
  game.StepSeconds(0.6);
  visit(game, "calibration");
  ASSERT_TRUE(game.Tap("UICalibration/ListenButton"));
  // Six taps leave the attempt unfinished, which the next picture needs.
  TapAlongCalibration(game, screen, 6);
  if (::testing::Test::HasFatalFailure()) return;
  visit(game, "calibration-tapping");
  // Asks for a full set although six are already in. The loop ends with the attempt, so the
  // surplus is never tapped, and there are spares for any that did not count.
  TapAlongCalibration(game, screen, game::UICalibration::kTaps);
  ASSERT_FALSE(game::KivBaseUIController::GetScreen<game::UICalibration>()->IsRunning());
  game.StepSeconds(0.6);
  visit(game, "calibration-result");
  ASSERT_TRUE(game.Tap("UICalibration/BackButton"));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UISetting"; }, 2));
  game.StepSeconds(0.6);
}

void TopBarScreens(GameSession& game, glm::vec2 screenSize, const std::function<void(GameSession&, const std::string&)>& visit) {
  struct Page {
    const char *button, *state, *back;
  };
  const Page pages[] = {{"SettingButton", "settings", "UISetting/ButtonBack"},
                        {"RewardButton", "rewards", "UIReward/BackButton"},
                        {"AchievementButton", "achievements", "UIAchievement/BackButton"}};
  for (const auto& [button, state, back] : pages) {
    game.StepSeconds(0.6);  // past the click gate
    ASSERT_TRUE(game.Tap("UIHome/HomeTop/" + std::string(button)));
    // Waits for any screen other than home; the Back path tapped later fails if the wrong one
    // opened.
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() != "UIHome"; }, 2)) << button;
    game.StepSeconds(0.6);
    visit(game, state);
    // Starts from the settings screen and comes back to it, so the Back button below is still the
    // right one.
    if (std::string(state) == "settings") Calibration(game, screenSize, visit);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(game.Tap(back)) << state;
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2)) << state;
  }
  // The character screen, once the game has one.
  game.StepSeconds(0.6);
  ASSERT_TRUE(game.Tap("UIHome/HomeTop/SelectButton"));
  // No new screen within a second is not a failure: the state is left out, and the gallery allows
  // for that.
  if (game.StepUntil([&] { return game.TopScreen() != "UIHome"; }, 1)) {
    // The name is read from the game and used to build the Back button's path, so the walk does
    // not depend on what the screen is called.
    const std::string screen = game.TopScreen();
    game.StepSeconds(1);
    visit(game, "character-select");
    ASSERT_TRUE(game.Tap(screen + "/BackButton")) << screen;
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome"; }, 2));
  }
}

// A slow download keeps the loading screen up; then a miss at once: the revive offer, left to run
// out into an end-game screen without stars.
void LoadingReviveAndEmptyEndgame(GameSession& game,
                                  const std::function<void(GameSession&, const std::string&)>& visit) {
  game.StepSeconds(0.6);
  ASSERT_TRUE(game.Tap(RowPart(game, "Sunday Kites", "SelectButton")));
  game.StepSeconds(1);
  ASSERT_TRUE(game.Tap(RowPart(game, "Sunday Kites", "PlayButton")));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UILoading"; }, 2));
  game.StepSeconds(0.4);
  visit(game, "loading");
  // The long limit leaves room for the slow download to finish.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIGameplay" && game.Run(); }, 60));
  game.CloseAdIfShown();
  game.StartRunAndMiss();
  game.StepSeconds(0.8);
  visit(game, "revive");
  // No button is pressed: the revive countdown has to run out by itself within these 10 s.
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIEndgame"; }, 10));
  game.StepSeconds(4);
  game.CloseAdIfShown();  // the interstitial the end-game screen may ask for
  game.StepSeconds(0.5);
  EXPECT_EQ(LitStars(), 0) << "a miss on the first tiles";
  visit(game, "endgame-0-stars");
}

}  // namespace

// Keep this in the order of the visits: the gallery compares its own list with this one entry by
// entry. A new `visit` call needs its name added at the matching place.
const std::vector<std::string>& WalkedStates() {
  static const std::vector<std::string> states = {
      "first-loading",    "hud-countdown", "hud-mid-run",    "pause",       "pause-resume",
      "endgame-3-stars",  "home-all",      "home-POP",       "home-EDM",    "home-MORE",
      "row-previewing",   "row-locked",    "row-unlocked",   "row-downloading", "settings",
      "calibration",      "calibration-tapping", "calibration-result", "rewards", "achievements",
      "character-select", "loading",       "revive",         "endgame-0-stars"};
  return states;
}

void WalkEveryScreen(const std::filesystem::path& dataDir, glm::vec2 screen,
                     const std::function<void(GameSession&, const std::string&)>& visit) {
  // Declared before the session, so it is destroyed after it and the game never outlives its song
  // server.
  TestHttpServer server;
  ServeSongs(server);
  GameSession game(dataDir, screen, {{"songServerUrl", server.BaseUrl()}});
  FirstRun(game, visit);
  if (::testing::Test::HasFatalFailure()) return;
  HomeAndRows(game, visit);
  if (::testing::Test::HasFatalFailure()) return;
  TopBarScreens(game, screen, visit);
  if (::testing::Test::HasFatalFailure()) return;
  LoadingReviveAndEmptyEndgame(game, visit);
}

}  // namespace tt::test

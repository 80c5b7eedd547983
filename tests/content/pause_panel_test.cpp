// The pause panel over a real run, played headless: how a run pauses (the back button and keys,
// losing focus, going to the background), the resume countdown, and the panel's way out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/score_controller.h"
#include "screens/ui_gameplay.h"
#include "tests/content/game_session.h"

using namespace game;
using tt::test::GameSession;

namespace {

// Starts a real run for each test, with a bot steering it from the frame callback while the
// steering flag is set. Tests clear the flag when the run should miss or stay untouched. The bot
// works on the session's input and the session on the data folder, so the members are declared in
// that order and destroyed in reverse.
class PausePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<GameSession>(data.path());
    ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UIGameplay"; }, 10));
    game->CloseAdIfShown();
    bot = std::make_unique<AutoplayBot>(game->input(), AutoplayBot::Skill::Perfect, 3);
    game->onFrame = [this] {
      // The run is checked for null because frames also pass while none exists, as after going
      // home.
      if (steering && run()) bot->Steer(*run());
    };
  }
  // Asks the session again on each call, so a test does not hold on to a run that a restart or the
  // way home has ended.
  GameplayController* run() const { return game->Run(); }
  // Into the song, steered well.
  void PlayFor(double seconds) {
    // A failed ASSERT leaves this helper but not the test that called it. The state is checked
    // again after the steps, so a run that missed on the way is noticed.
    ASSERT_TRUE(game->StepUntil([&] { return run() && run()->GameplayState == GameplayState::Playing; }, 10));
    game->StepSeconds(seconds);
    ASSERT_EQ(run()->GameplayState, GameplayState::Playing);
  }
  std::string PanelButton(const std::string& name) const { return game->FindWidget({"UIPause/", "/" + name}); }
  void Post(engine::AppEvent e) { game->world().Service<engine::AppLifecycle>().Post(e); }
  const engine::TextLabel& Timer() const { return *KivBaseUIController::GetScreen<UIGameplay>()->Timer; }

  tt::test::TempDir data;
  std::unique_ptr<GameSession> game;
  std::unique_ptr<AutoplayBot> bot;
  bool steering = true;
};

}  // namespace

TEST_F(PausePanelTest, TheBackButtonPausesAndResumeCountsDownBeforeTheSongGoesOn) {
  PlayFor(3);
  ASSERT_TRUE(game->Tap("UIGameplay/BackButton"));
  ASSERT_EQ(game->TopScreen(), "UIPause");
  EXPECT_TRUE(game->Shown("UIGameplay")) << "the run stays in sight under the panel";
  // Compared exactly later on: a paused clock must not drift by even one frame.
  const float stoppedAt = run()->PlayingTime;
  game->StepSeconds(2);
  EXPECT_EQ(run()->PlayingTime, stoppedAt);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  ASSERT_TRUE(game->Tap(PanelButton("ResumeButton")));
  EXPECT_EQ(game->TopScreen(), "UIGameplay");
  std::vector<std::string> shown;
  int frames = 0;
  // The limit of 400 frames ends the loop if the countdown hangs; the frame check below then
  // fails.
  for (; run()->IsPaused() && frames < 400; ++frames) {
    EXPECT_EQ(run()->PlayingTime, stoppedAt);
    // A label is noted when it changes, so 60 frames of "3" count as one entry, and one that is
    // hidden is not counted.
    if (Timer().gameObject()->activeInHierarchy() && (shown.empty() || shown.back() != Timer().text))
      shown.push_back(Timer().text);
    game->Step();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  // The two taps' frames count too.
  EXPECT_NEAR(frames, GameplayController::kResumeCountdown * 60, 3);
  EXPECT_FALSE(Timer().gameObject()->activeInHierarchy());
  game->StepSeconds(1);
  // One second of play must add one second to the stopped position, which shows that the song
  // neither skipped ahead by the paused time nor started over.
  EXPECT_NEAR(run()->PlayingTime, stoppedAt + 1, 0.05f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(run()->GameplayState, GameplayState::Playing) << "the bot kept landing after the pause";
}

// Every way a run pauses, at every stage it can be in; a run that is over is not paused.
TEST_F(PausePanelTest, LosingFocusMinimisingOrGoingToTheBackgroundPausesARunAtAnyStage) {
  // The cases share one run and follow its course, each starting where the one before left it, so
  // their order matters.
  const struct {
    const char* stage;
    engine::AppEvent event;
  } cases[] = {{"start countdown", engine::AppEvent::FocusLost},
               {"waiting for the first touch", engine::AppEvent::Minimised},
               {"playing", engine::AppEvent::Background},
               {"resume countdown", engine::AppEvent::FocusLost}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    // Held as a string so that the comparisons below look at the text and not at the addresses of
    // the literals.
    const std::string stage = c.stage;
    // The bot stays off in the first two stages, where its touch could start the song too early.
    steering = stage == "playing" || stage == "resume countdown";
    if (stage == "waiting for the first touch")
      ASSERT_TRUE(game->StepUntil([&] { return run()->GameplayState == GameplayState::Ready; }, 10));
    if (steering) PlayFor(1);
    if (stage == "resume countdown") {
      // The first press pauses and the second resumes. One second later the countdown must still
      // be going, or the event would hit a playing run instead.
      game->input().PressBack();
      game->Step();
      ASSERT_EQ(game->TopScreen(), "UIPause");
      game->input().PressBack();  // on the panel: resume
      game->StepSeconds(1);
      ASSERT_TRUE(run()->IsResuming());
    }
    const GameplayState state = run()->GameplayState;
    // Both clocks are saved before the event. They must match exactly afterwards, so the pause has
    // to take hold before the next frame moves them.
    const float clock = run()->PlayingTime, countdown = run()->CurrentTimeDelayTouch;
    Post(c.event);
    game->Step();
    EXPECT_EQ(game->TopScreen(), "UIPause");
    EXPECT_TRUE(run()->IsPaused() && !run()->IsResuming());
    // Coming back leaves the panel up, and a tap or a key does not start anything by itself.
    Post(engine::AppEvent::FocusGained);
    game->TapScreen({540, 1900});
    // Longer than the 3, 2, 1 countdown, so a resume started by the tap or the regained focus
    // would show in the values below.
    game->StepSeconds(4);
    EXPECT_EQ(run()->GameplayState, state);
    EXPECT_EQ(run()->PlayingTime, clock);
    EXPECT_EQ(run()->CurrentTimeDelayTouch, countdown);
    // The label is checked in the resume case alone; in the other stages it may be on show for its
    // own reasons.
    EXPECT_FALSE(Timer().gameObject()->activeInHierarchy() && stage == "resume countdown");
    ASSERT_TRUE(game->Tap(PanelButton("ResumeButton")));
    // Lets the resume finish, which leaves the run going for the next case.
    game->StepSeconds(GameplayController::kResumeCountdown + 0.5);
    EXPECT_FALSE(run()->IsPaused());
  }
}

TEST_F(PausePanelTest, AMissedRunIsLeftAtOnceAsBeforeAndTheRevivePathIsUnchanged) {
  // Cleared first, since a steered run would land its jumps and not miss.
  steering = false;
  game->StartRunAndMiss();
  Post(engine::AppEvent::FocusLost);
  game->StepSeconds(1);
  EXPECT_EQ(game->TopScreen(), "UIRevive");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PausePanelTest, HomeLeavesTheRunAndRestartPlaysTheSongAgainFromItsStart) {
  PlayFor(4);
  // Without points on the board the check for a score of 0 after the restart would prove nothing.
  ASSERT_GT(run()->ScoreController->Score, 0);
  game->input().PressPause();
  game->Step();
  ASSERT_EQ(game->TopScreen(), "UIPause");
  ASSERT_TRUE(game->Tap(PanelButton("RestartButton")));
  // Waits through the reload, during which there may be no run at all, and does not accept one
  // that has already ended.
  ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UIGameplay" && run() && run()->GameplayState != GameplayState::End; }, 15));
  EXPECT_EQ(run()->SeekTime, 0.0f);
  EXPECT_EQ(run()->ScoreController->Score, 0);
  // The pause had set the scale to 0; left there, the restarted run would stand still.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(game->CountLog("ui: show UILoading"), 1u);

  PlayFor(2);
  game->input().PressBack();
  game->Step();
  ASSERT_EQ(game->TopScreen(), "UIPause");
  ASSERT_TRUE(game->Tap(PanelButton("HomeButton")));
  ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UIHome"; }, 10));
  // Leaving from the panel must end the run, not just cover it with the home screen.
  EXPECT_EQ(run(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PausePanelTest, PausingWritesOutWhatTheRunDeferred) {
  PlayFor(1);
  // The test needs writes to be held back during play; otherwise the value would be stored at once
  // and the pause would have nothing to write.
  ASSERT_TRUE(engine::PreferenceStore::writesDeferred());
  engine::PreferenceStore::SetInt("PauseTest_Probe", 7);
  // Counted after the value is set, so the one new commit belongs to the pause. No frame is
  // stepped after the event: the write must be done by the time the call returns.
  const long long before = engine::PreferenceStore::commits();
  Post(engine::AppEvent::Background);
  EXPECT_EQ(engine::PreferenceStore::commits(), before + 1);
}

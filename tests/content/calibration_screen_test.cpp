// The timing calibration screen, opened from the settings and tapped along with by a simulated
// player whose taps land a known time after each click, through the same input path as a mouse,
// a finger or the Space key.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/ui_calibration.h"
#include "songs/audio_offset.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

enum class Via { Mouse, Finger, Space };

class CalibrationScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A phone the latency table knows: its default offset is 56 ms.
    game = std::make_unique<GameSession>(data.path(), glm::vec2{1080, 2160},
                                         std::vector<std::pair<std::string, std::string>>{
                                             {"deviceModel", "SM-G991B"},
                                             {"deviceOperatingSystem", "Android OS 12 / API-31"}});
    tt::test::ReachHome(*game);
    tt::test::OpenFromHome(*game, "SettingButton", "UISetting");
    ASSERT_TRUE(game->Tap("UISetting/ButtonCalibrate"));
    ASSERT_TRUE(game->StepUntil([&] { return game->TopScreen() == "UICalibration"; }, 2));
    game->StepSeconds(0.6);
    screen = KivBaseUIController::GetScreen<UICalibration>();
  }

  // Starts listening (or watching) and taps each click `latencyMs` after it, as heard by a player
  // whose output is that late, give or take `jitterMs`; slips[k] replaces tap k's timing. Each tap
  // is stamped with the moment within its frame that it happened.
  void TapAlong(bool watch, double latencyMs, double jitterMs, Via via, std::vector<std::pair<int, double>> slips = {}) {
    ASSERT_TRUE(game->Tap(watch ? "UICalibration/WatchButton" : "UICalibration/ListenButton"));
    ASSERT_TRUE(screen->IsRunning());
    const glm::vec2 pad = engine::RectLayout::PivotOnScreen(screen->TapPad->gameObject(), {1080, 2160});
    auto& input = game->input();
    input.MouseMove(pad);
    // The clock the taps are measured on already has the offset in force.
    const double applied = AudioOffset::CurrentMs();
    std::mt19937 random(17);
    std::normal_distribution<double> jitter(0, jitterMs);
    std::vector<double> taps;
    for (int k = 0; k < screen->Track.clicks; ++k) taps.push_back(screen->Track.ClickTime(k) + (latencyMs - applied + jitter(random)) / 1000);
    for (auto [k, ms] : slips) taps[static_cast<size_t>(k)] = screen->Track.ClickTime(k) + ms / 1000;
    size_t next = 0;
    bool up = false;
    for (int frame = 0; screen->IsRunning() && frame < 60 * 30; ++frame) {
      if (up) {
        if (via == Via::Mouse) input.MouseUp();
        if (via == Via::Finger) input.FingerUp(1);
        if (via == Via::Space) input.KeyUp(engine::KeyCode::Space);
        up = false;
      }
      const double track = screen->ClickSource->timeAsDouble(), now = engine::Time::realtimeAsDouble();
      if (next < taps.size() && taps[next] <= track + 1.0 / 60) {
        input.At(now + (taps[next] - track));
        if (via == Via::Mouse) input.MouseDown();
        if (via == Via::Finger) input.FingerDown(1, pad);
        if (via == Via::Space) input.KeyDown(engine::KeyCode::Space);
        up = true;
        ++next;
      }
      game->Step();
    }
    ASSERT_FALSE(screen->IsRunning());
  }
  std::string Message() const { return screen->MessageText->text; }

  tt::test::TempDir data;
  std::unique_ptr<GameSession> game;
  UICalibration* screen = nullptr;
};

}  // namespace

// Players whose sound (or sight) comes a known time late, tapping with the ordinary unevenness of
// a hand: the calibration finds their lateness within 2 ms, by every kind of tap.
TEST_F(CalibrationScreenTest, TapsALatePlayerMakesGiveTheirLatencyWithinTwoMilliseconds) {
  const struct {
    bool watch;
    double latency, jitter;
    Via via;
  } cases[] = {{false, 40, 6, Via::Mouse}, {false, 137, 4, Via::Finger}, {true, -25, 5, Via::Space},
               {false, 12, 3, Via::Space}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.watch ? "watching" : "listening") << ", " << c.latency << " ms late");
    TapAlong(c.watch, c.latency, c.jitter, c.via, {{5, 300}});  // and one slip, far off
    ASSERT_TRUE(screen->LastResult().accepted) << Message();
    std::printf("calibration: %s, %.0f ms late, taps within %.0f ms: offset %.2f ms (off by %.2f)\n",
                c.watch ? "watching" : "listening", c.latency, c.jitter, AudioOffset::CurrentMs(),
                AudioOffset::CurrentMs() - c.latency);
    EXPECT_NEAR(AudioOffset::CurrentMs(), c.latency, 2.0);
    EXPECT_EQ(screen->LastResult().kept, UICalibration::kTaps - 1);
    EXPECT_NE(Message().find("Offset set to"), std::string::npos) << Message();
    EXPECT_EQ(screen->OffsetText->text, Message().substr(14, screen->OffsetText->text.size()));
    game->StepSeconds(0.6);  // past the click gate
  }
}

TEST_F(CalibrationScreenTest, UnevenTapsKeepTheOffsetAndSayWhy) {
  ASSERT_NEAR(AudioOffset::CurrentMs(), 56, 1e-3) << "the device's default";
  TapAlong(false, 30, 120, Via::Mouse);
  EXPECT_FALSE(screen->LastResult().accepted);
  EXPECT_NE(Message().find("uneven"), std::string::npos) << Message();
  EXPECT_NEAR(AudioOffset::CurrentMs(), 56, 1e-3);
  EXPECT_EQ(screen->OffsetText->text, "+56 ms");
}

TEST_F(CalibrationScreenTest, NudgesStopAtTheLimitAndResetGoesBackToTheDevicesDefault) {
  const struct {
    const char* button;
    float expected;
  } steps[] = {{"PlusTenButton", 66}, {"PlusOneButton", 67}, {"MinusOneButton", 66}, {"MinusTenButton", 56}};
  for (const auto& s : steps) {
    ASSERT_TRUE(game->Tap(std::string("UICalibration/") + s.button));
    EXPECT_NEAR(AudioOffset::CurrentMs(), s.expected, 1e-3) << s.button;
  }
  AudioOffset::Set(295);
  ASSERT_TRUE(game->Tap("UICalibration/PlusTenButton"));
  EXPECT_NEAR(AudioOffset::CurrentMs(), 295, 1e-3) << "305 ms is refused";
  EXPECT_NE(Message().find("300 ms"), std::string::npos) << Message();
  EXPECT_FALSE(AudioOffset::Set(-301));
  EXPECT_NEAR(engine::AudioSystem::Current()->userOffsetMs(), 295, 1e-3) << "the clock kept what it had";

  ASSERT_TRUE(game->Tap("UICalibration/ResetButton"));
  EXPECT_NEAR(AudioOffset::CurrentMs(), 56, 1e-3);
  EXPECT_EQ(screen->OffsetText->text, "+56 ms");
  EXPECT_NEAR(engine::AudioSystem::Current()->userOffsetMs(), 56, 1e-3);
}

TEST_F(CalibrationScreenTest, TheOffsetIsThereAfterARestart) {
  ASSERT_TRUE(game->Tap("UICalibration/PlusTenButton"));
  game.reset();
  GameSession again(data.path());
  EXPECT_NEAR(AudioOffset::CurrentMs(), 66, 1e-3);
  EXPECT_NEAR(engine::AudioSystem::Current()->userOffsetMs(), 66, 1e-3);
}

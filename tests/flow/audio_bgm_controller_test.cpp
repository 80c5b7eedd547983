#include "flow/audio_bgm_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/haptics.h"
#include "tests/flow/menu_audio_fixture.h"

namespace tt::test {
namespace {

using game::AudioBGMController;

class AudioBGMControllerTest : public MenuAudioTest {
 protected:
  void Preview(const std::string& id, float seconds) {
    game::SongController::PlayingSong = Song(id, seconds);
    AudioBGMController::PlayBGMSong();
  }
  // Frames of 50 ms (a single step is capped at a third of a second).
  void Advance(double seconds) { tw.Steps(static_cast<int>(std::lround(seconds / 0.05)), 0.05); }
  // Steps until the source plays again after having stopped; returns the seconds that took.
  double SecondsUntilRestart(double limit) {
    double t = 0;
    bool stopped = false;
    while (t < limit) {
      Advance(0.05);
      t += 0.05;
      if (!source().isPlaying()) stopped = true;
      else if (stopped) return t;
    }
    return -1;
  }
};

TEST_F(AudioBGMControllerTest, PreviewFadesInPlaysOncePausesAndStartsAgainFromSilence) {
  Listen({"Audio_PreviewSongStop", "Audio_PreviewSongStartglass", "Audio_PreviewSongStart"});
  Preview("glass", 30);
  EXPECT_EQ(events, (std::vector<std::string>{"Audio_PreviewSongStop", "Audio_PreviewSongStartglass",
                                              "Audio_PreviewSongStart"}));
  Advance(0.5);
  EXPECT_TRUE(AudioBGMController::IsPlayingBGMSong(""));
  EXPECT_TRUE(AudioBGMController::IsPlayingBGMSong("glass"));
  EXPECT_FALSE(AudioBGMController::IsPlayingBGMSong("other"));
  EXPECT_NEAR(source().volume(), 0.5f, 0.06f);
  Advance(0.6);
  EXPECT_FLOAT_EQ(source().volume(), 0.8f) << "never above the configured volume";

  // The clip ends at 30 s; the cycle starts it again DelayPlayTime later, faded in from silence.
  const double restart = 1.0 + SecondsUntilRestart(40);
  EXPECT_NEAR(restart, 32.0, 0.15);
  EXPECT_LT(source().volume(), 0.15f);
  EXPECT_LT(source().time(), 0.2f);
}

TEST_F(AudioBGMControllerTest, ASecondPreviewLeavesOneCycle) {
  Preview("a", 3);
  Advance(0.5);
  Preview("b", 3);  // the first cycle's restart (due at 5 s) is gone
  Advance(0.5);
  // One cycle: b's clip ends at 3.5 s and comes back at 5.5 s, not also at 5 s.
  const double restart = 1.0 + SecondsUntilRestart(10);
  EXPECT_NEAR(restart, 5.5, 0.15);
  EXPECT_FALSE(source().isPlaying() && source().time() > 0.6f);
}

TEST_F(AudioBGMControllerTest, StopDuringFadeInFadesOutFromFullVolume) {
  Preview("a", 30);
  Advance(0.3);
  ASSERT_LT(source().volume(), 0.5f);
  Listen({"Audio_PreviewSongStop"});
  AudioBGMController::StopBGMSong();
  EXPECT_EQ(events, std::vector<std::string>{"Audio_PreviewSongStop"});
  Advance(0.1);
  EXPECT_NEAR(source().volume(), 0.8f, 0.01f) << "the fade-out starts at full volume";
  Advance(0.5);
  EXPECT_NEAR(source().volume(), 0.4f, 0.06f);
  tw.Steps(40);
  EXPECT_FALSE(AudioBGMController::IsPlayingBGMSong(""));
  Advance(40);  // no restart is pending
  EXPECT_FALSE(source().isPlaying());
}

TEST_F(AudioBGMControllerTest, MusicSwitchOffFadesAndStopsDiscsOnRestartsFromTheBeginning) {
  Preview("a", 30);
  tw.Steps(120);
  Listen({"Audio_PreviewSongStop", "Audio_PreviewSongStart"});
  AudioBGMController::BgSoundValue->SetValue(false);
  EXPECT_EQ(events, std::vector<std::string>{"Audio_PreviewSongStop"});
  tw.Steps(90);
  EXPECT_FALSE(source().isPlaying());

  // Off: a preview changes the clip and tells the discs, but stays silent.
  events.clear();
  Preview("b", 30);
  EXPECT_EQ(events, (std::vector<std::string>{"Audio_PreviewSongStop", "Audio_PreviewSongStart"}));
  tw.Steps(60);
  EXPECT_FALSE(source().isPlaying());
  events.clear();
  AudioBGMController::StopBGMSong();
  EXPECT_EQ(events, std::vector<std::string>{"Audio_PreviewSongStop"});

  AudioBGMController::BgSoundValue->SetValue(true);
  Advance(0.25);
  EXPECT_TRUE(AudioBGMController::IsPlayingBGMSong("b"));
  EXPECT_LT(source().time(), 0.3f) << "from the beginning";
}

TEST_F(AudioBGMControllerTest, ASongWithoutADemoClipPlaysNothing) {
  bgm->DelayPlayTime = 0;  // its restart timer would be -1 s long
  Preview("empty", 0);
  tw.Steps(300);
  EXPECT_FALSE(AudioBGMController::IsPlayingBGMSong(""));
  Preview("a", 30);  // and the next song still plays
  Advance(0.5);
  EXPECT_TRUE(AudioBGMController::IsPlayingBGMSong("a"));
}

TEST_F(MenuAudioTest, VibrationFollowsItsSwitchAndVibratesOnceWhenTurnedOn) {
  const int before = engine::Haptics::vibrationCount();
  game::AudioUXController::PlayVibration();
  EXPECT_EQ(engine::Haptics::vibrationCount(), before + 1);
  game::AudioUXController::VibrationValue->SetValue(false);
  game::AudioUXController::PlayVibration();
  EXPECT_EQ(engine::Haptics::vibrationCount(), before + 1);
  game::AudioUXController::VibrationValue->SetValue(true);
  EXPECT_EQ(engine::Haptics::vibrationCount(), before + 2);
}

TEST_F(MenuAudioTest, InterfaceSoundsFollowTheirSwitchAtOnce) {
  auto& click = *ux->AudioControls.front()->AudioSource;
  game::AudioUXController::PlaySound(game::AudioUXController::Click);
  EXPECT_TRUE(click.isPlaying());
  EXPECT_FLOAT_EQ(click.volume(), 1.0f);
  game::AudioUXController::UxSoundValue->SetValue(false);
  EXPECT_FLOAT_EQ(click.volume(), 0.0f);
  click.Stop();
  game::AudioUXController::PlaySound(game::AudioUXController::Click);
  EXPECT_FALSE(click.isPlaying());
  game::AudioUXController::PlaySound("Unknown");  // nothing to play, nothing breaks
}

}  // namespace
}  // namespace tt::test

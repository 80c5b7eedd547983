/*
 * Checks how the audio controller turns a song into a clock and a volume. The usual order is
 * Initialize with a clip, SetTime, then StartPlay, after which the frames of 1/60 s move AudioTime
 * on. The clock has to advance before the clip begins, during it, after its end and without a clip
 * at all. Volume instead follows the level clock, so the fade tests set PlayingTime by hand and
 * never start playback.
 */
#include <gtest/gtest.h>

#include "tests/gameplay/run_rig.h"

using namespace game;
using tt::test::RunRig;

namespace {

std::shared_ptr<const engine::AudioClip> Clip(float seconds) {
  // The samples of the two channels are interleaved, so one second takes 48000 * 2 floats. The
  // size is cast before doubling, which keeps it even.
  return std::make_shared<engine::AudioClip>("song", 48000, 2,
                                             std::vector<float>(static_cast<size_t>(seconds * 48000) * 2, 0.1f));
}

// The controller's per-frame clock, which these tests stand in for.
void Follow(RunRig& rig) {
  rig.controller->PlayingTime = rig.audio->AudioTime - rig.controller->RawData->AudioStartTime();
}

}  // namespace

TEST(AudioController, SeekBeyondTheEndRunsOnByFrameTime) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.audio->Initialize(Clip(2));
  EXPECT_EQ(rig.audio->AudioState, AudioState::Paused);
  EXPECT_FLOAT_EQ(rig.audio->Duration, 2);
  rig.audio->SetTime(5);
  // A seek past the end is clamped to the clip length, here from 5 to 2.
  EXPECT_FLOAT_EQ(rig.audio->AudioTime, 2);
  EXPECT_NEAR(rig.audio->AudioSource->time(), 2, 1e-3f);
  rig.audio->StartPlay();
  rig.tw.Steps(60);
  EXPECT_FALSE(rig.audio->AudioSource->isPlaying());
  // 60 frames add one second of frame time to the clamped 2, although the source itself is not
  // playing.
  EXPECT_NEAR(rig.audio->AudioTime, 3, 1e-3f);
}

TEST(AudioController, TheClockFollowsTheHeardPositionThenRunsOnAfterTheClip) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.audio->Initialize(Clip(1));
  rig.audio->SetTime(0.25f);
  rig.audio->StartPlay();
  float last = rig.audio->AudioTime;
  for (int i = 0; i < 120; ++i) {
    rig.tw.Step();
    EXPECT_GE(rig.audio->AudioTime, last);  // never backwards, also across the clip's end
    last = rig.audio->AudioTime;
    // This is the thirtieth frame: 0.25 + 0.5 = 0.75 s, still inside the one-second clip, so the
    // clock must match the source.
    if (i == 29) {
      EXPECT_TRUE(rig.audio->AudioSource->isPlaying());
      EXPECT_NEAR(rig.audio->AudioTime, rig.audio->AudioSource->time(), 1e-6f);
      EXPECT_NEAR(rig.audio->AudioTime, 0.75f, 0.03f);
    }
  }
  // 120 frames are 2 s, so the clock reaches 2.25, of which the last 1.25 s lie beyond the clip.
  EXPECT_NEAR(rig.audio->AudioTime, 2.25f, 0.05f);
}

TEST(AudioController, NegativeSeekGivesASilentLeadIn) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.audio->Initialize(Clip(4));
  // A negative time is not clamped. The clock counts up from it while the source stays silent, and
  // the clip starts when zero is reached.
  rig.audio->SetTime(-1.5f);
  EXPECT_FLOAT_EQ(rig.audio->AudioTime, -1.5f);
  rig.audio->StartPlay();
  EXPECT_EQ(rig.audio->AudioState, AudioState::Playing);
  rig.tw.Steps(45);  // 0.75 s
  EXPECT_FALSE(rig.audio->AudioSource->isPlaying());
  EXPECT_NEAR(rig.audio->AudioTime, -0.75f, 0.02f);
  // 91 frames in all make about 1.52 s, just past the 1.5 s lead-in, so the clip has only begun.
  rig.tw.Steps(46);
  EXPECT_TRUE(rig.audio->AudioSource->isPlaying());
  EXPECT_TRUE(rig.audio->StartAudioTime);
  EXPECT_LT(rig.audio->AudioSource->time(), 0.05f);
  EXPECT_GE(rig.audio->AudioTime, 0);
}

TEST(AudioController, StopDuringTheLeadInCancelsIt) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.audio->Initialize(Clip(4));
  rig.audio->SetTime(-1);
  rig.audio->StartPlay();
  rig.tw.Steps(30);
  rig.audio->StopPlay();
  const float stopped = rig.audio->AudioTime;
  // The stop came half-way through the one-second lead-in. Two more seconds go well past the
  // moment the clip would have started.
  rig.tw.Steps(120);
  EXPECT_FALSE(rig.audio->AudioSource->isPlaying());
  EXPECT_FALSE(rig.audio->StartAudioTime);
  EXPECT_EQ(rig.audio->AudioState, AudioState::Paused);
  EXPECT_FLOAT_EQ(rig.audio->AudioTime, stopped);
}

TEST(AudioController, FadesFollowTheLevelClock) {
  struct Case {
    float fadeIn;
    float time;
    float volume;
  };
  // Range from 2 s for 4 s at volume 0.8, fade-out 2 s.
  const Case cases[] = {{1, 0.5f, 0},   {1, 1.0f, 0},  {1, 1.5f, 0.4f}, {1, 2, 0.8f}, {1, 4, 0.8f},
                        {1, 7, 0.4f},   {1, 8, 0},     {1, 20, 0},      {0, 1.99f, 0}, {0, 2, 0.8f}};
  // With a fade-in of 1 the volume rises from 1 s to 2 s, so 1.5 gives half of 0.8. The range ends
  // at 2 + 4 = 6 and fades until 8, so 7 gives 0.4 again. Without a fade-in the volume jumps at 2.
  for (const Case& c : cases) {
    RunRig rig(tt::test::LevelText({0.5f}, 0, 2, 4, c.fadeIn, 2));
    rig.audio->Initialize(Clip(30));
    rig.audio->SetVolume(*rig.controller->MainData->DataSongRange);
    EXPECT_FLOAT_EQ(rig.audio->Volume, 0);
    // Ramps run in every state but None; the clock is set by hand here.
    rig.controller->GameplayState = GameplayState::Initialize;
    // Walk the clock up to the time, as a run does.
    for (float t = 0; t < c.time; t += 0.25f) {
      rig.controller->PlayingTime = t;
      rig.tw.Step();
    }
    rig.controller->PlayingTime = c.time;
    rig.tw.Step();
    EXPECT_NEAR(rig.audio->Volume, c.volume, 1e-4f) << c.fadeIn << " at " << c.time;
    EXPECT_NEAR(rig.audio->AudioSource->volume(), c.volume, 1e-4f);
  }
}

TEST(AudioController, ARevivePastTheFadeInHasFullVolumeOnTheFirstFrame) {
  RunRig rig(tt::test::LevelText({0.5f}, 0, 2, 10, 1, 2));
  rig.audio->Initialize(Clip(30));
  rig.audio->SetVolume(*rig.controller->MainData->DataSongRange);
  rig.controller->GameplayState = GameplayState::Initialize;
  // The fade-in from 1 s to 2 s lies wholly behind this time and the range lasts until 12. The
  // finished ramp must still deliver its end value in this single frame.
  rig.controller->PlayingTime = 6;
  rig.tw.Step();
  EXPECT_FLOAT_EQ(rig.audio->Volume, 0.8f);
}

TEST(AudioController, WithoutAClipTheClockRunsSilently) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.audio->Initialize(nullptr);
  rig.audio->SetTime(0.25f);
  rig.audio->StartPlay();
  rig.tw.Steps(60);
  Follow(rig);
  // 0.25 from the seek plus 60 frames of 1/60 s gives 1.25.
  EXPECT_NEAR(rig.controller->PlayingTime, 1.25f, 1e-3f);
}

/*
 * Renders blocks from the mixer without a device and compares the samples with values computed
 * from the clip's formula. Two positions matter throughout: the rendered one, which Render moves
 * on, and the heard one, which tests set with SetHeardFrame and which Status reports in clip
 * frames. Pausing or changing pitch goes back to the heard position, so frames rendered but not
 * yet heard are produced again. The Mix helper owns a mixer and its output buffer and sets up
 * voices, which stay silent until Play.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::AudioClip;
using engine::AudioMixer;

namespace {

// A clip whose sample values are a function of frame and channel, so any output can be checked.
std::shared_ptr<const AudioClip> MakeClip(int rate, int channels, int frames, float (*value)(int frame, int channel)) {
  std::vector<float> s;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) s.push_back(value(f, c));
  return std::make_shared<AudioClip>("clip", rate, channels, std::move(s));
}
// The right channel is the left one negated, so swapped or merged channels show up. Values stay
// within full scale up to frame 5000, where 0.0002 x 5000 = 1.
float Ramp(int f, int c) { return (c == 0 ? 1.0f : -1.0f) * 0.0002f * static_cast<float>(f); }
float Half(int, int) { return 0.5f; }

struct Mix {
  AudioMixer mixer;
  std::vector<float> out;
  // Renders frames and returns them; also reports them heard at once, like the null device.
  const std::vector<float>& Render(int frames) {
    // The buffer is stereo, hence two floats per frame. Filling it with 99 exposes a sample that
    // the mixer fails to write. The returned reference is to this same buffer, so the next Render
    // overwrites earlier results.
    out.assign(static_cast<size_t>(frames) * 2, 99.0f);
    mixer.Render(out.data(), frames);
    return out;
  }
  AudioMixer::VoiceId Voice(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1, bool loop = false) {
    auto id = mixer.Acquire();
    mixer.SetClip(id, std::move(clip));
    mixer.SetVolume(id, volume);
    mixer.SetPitch(id, pitch);
    mixer.SetLoop(id, loop);
    return id;
  }
};

// Linear interpolation of a ramp clip's left channel at a fractional frame.
float RampAt(double pos) { return static_cast<float>(0.0002 * pos); }

}  // namespace

TEST(AudioMixer, PlaysClipSamplesAtVolumeOnBothChannels) {
  Mix m;
  auto id = m.Voice(MakeClip(48000, 2, 1000, Ramp), 0.5f);
  m.mixer.Play(id);
  const auto& out = m.Render(256);
  for (int i = 0; i < 256; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], 0.5f * Ramp(i, 0)) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], 0.5f * Ramp(i, 1)) << i;
  }
  // The next block continues where this one stopped.
  m.Render(4);
  EXPECT_FLOAT_EQ(m.out[0], 0.5f * Ramp(256, 0));
}

TEST(AudioMixer, MonoClipFeedsBothChannels) {
  Mix m;
  m.mixer.Play(m.Voice(MakeClip(48000, 1, 100, Ramp)));
  const auto& out = m.Render(50);
  for (int i = 0; i < 50; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], Ramp(i, 0));
    ASSERT_FLOAT_EQ(out[2 * i + 1], Ramp(i, 0));
  }
}

TEST(AudioMixer, ResamplesAndPitchesWithLinearInterpolation) {
  struct Case {
    int clipRate;
    float pitch;
  };
  const Case cases[] = {{48000, 2.0f}, {48000, 0.5f}, {24000, 1.0f}, {44100, 1.0f}, {22050, 1.5f}, {96000, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz, pitch " << c.pitch);
    Mix m;
    m.mixer.Play(m.Voice(MakeClip(c.clipRate, 2, 4000, Ramp), 1, c.pitch));
    const auto& out = m.Render(1024);
    // Clip frames passed per output frame at an output rate of 48000 Hz. A 24000 Hz clip at pitch
    // 1 moves 0.5 frames and a 96000 Hz clip at pitch 0.75 moves 1.5. The largest step, 2, reaches
    // about frame 2046 of 4000, so no case runs off the clip.
    const double step = c.pitch * c.clipRate / 48000.0;
    for (int i = 0; i < 1024; ++i) {
      ASSERT_NEAR(out[2 * i], RampAt(i * step), 1e-5) << i;
      ASSERT_NEAR(out[2 * i + 1], -RampAt(i * step), 1e-5) << i;
    }
  }
}

TEST(AudioMixer, LoopWrapsAndNonLoopEndsInSilence) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    Mix m;
    auto id = m.Voice(MakeClip(48000, 1, 10, Ramp), 1, 1, loop);
    m.mixer.Play(id);
    const auto& out = m.Render(35);
    for (int i = 0; i < 35; ++i) ASSERT_FLOAT_EQ(out[2 * i], loop ? Ramp(i % 10, 0) : (i < 10 ? Ramp(i, 0) : 0.0f)) << i;
    m.mixer.SetHeardFrame(35);
    EXPECT_EQ(m.mixer.Status(id).playing, loop);
    // 35 heard frames of a 10-frame clip are three full rounds and 5 frames more.
    if (loop) {
      EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 5.0);
    }
  }
}

TEST(AudioMixer, StopSilencesAndRewindsPauseKeepsTheHeardPosition) {
  Mix m;
  auto id = m.Voice(MakeClip(48000, 1, 48000, Ramp));
  m.mixer.Play(id);
  m.Render(100);
  m.mixer.SetHeardFrame(60);  // the device still holds the last 40 frames
  // Rendering has reached frame 100 but only 60 were heard. Pausing at 60 means frames 60 to 99
  // are rendered again after UnPause, so the listener misses nothing.
  m.mixer.Pause(id);
  EXPECT_FALSE(m.mixer.Status(id).playing);
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 60.0);
  for (float v : m.Render(16)) ASSERT_EQ(v, 0.0f);
  m.mixer.UnPause(id);
  EXPECT_FLOAT_EQ(m.Render(4)[0], Ramp(60, 0));  // resumes with what was last heard

  m.mixer.Stop(id);
  for (float v : m.Render(16)) ASSERT_EQ(v, 0.0f);
  EXPECT_FALSE(m.mixer.Status(id).playing);
  EXPECT_EQ(m.mixer.Status(id).clipFrame, 0.0);
  m.mixer.Play(id);
  // Index 2 is the left sample of the second frame. The ramp starts at 0, which would look the
  // same as silence, so frame 1 is the one that proves playback.
  EXPECT_FLOAT_EQ(m.Render(4)[2], Ramp(1, 0));  // from the start after Stop
}

TEST(AudioMixer, TwoSourcesSumAndTheSumIsClampedToFullScale) {
  Mix m;
  auto a = m.Voice(MakeClip(48000, 1, 100, Half));
  auto b = m.Voice(MakeClip(48000, 1, 100, Ramp));
  m.mixer.Play(a);
  m.mixer.Play(b);
  const auto& out = m.Render(8);
  for (int i = 0; i < 8; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.5f + Ramp(i, 0));
  auto c = m.Voice(MakeClip(48000, 1, 100, Half), 1.0f);
  m.mixer.Play(c);
  m.mixer.SetMasterVolume(2.0f);
  for (float v : m.Render(8)) ASSERT_EQ(v, 1.0f);  // (0.5 + 0.5 + ramp) x 2 clamps at 1
  m.mixer.SetMasterVolume(0.5f);
  // Two blocks of 8 have passed, so the ramp is at frame 16 and the sum is 1.0032. Halved, it is
  // 0.5016; clamping before the master volume would give 0.5 instead.
  EXPECT_FLOAT_EQ(m.Render(1)[0], 0.5f * (1.0f + Ramp(16, 0)));
}

TEST(AudioMixer, HeardPositionLagsTheRenderedOneByWhatTheDeviceHolds) {
  Mix m;
  auto id = m.Voice(MakeClip(24000, 1, 24000, Ramp));  // half-rate clip: 0.5 clip frames per output frame
  m.mixer.Play(id);
  EXPECT_TRUE(m.mixer.Status(id).playing);  // playing as soon as asked, at position 0
  m.Render(512);
  // The device still holds the 512 frames just rendered, so 512 - 512 = 0 have been heard.
  m.mixer.ReportPlayback(512, 0.0);
  auto p = m.mixer.LatestPlayback();
  EXPECT_EQ(p.heardFrames, 0);
  EXPECT_EQ(p.renderedFrames, 512);
  m.mixer.SetHeardFrame(0);
  EXPECT_EQ(m.mixer.Status(id).clipFrame, 0.0);
  // 100.5 output frames at 0.5 clip frames each give 50.25; the fraction must survive.
  m.mixer.SetHeardFrame(100.5);
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 50.25);
  // The limit is the 512 rendered frames, which are 256 clip frames.
  m.mixer.SetHeardFrame(5000);  // never beyond what was rendered
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 256.0);
}

TEST(AudioMixer, EndedVoicePlaysOnUntilItsEndIsHeard) {
  Mix m;
  auto id = m.Voice(MakeClip(48000, 1, 300, Ramp));
  m.mixer.Play(id);
  m.Render(512);
  // The voice ran out inside the rendered block, but its last frame has not been heard yet, so it
  // still counts as playing.
  m.mixer.SetHeardFrame(299);
  EXPECT_TRUE(m.mixer.Status(id).playing);
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 299.0);
  m.mixer.SetHeardFrame(300);
  EXPECT_FALSE(m.mixer.Status(id).playing);
  EXPECT_EQ(m.mixer.Status(id).clipFrame, 0.0);  // rewound, as after Stop
}

TEST(AudioMixer, SeekWhilePlayingContinuesFromTheTargetAndVoicesRunOut) {
  Mix m;
  auto id = m.Voice(MakeClip(48000, 1, 1000, Ramp));
  m.mixer.Play(id);
  m.Render(64);
  m.mixer.Seek(id, 500.5);
  // The new position shows at once, without waiting for a render or a new heard frame.
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 500.5);
  EXPECT_NEAR(m.Render(2)[0], RampAt(500.5), 1e-6);
  m.mixer.Seek(id, 5000);  // clamped to the end
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 1000.0);

  std::vector<AudioMixer::VoiceId> all;
  // One voice is already taken, so kMaxVoices - 1 more fill the pool, and the last id is
  // kMaxVoices - 1 because ids start at 0. A full pool answers -1, and the released id is then the
  // only one free.
  for (int i = 0; i < AudioMixer::kMaxVoices - 1; ++i) all.push_back(m.mixer.Acquire());
  EXPECT_EQ(all.back(), AudioMixer::kMaxVoices - 1);
  EXPECT_EQ(m.mixer.Acquire(), -1);
  m.mixer.Release(all[3]);
  EXPECT_EQ(m.mixer.Acquire(), all[3]);
}

TEST(AudioMixer, PitchChangeWhilePlayingContinuesFromTheHeardPosition) {
  Mix m;
  auto id = m.Voice(MakeClip(48000, 1, 4000, Ramp));
  m.mixer.Play(id);
  m.Render(100);
  m.mixer.SetHeardFrame(60);
  // The change must not move the heard position: the voice starts again from frame 60 at the new
  // speed, and the 40 frames rendered at the old pitch are dropped.
  m.mixer.SetPitch(id, 2.0f);
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 60.0);
  const auto& out = m.Render(4);
  EXPECT_FLOAT_EQ(out[0], Ramp(60, 0));
  EXPECT_FLOAT_EQ(out[2], Ramp(62, 0));
  m.mixer.SetHeardFrame(102);  // two output frames into the new anchor
  // Two output frames at pitch 2 cover four clip frames: 60 + 4 = 64.
  EXPECT_DOUBLE_EQ(m.mixer.Status(id).clipFrame, 64.0);
}

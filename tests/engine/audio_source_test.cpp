/*
 * Checks the playback time a source reports against the world clock and against devices under test
 * control. With the null device, world steps move the heard position, so times can be predicted
 * from step counts; with FakeDevice, the test sets the clock and triggers callbacks itself. The
 * clips are silent because positions are checked here, not samples. A TestWorld comes first in
 * each test, since AudioSystem::Current() and new objects are used straight after it.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "tests/support/test_world.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

namespace {

// One output frame at 48000 Hz, about 21 microseconds, used as the tolerance where time passes
// through whole rendered frames.
constexpr double kSample = 1.0 / 48000.0;

std::shared_ptr<const AudioClip> Silence(int rate, double seconds) {
  const auto frames = static_cast<size_t>(std::llround(seconds * rate));
  return std::make_shared<AudioClip>("silence", rate, 1, std::vector<float>(frames, 0.0f));
}

AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
  auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
  source->SetClip(std::move(clip));
  return source;
}

// A callback device under the test's control: it renders when told and holds `held` frames.
class FakeDevice final : public engine::AudioDevice {
 public:
  double now = 0;
  std::string_view name() const override { return "fake"; }
  bool Start(AudioMixer& mixer) override {
    _mixer = &mixer;
    return true;
  }
  void Stop() override { _mixer = nullptr; }
  double Now() const override { return now; }
  // Rendering comes before the report, so the held count includes the frames just written and the
  // heard position is the rendered total minus the held frames.
  void Callback(int frames, int held) {
    _buffer.resize(static_cast<size_t>(frames) * 2);
    _mixer->Render(_buffer.data(), frames);
    _mixer->ReportPlayback(held, now);
  }

 private:
  AudioMixer* _mixer = nullptr;
  std::vector<float> _buffer;
};

// Start refuses, which forces the audio system to find another device.
class BrokenDevice final : public engine::AudioDevice {
 public:
  std::string_view name() const override { return "broken"; }
  bool Start(AudioMixer&) override { return false; }
  void Stop() override {}
  double Now() const override { return 0; }
};

}  // namespace

TEST(AudioSource, NullDeviceKeepsMusicTimeInStepWithTheWorldClock) {
  struct Case {
    int frames;
    double dt;
    int clipRate;
  };
  // Steps need not be whole numbers of frames: 0.0123 s is 590.4 frames at 48000 Hz. Dropping the
  // 0.4 each time would lose about 311 frames over 777 steps, far beyond the tolerance, so the
  // remainder has to be carried. The longest case lasts 60 s, well inside the 120 s clip.
  const Case cases[] = {{1, 1.0 / 60, 48000}, {60, 1.0 / 60, 48000}, {3600, 1.0 / 60, 44100},
                        {500, 1.0 / 30, 22050}, {777, 0.0123, 48000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " x " << c.dt << " at " << c.clipRate);
    tt::test::TestWorld tw;
    auto* source = MakeSource(Silence(c.clipRate, 120));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeAsDouble(), 0.0);
    tw.Steps(c.frames, c.dt);
    EXPECT_NEAR(source->timeAsDouble(), c.frames * c.dt, kSample);
    EXPECT_NEAR(AudioSystem::Current()->heardTime(), c.frames * c.dt, kSample);
  }
}

TEST(AudioSource, TimeSetAndReadWithSubMillisecondResolution) {
  tt::test::TestWorld tw;
  auto* source = MakeSource(Silence(44100, 10));
  const double targets[] = {0.0, 0.0001, 1.2345678, 9.99995};
  // One frame at 44100 Hz lasts about 23 microseconds, so the 1e-9 tolerance fails if a set time
  // is rounded to a whole frame.
  for (double t : targets) {
    source->SetTime(t);
    EXPECT_NEAR(source->timeAsDouble(), t, 1e-9) << "stopped, " << t;
  }
  source->SetTime(2.00025);
  source->Play();  // from the position that was set
  EXPECT_NEAR(source->timeAsDouble(), 2.00025, 1e-9);
  tw.Step();
  EXPECT_NEAR(source->timeAsDouble(), 2.00025 + 1.0 / 60, 1e-9);
  source->SetTime(5.0001);  // while playing
  EXPECT_NEAR(source->timeAsDouble(), 5.0001, 1e-9);
  tw.Step(0.0005);
  EXPECT_NEAR(source->timeAsDouble(), 5.0006, kSample);
  // Sample positions are rounded down, so a position between two frames reports the earlier one.
  EXPECT_EQ(source->timeSamples(), static_cast<int>(std::floor(source->timeAsDouble() * 44100)));
  source->SetTimeSamples(44100 * 3);
  EXPECT_DOUBLE_EQ(source->timeAsDouble(), 3.0);
}

TEST(AudioSource, SeekPastTheEndEndsAtOnceAndRewinds) {
  tt::test::TestWorld tw;
  auto* source = MakeSource(Silence(48000, 2));
  // The position is clamped to the clip's length. Play from there still reports playing until the
  // next step finds the end heard, then the source stops and rewinds.
  source->SetTime(50);
  EXPECT_FLOAT_EQ(source->time(), 2.0f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  tw.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST(AudioSource, PlaysToTheEndPausesAndRestarts) {
  tt::test::TestWorld tw;
  auto* source = MakeSource(Silence(48000, 0.5));
  source->Play();
  tw.Steps(15);  // 0.25 s
  source->Pause();
  tw.Steps(30);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(source->timeAsDouble(), 0.25, kSample);
  source->UnPause();
  // 15 and 14 steps make 29/60 = 0.483 s, just short of the end; two more make 0.517 s. The 30
  // paused steps must not count.
  tw.Steps(14);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->timeAsDouble(), 0.25 + 14.0 / 60, kSample);
  tw.Steps(2);  // past 0.5 s: the clip has ended
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  tw.Step();
  EXPECT_NEAR(source->timeAsDouble(), 1.0 / 60, kSample);
  source->Play();  // while playing: from the beginning
  EXPECT_EQ(source->timeAsDouble(), 0.0);
  source->SetLoop(true);
  // Looping is switched on during playback and still takes effect: 45 steps are 0.75 s, which
  // wraps once in a 0.5 s clip and leaves 0.25 s.
  tw.Steps(45);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->timeAsDouble(), 0.75 - 0.5, kSample);
}

TEST(AudioSource, PlayOnAwakeAndDeactivationStops) {
  tt::test::TestWorld tw;
  auto* go = GameObject::Create("sfx");
  // The object is inactive while the component is added, which leaves room to set the flag and the
  // clip before activation starts playback.
  go->SetActive(false);
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = true;
  source->SetClip(Silence(48000, 1));
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  tw.Steps(6);
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST(AudioSource, UserOffsetDelaysTheHeardPosition) {
  // Set before the world is created, so its audio system already has the offset. The setting
  // outlives that world, so it is put back to 0 at the end to keep later tests unaffected.
  engine::Settings::Set("audioOffsetMs", "20");
  {
    tt::test::TestWorld tw;
    auto* source = MakeSource(Silence(48000, 10));
    EXPECT_EQ(AudioSystem::Current()->userOffsetMs(), 20.0);
    source->Play();
    tw.Step(0.015);
    // 15 ms played minus a 20 ms offset would be negative; the reported time stays at 0 instead.
    EXPECT_EQ(source->timeAsDouble(), 0.0);  // not heard yet
    tw.Steps(60);
    EXPECT_NEAR(source->timeAsDouble(), 0.015 + 1.0 - 0.020, kSample);
  }
  engine::Settings::Set("audioOffsetMs", "0");
}

TEST(AudioSource, CallbackDeviceTimeIsTheHeardPositionInterpolatedBetweenCallbacks) {
  tt::test::TestWorld tw;
  auto fake = std::make_unique<FakeDevice>();
  // Ownership moves to the audio system on the next line, so this plain pointer is valid only as
  // long as the system keeps the device.
  FakeDevice* device = fake.get();
  AudioSystem::Current()->UseDevice(std::move(fake));
  auto* source = MakeSource(Silence(48000, 10));
  source->Play();
  constexpr double kBuffer = 512.0 / 48000;
  // The first buffer is rendered and held: nothing heard yet.
  device->Callback(512, 512);
  tw.Step();
  EXPECT_EQ(source->timeAsDouble(), 0.0);
  // Callbacks every buffer; frames sampled in between read smoothly increasing time.
  double last = 0;
  for (int i = 1; i <= 40; ++i) {
    // After callback i the mixer has rendered (i + 1) x 512 frames and the device holds 512, so i
    // buffers have been heard at time i x kBuffer. Between callbacks the time since the last
    // report is added: at i = 1 and part 0.3, the position is 1.3 buffers.
    device->now = i * kBuffer;
    device->Callback(512, 512);
    for (double part : {0.3, 0.7}) {
      device->now = (i + part) * kBuffer;
      tw.Step();
      const double t = source->timeAsDouble();
      EXPECT_GT(t, last);
      EXPECT_NEAR(t, (i + part) * kBuffer, 1e-6);  // a buffer behind what was written
      last = t;
    }
  }
}

TEST(AudioSource, FailedDeviceFallsBackToNullOnceLogged) {
  engine::LogCapture log;
  tt::test::TestWorld tw;
  AudioSystem::Current()->UseDevice(std::make_unique<BrokenDevice>());
  // The second failure must not be logged again, which is why one warning is expected for two
  // broken devices.
  AudioSystem::Current()->UseDevice(std::make_unique<BrokenDevice>());
  EXPECT_EQ(AudioSystem::Current()->device().name(), "null");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  auto* source = MakeSource(Silence(48000, 10));
  source->Play();
  tw.Steps(6);
  // The null device that took over keeps the clock going: 6 steps of 1/60 s are 0.1 s.
  EXPECT_NEAR(source->timeAsDouble(), 0.1, kSample);
}

TEST(AudioListener, VolumeScalesTheWholeMix) {
  tt::test::TestWorld tw;
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  // The volume is static, not tied to a listener object, and reaches the current mixer's master
  // volume without a step.
  engine::AudioListener::SetVolume(0.25f);
  EXPECT_EQ(AudioSystem::Current()->mixer().masterVolume(), 0.25f);
}

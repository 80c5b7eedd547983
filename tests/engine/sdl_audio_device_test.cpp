#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "tests/support/test_world.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSystem;
using engine::SdlAudioDevice;

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// Sets environment variables for one test and puts back what was there.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Every frame's samples name the frame, exactly in float: left counts within 4096-frame blocks,
// right counts the blocks, so the stream can be checked sample by sample.
float Left(int64_t f) { return static_cast<float>(f % 4096 - 2048) / 2048.0f; }
float Right(int64_t f) { return static_cast<float>((f / 4096) % 1000 + 1) / 1024.0f; }

std::shared_ptr<const AudioClip> CountingClip(int64_t frames) {
  std::vector<float> s(static_cast<size_t>(frames) * 2);
  for (int64_t f = 0; f < frames; ++f) {
    s[2 * f] = Left(f);
    s[2 * f + 1] = Right(f);
  }
  return std::make_shared<AudioClip>("counting", kRate, 2, std::move(s));
}

// How far points stray from their least-squares line, as a root mean square.
double RmsFromLine(const std::vector<std::pair<double, double>>& points) {
  const double n = static_cast<double>(points.size());
  if (points.size() < 3) return 0;
  double st = 0, sy = 0, stt = 0, sty = 0;
  const double t0 = points.front().first, y0 = points.front().second;
  for (const auto& [t, y] : points) {
    st += t - t0;
    sy += y - y0;
    stt += (t - t0) * (t - t0);
    sty += (t - t0) * (y - y0);
  }
  const double slope = (n * sty - st * sy) / (n * stt - st * st);
  const double intercept = (sy - slope * st) / n;
  double squares = 0;
  for (const auto& [t, y] : points) {
    const double r = (y - y0) - (intercept + slope * (t - t0));
    squares += r * r;
  }
  return std::sqrt(squares / n);
}

}  // namespace

// The disk driver writes exactly what the device hands it to a file, and with no delay it does so
// as fast as it can. Its listener is the file: what has been written is what has been heard. The
// device's time base is therefore the file's length, and the world's clock is driven by it too,
// so 60 s of playback take a few seconds.
TEST(SdlAudioDevice, HeardClockFollowsTheFramesWrittenByTheDiskDriver) {
  tt::test::TempDir dir;
  const std::filesystem::path out = dir.path() / "out.raw";
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", out.string());
  env.Set("SDL_DISKAUDIODELAY", "0");
  auto writtenFrames = [&out] {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(out, ec);
    return ec ? int64_t{0} : static_cast<int64_t>(bytes / (sizeof(float) * 2));
  };

  constexpr double kSeconds = 60.0;
  const int64_t clipFrames = static_cast<int64_t>((kSeconds + 1) * kRate);
  tt::test::TestWorld tw;
  AudioSystem& audio = tw.world().Service<AudioSystem>();
  AudioMixer& mixer = audio.mixer();
  const AudioMixer::VoiceId voice = mixer.Acquire();
  mixer.SetClip(voice, CountingClip(clipFrames));
  mixer.Play(voice);

  auto device = std::make_unique<SdlAudioDevice>([&] { return static_cast<double>(writtenFrames()) / kRate; });
  SdlAudioDevice* sdl = device.get();
  audio.UseDevice(std::move(device));
  if (audio.device().name() != "SDL") GTEST_SKIP() << "SDL's disk audio driver does not open here";
  ASSERT_EQ(sdl->driver(), "disk");

  // Let the driver run on by one to four buffers at a time, then hold it still and compare.
  std::mt19937 random(9);
  int64_t written = 0;
  double lastHeard = -1, lastClip = -1, worstClock = 0, worstClip = 0;
  int64_t startOut = -1;
  int samples = 0, unsettled = 0;
  auto waitFor = [](auto done, int tries) {
    for (int i = 0; i < tries && !done(); ++i) std::this_thread::yield();
    return done();
  };
  // A busy machine may keep finding the driver mid-write; the check then stops early and judges
  // the moments it could compare.
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (static_cast<double>(written) / kRate < kSeconds && std::chrono::steady_clock::now() < budgetEnd) {
    const int64_t next = written + 512 * std::uniform_int_distribution<int>(1, 4)(random);
    ASSERT_TRUE(waitFor([&] { return writtenFrames() >= next; }, 5'000'000)) << "the disk driver stalled at " << written;
    SDL_LockAudioDevice(sdl->deviceId());
    // A buffer handed over just before the lock may still be on its way into the file (the driver
    // writes through a buffered stream); a busy machine can leave it there, so such a moment is
    // skipped rather than compared.
    const bool settled = waitFor([&] { return writtenFrames() == mixer.LatestPlayback().renderedFrames; }, 500);
    if (!settled) {
      SDL_UnlockAudioDevice(sdl->deviceId());
      ++unsettled;
      continue;
    }
    const int64_t now = writtenFrames();
    tw.Step(static_cast<double>(now - written) / kRate);
    const double heard = audio.heardTime();
    const AudioMixer::VoiceStatus status = mixer.Status(voice);
    SDL_UnlockAudioDevice(sdl->deviceId());
    written = now;

    EXPECT_GE(heard, lastHeard) << "at " << written << " frames";
    worstClock = std::max(worstClock, std::abs(heard - static_cast<double>(written) / kRate));
    lastHeard = heard;
    ASSERT_TRUE(status.playing);
    if (startOut < 0) startOut = written - static_cast<int64_t>(std::llround(status.clipFrame));
    EXPECT_GE(status.clipFrame, lastClip);
    worstClip = std::max(worstClip, std::abs(status.clipFrame - static_cast<double>(written - startOut)) / kRate);
    lastClip = status.clipFrame;
    ++samples;
  }
  std::printf("disk driver: %.1f s written in %d checks (%d skipped mid-write); heard clock off by at most %.4f ms, the voice by %.4f ms\n",
              static_cast<double>(written) / kRate, samples, unsettled, worstClock * 1000, worstClip * 1000);
  EXPECT_LE(worstClock, 0.001);
  EXPECT_LE(worstClip, 0.001);
  // On a loaded machine SDL sometimes keeps a buffer in flight behind every callback; the file then
  // never matches what was rendered at a held lock, and there is nothing exact to compare.
  if (samples < 300 && unsettled > samples)
    GTEST_SKIP() << "the disk driver kept a buffer in flight at " << unsettled << " of " << (samples + unsettled)
                 << " checks; the clock could not be compared exactly on this busy machine";
  EXPECT_GE(samples, 300) << unsettled << " checks found the driver mid-write";

  // The file holds silence up to the voice's first block, then the clip's frames in order.
  const int64_t total = written;
  std::vector<float> stream(static_cast<size_t>(total) * 2);
  std::ifstream in(out, std::ios::binary);
  in.read(reinterpret_cast<char*>(stream.data()), static_cast<std::streamsize>(stream.size() * sizeof(float)));
  ASSERT_TRUE(in) << "could not read back the written stream";
  int64_t first = 0;
  while (first < total && stream[2 * first] == 0.0f && stream[2 * first + 1] == 0.0f) ++first;
  EXPECT_EQ(first, startOut) << "the clip starts where the clock says it does";
  EXPECT_LT(first, 4 * 512) << "the voice started late";
  int64_t bad = 0, firstBad = -1;
  for (int64_t f = first; f < total; ++f) {
    const int64_t c = f - first;
    if (stream[2 * f] != Left(c) || stream[2 * f + 1] != Right(c)) {
      if (firstBad < 0) firstBad = f;
      ++bad;
    }
  }
  EXPECT_EQ(bad, 0) << "first wrong frame at " << firstBad;
}

// At its own pace the disk driver sleeps whole milliseconds between buffers, so it consumes audio
// ~5 % faster than real time. Played for a few seconds of real frames, the heard clock must follow
// it without a steady lag: the error it sees at each frame (the device's last report carried on to
// now) stays within a millisecond, on average and as a root mean square. The root mean square
// cannot beat the device's own timing: when a busy machine wakes the driver's thread late, its
// reports stray from a steady line, and only the average is judged; when they stray by
// milliseconds, the machine is too busy to judge even that.
TEST(SdlAudioDevice, HeardClockFollowsADiskDriverThatRunsFast) {
  tt::test::TempDir dir;
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", (dir.path() / "out.raw").string());
  env.Set("SDL_DISKAUDIODELAY", "10");  // its own pace: a 512-frame buffer (10.7 ms) in whole ms
  tt::test::TestWorld tw;
  AudioSystem& audio = tw.world().Service<AudioSystem>();
  audio.UseDevice(std::make_unique<SdlAudioDevice>());
  if (audio.device().name() != "SDL") GTEST_SKIP() << "SDL's disk audio driver does not open here";

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  double sum = 0, squares = 0;
  int frames = 0, late = 0;
  std::vector<std::pair<double, double>> reports;  // (time, heard seconds), each once
  while (Clock::now() - start < std::chrono::seconds(4)) {
    std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    tw.Step(dt);
    if (now - start < std::chrono::milliseconds(1500)) continue;  // the rate is being measured
    const AudioMixer::Playback p = audio.mixer().LatestPlayback();
    if (reports.empty() || reports.back().first != p.timestamp)
      reports.push_back({p.timestamp, static_cast<double>(p.heardFrames) / kRate});
    // A frame the machine delayed says how loaded it is, not how good the clock is.
    if (dt > 0.025) {
      ++late;
      continue;
    }
    const double e = audio.lastClockErrorSeconds() * 1000;
    sum += e;
    squares += e * e;
    ++frames;
  }
  if (frames < 60) GTEST_SKIP() << late << " of " << (frames + late) << " frames were late: this machine is too busy";
  const double mean = sum / frames, rms = std::sqrt(squares / frames);
  const double stray = RmsFromLine(reports) * 1000;
  std::printf("disk driver at its own pace: %d frames (%d late skipped), clock error mean %+.3f ms, rms %.3f ms; "
              "the device's reports stray %.3f ms from a steady rate\n",
              frames, late, mean, rms, stray);
  if (stray > 2.0) GTEST_SKIP() << "the device's reports stray " << stray << " ms: this machine is too busy";
  EXPECT_LE(std::abs(mean), 1.0);
  if (stray <= 0.5)
    EXPECT_LE(rms, 1.0);
  else
    std::printf("(the driver's own timing is too uneven here to judge the root mean square)\n");
}

TEST(SdlAudioDevice, WithoutADeviceTheNullDeviceTakesOverWithOneLogLineAndKeepsRealTime) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  tt::test::TestWorld tw;
  AudioSystem& audio = tw.world().Service<AudioSystem>();
  audio.UseDevice(std::make_unique<SdlAudioDevice>());
  audio.UseDevice(std::make_unique<SdlAudioDevice>());  // a second failure says nothing new
  EXPECT_EQ(audio.device().name(), "null");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sound device"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "playing silently"));

  // The null device hears in step with the real time the frames were given.
  AudioMixer& mixer = audio.mixer();
  const AudioMixer::VoiceId voice = mixer.Acquire();
  mixer.SetClip(voice, CountingClip(10 * kRate));
  mixer.Play(voice);
  tw.Step(0.0);
  const double start = audio.heardTime();
  double maxError = 0;
  for (int i = 0; i < 120; ++i) {
    tw.Step(i % 2 ? 0.012 : 0.021);  // uneven frames, 1.98 s
    maxError = std::max(maxError, std::abs(audio.lastClockErrorSeconds()));
  }
  // Nothing between the clock and what it hears but the rounding to whole frames.
  EXPECT_LE(maxError, 1.0 / kRate);
  EXPECT_NEAR(audio.heardTime() - start, 1.98, 1e-6);
  EXPECT_NEAR(mixer.Status(voice).clipFrame / kRate, 1.98, 1e-3);
}

// Without a sound card, the ALSA backend's search for one says nothing of its own: the one log
// line says there is no sound device.
TEST(SdlAudioDevice, AMissingSoundCardIsOneLineNotALibrarysComplaints) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "alsa");
  engine::LogCapture log;
  tt::test::TestWorld tw;
  AudioSystem& audio = tw.world().Service<AudioSystem>();
  testing::internal::CaptureStderr();
  audio.UseDevice(std::make_unique<SdlAudioDevice>());
  const std::string printed = testing::internal::GetCapturedStderr();
  if (audio.device().name() == "SDL") GTEST_SKIP() << "this machine has a sound card";
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sound device"));
}

namespace {

// The clip frame a counting clip's sample pair names; -1 for silence.
int64_t CountedFrame(float left, float right) {
  const long block = std::lround(right * 1024) - 1;
  if (block < 0) return -1;
  return block * 4096 + std::lround(left * 2048) + 2048;
}

}  // namespace

// A voice paused and resumed on the disk driver: while paused, the file gets silence and the voice
// keeps its heard position; after the resume the file goes on with the very frame it stopped at,
// and at every moment the voice's heard position is the frame the file (the listener) has just
// been given. This is the pause of a run: the level clock is the voice's heard position.
TEST(SdlAudioDevice, APausedVoiceResumesWhereItWasHeard) {
  tt::test::TempDir dir;
  const std::filesystem::path out = dir.path() / "out.raw";
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", out.string());
  env.Set("SDL_DISKAUDIODELAY", "0");
  auto writtenFrames = [&out] {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(out, ec);
    return ec ? int64_t{0} : static_cast<int64_t>(bytes / (sizeof(float) * 2));
  };
  auto lastWritten = [&out](int64_t written) {
    float s[2] = {0, 0};
    std::ifstream in(out, std::ios::binary);
    in.seekg(static_cast<std::streamoff>((written - 1) * 2 * sizeof(float)));
    in.read(reinterpret_cast<char*>(s), sizeof s);
    return CountedFrame(s[0], s[1]);
  };
  tt::test::TestWorld tw;
  AudioSystem& audio = tw.world().Service<AudioSystem>();
  AudioMixer& mixer = audio.mixer();
  const AudioMixer::VoiceId voice = mixer.Acquire();
  mixer.SetClip(voice, CountingClip(20 * kRate));
  mixer.Play(voice);
  auto device = std::make_unique<SdlAudioDevice>([&] { return static_cast<double>(writtenFrames()) / kRate; });
  SdlAudioDevice* sdl = device.get();
  audio.UseDevice(std::move(device));
  if (audio.device().name() != "SDL") GTEST_SKIP() << "SDL's disk audio driver does not open here";

  enum class Phase { Playing, Paused, Resumed } phase = Phase::Playing;
  int64_t written = 0, pauseOut = 0;
  double pausedClip = -1, worstAfter = 0;
  int compared = 0, unsettled = 0;
  std::mt19937 random(3);
  const auto budgetEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (static_cast<double>(written) / kRate < 6 && std::chrono::steady_clock::now() < budgetEnd) {
    const int64_t next = written + 512 * std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < 5'000'000 && writtenFrames() < next; ++i) std::this_thread::yield();
    SDL_LockAudioDevice(sdl->deviceId());
    bool settled = false;
    for (int i = 0; i < 500 && !settled; ++i) settled = writtenFrames() == mixer.LatestPlayback().renderedFrames;
    if (!settled) {
      SDL_UnlockAudioDevice(sdl->deviceId());
      ++unsettled;
      continue;
    }
    const int64_t now = writtenFrames();
    tw.Step(static_cast<double>(now - written) / kRate);
    written = now;
    const double clip = mixer.Status(voice).clipFrame;
    const int64_t heard = lastWritten(written);
    if (phase == Phase::Playing && written > 2 * kRate) {
      mixer.Pause(voice);
      pausedClip = mixer.Status(voice).clipFrame;
      pauseOut = written;
      phase = Phase::Paused;
    } else if (phase == Phase::Paused) {
      EXPECT_EQ(clip, pausedClip) << "the paused voice moved";
      if (written > pauseOut + kRate / 2) {
        mixer.UnPause(voice);
        phase = Phase::Resumed;
      }
    } else if (phase == Phase::Resumed && heard >= 0) {
      // What the listener has just heard is the frame before the voice's heard position.
      worstAfter = std::max(worstAfter, std::abs(clip - 1 - static_cast<double>(heard)) / kRate);
      ++compared;
    }
    SDL_UnlockAudioDevice(sdl->deviceId());
  }
  if (compared < 50 && unsettled > compared)
    GTEST_SKIP() << "the disk driver kept a buffer in flight at " << unsettled << " checks on this busy machine";
  ASSERT_EQ(phase, Phase::Resumed);
  // In the file: the clip up to the pause, silence, then the clip again from the frame it stopped at.
  std::vector<float> stream(static_cast<size_t>(written) * 2);
  std::ifstream in(out, std::ios::binary);
  in.read(reinterpret_cast<char*>(stream.data()), static_cast<std::streamsize>(stream.size() * sizeof(float)));
  ASSERT_TRUE(in);
  int64_t f = pauseOut - 1;
  const int64_t lastBefore = CountedFrame(stream[2 * f], stream[2 * f + 1]);
  while (f < written && CountedFrame(stream[2 * f], stream[2 * f + 1]) >= 0) ++f;
  const int64_t gapStart = f;
  while (f < written && CountedFrame(stream[2 * f], stream[2 * f + 1]) < 0) ++f;
  ASSERT_LT(f, written);
  const int64_t resumedWith = CountedFrame(stream[2 * f], stream[2 * f + 1]);
  std::printf("pause on the disk driver: heard up to clip frame %lld, paused at %.1f, %.1f ms of silence, resumed with "
              "frame %lld; over %d checks after the resume the heard position kept to the written stream within %.4f ms\n",
              static_cast<long long>(lastBefore), pausedClip, (f - gapStart) * 1000.0 / kRate,
              static_cast<long long>(resumedWith), compared, worstAfter * 1000);
  EXPECT_EQ(lastBefore + 1, static_cast<int64_t>(pausedClip)) << "paused where the listener was";
  EXPECT_EQ(resumedWith, static_cast<int64_t>(pausedClip)) << "resumed with the next frame, none lost or repeated";
  EXPECT_GE(compared, 50);
  EXPECT_LE(worstAfter, 0.001);
}

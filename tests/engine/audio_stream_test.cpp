// Streamed clips: what the mixer plays from a stream, and what it skips when nobody listens.
#include "engine/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "tests/support/test_packages.h"
#include "tests/support/test_world.h"

using engine::AudioClip;
using engine::AudioMixer;

namespace {

// Every sample names its frame and channel.
float Value(int64_t frame, int channel) { return (channel ? -1.0f : 1.0f) * static_cast<float>(frame % 8192) / 8192.0f; }

// A decoder over computed samples, counting how often one is opened.
class CountingDecoder final : public engine::AudioStreamDecoder {
 public:
  CountingDecoder(int64_t frames, int channels) : _frames(frames), _channels(channels) {}
  long Read(float* out, long maxFrames) override {
    const long n = static_cast<long>(std::min<int64_t>(maxFrames, _frames - _at));
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < _channels; ++c) out[i * _channels + c] = Value(_at + i, c);
    _at += n;
    return n;
  }
  bool Seek(int64_t frame) override {
    _at = std::clamp<int64_t>(frame, 0, _frames);
    return true;
  }

 private:
  int64_t _frames, _at = 0;
  int _channels;
};

struct Clips {
  std::shared_ptr<const AudioClip> decoded, streamed;
  std::shared_ptr<std::atomic<int>> opened = std::make_shared<std::atomic<int>>(0);
};

Clips MakeClips(int rate, int channels, int64_t frames) {
  Clips c;
  std::vector<float> s(static_cast<size_t>(frames * channels));
  for (int64_t f = 0; f < frames; ++f)
    for (int ch = 0; ch < channels; ++ch) s[static_cast<size_t>(f * channels + ch)] = Value(f, ch);
  c.decoded = std::make_shared<AudioClip>("decoded", rate, channels, std::move(s));
  auto opened = c.opened;
  c.streamed = std::make_shared<AudioClip>("streamed", rate, channels, static_cast<size_t>(frames), [=] {
    ++*opened;
    return std::make_unique<CountingDecoder>(frames, channels);
  });
  return c;
}

// Two mixers doing the same things, one with the decoded clip and one with the streamed copy.
struct Pair {
  AudioMixer decoded, streamed;
  AudioMixer::VoiceId a = -1, b = -1;
  explicit Pair(const Clips& clips) {
    a = decoded.Acquire();
    b = streamed.Acquire();
    decoded.SetClip(a, clips.decoded);
    streamed.SetClip(b, clips.streamed);
  }
  template <class F>
  void Both(F f) {
    f(decoded, a);
    f(streamed, b);
  }
};

}  // namespace

// With the stream decoded ahead, a streamed clip sounds exactly as the decoded one does: from the
// start, after a seek, across a loop's end, and resampled with a pitch.
TEST(AudioStream, PlaysExactlyWhatTheDecodedClipPlays) {
  struct Case {
    const char* what;
    int rate;
    float pitch;
    bool loop;
    double seekTo;  // clip frames; < 0: none
  } cases[] = {
      {"from the start", 48000, 1.0f, false, -1},
      {"after a seek", 48000, 1.0f, false, 30000.5},
      {"across the end of a loop", 44100, 1.0f, true, 44100 * 2.0 - 700},
      {"resampled, with a pitch", 44100, 1.25f, false, 1000},
      {"to the end without a loop", 48000, 1.0f, false, 48000 * 2.0 - 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Clips clips = MakeClips(c.rate, 2, static_cast<int64_t>(c.rate) * 2);
    Pair p(clips);
    p.Both([&](AudioMixer& m, AudioMixer::VoiceId v) {
      m.SetPitch(v, c.pitch);
      m.SetLoop(v, c.loop);
      if (c.seekTo >= 0) m.Seek(v, c.seekTo);
      m.Play(v);
    });
    // The test waits for the worker; the mixer itself never does.
    ASSERT_TRUE(p.streamed.WaitForStream(p.b, 8192, 5.0));
    std::vector<float> x(1024), y(1024);
    for (int block = 0; block < 8; ++block) {
      p.decoded.Render(x.data(), 512);
      p.streamed.Render(y.data(), 512);
      ASSERT_EQ(x, y) << "block " << block;
      EXPECT_EQ(p.decoded.Status(p.a).playing, p.streamed.Status(p.b).playing);
    }
  }
}

// Nothing listens to the null device: a streamed clip is never decoded there, and the voices and
// the clock move on exactly as when mixing.
TEST(AudioStream, TheNullDeviceNeitherMixesNorDecodes) {
  const Clips clips = MakeClips(44100, 2, 44100 * 3);
  AudioMixer mixing, skipping;
  skipping.SetListening(false);
  const auto a = mixing.Acquire(), b = skipping.Acquire();
  mixing.SetClip(a, clips.decoded);
  skipping.SetClip(b, clips.streamed);
  EXPECT_EQ(*clips.opened, 0);
  std::vector<float> out(2 * 1024);
  for (auto* m : {&mixing, &skipping}) {
    m->SetPitch(m == &mixing ? a : b, 0.97f);
    m->Play(m == &mixing ? a : b);
  }
  for (int block = 0; block < 200; ++block) {
    const int n = 300 + block % 7 * 100;
    mixing.Render(out.data(), n);
    skipping.Advance(n);
    if (block == 50)
      for (auto* m : {&mixing, &skipping}) m->Seek(m == &mixing ? a : b, 12345.25);
    mixing.SetHeardFrame(mixing.heardFrame() + n);
    skipping.SetHeardFrame(skipping.heardFrame() + n);
    const auto s1 = mixing.Status(a), s2 = skipping.Status(b);
    ASSERT_EQ(s1.clipFrame, s2.clipFrame) << block;
    ASSERT_EQ(s1.playing, s2.playing) << block;
  }
  EXPECT_EQ(*clips.opened, 0);
  // A listener arriving later gets a stream where the voice stands.
  skipping.SetListening(true);
  EXPECT_EQ(*clips.opened, 1);
}

TEST(AudioStream, TheWorldsNullDeviceLeavesSongsUndecoded) {
  tt::test::TestWorld tw;
  const Clips clips = MakeClips(44100, 2, 44100 * 20);
  auto& mixer = tw.world().Service<engine::AudioSystem>().mixer();
  const auto v = mixer.Acquire();
  mixer.SetClip(v, clips.streamed);
  mixer.Play(v);
  tw.Steps(60);
  EXPECT_EQ(*clips.opened, 0);
  EXPECT_NEAR(mixer.Status(v).clipFrame / 44100.0, 1.0, 0.02);
}

// Songs are streamed from their encoded bytes; short sounds are decoded in full.
TEST(AudioStream, LongOggIsStreamedAndShortSoundsAreDecoded) {
  struct Case {
    std::string bytes;
    bool streamed;
  } cases[] = {
      {tt::test::MakeOgg(12.0f, 22050, 2), true},
      {tt::test::MakeOgg(1.0f, 22050, 2), false},
      {tt::test::MakeWav(0.5f), false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto clip = engine::LoadAudio("x", std::make_shared<const std::string>(c.bytes), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->isStreamed(), c.streamed);
    EXPECT_EQ(clip->samples().empty(), c.streamed);
    EXPECT_GT(clip->frames(), 0u);
  }
  // The streamed song decodes to what a whole decode gives.
  std::string error;
  const std::string ogg = tt::test::MakeOgg(12.0f, 22050, 2);
  auto whole = engine::DecodeAudio("x", ogg, error);
  auto streamed = engine::LoadAudio("x", std::make_shared<const std::string>(ogg), error);
  ASSERT_TRUE(whole && streamed);
  ASSERT_EQ(whole->frames(), streamed->frames());
  auto stream = engine::AudioStream::Open(streamed);
  ASSERT_TRUE(stream);
  stream->Restart(100000, false);
  ASSERT_TRUE(stream->WaitDecoded(5000, 5.0));
  for (int64_t f = 100000; f < 105000; ++f) {
    const float* s = stream->Frame(f);
    ASSERT_TRUE(s) << f;
    ASSERT_EQ(s[0], whole->samples()[2 * f]) << f;
    ASSERT_EQ(s[1], whole->samples()[2 * f + 1]) << f;
  }
}

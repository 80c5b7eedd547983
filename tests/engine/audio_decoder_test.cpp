/*
 * Decodes generated WAV and Ogg data from memory and checks format, rate, channels, length and
 * loudness, then feeds damaged data that must be refused with an error. The progress callback is
 * part of the contract: its argument must not decrease, and its return value decides whether
 * decoding goes on.
 */
#include "engine/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_packages.h"

using engine::AudioFormat;

TEST(AudioDecoder, DecodesWavAndOgg) {
  struct Case {
    std::string bytes;
    AudioFormat format;
    int rate, channels;
    float seconds;
  } cases[] = {
      {tt::test::MakeWav(0.5f, 22050, 1), AudioFormat::Wav, 22050, 1, 0.5f},
      {tt::test::MakeWav(0.25f, 48000, 2), AudioFormat::Wav, 48000, 2, 0.25f},
      {tt::test::MakeOgg(0.5f, 22050, 2), AudioFormat::OggVorbis, 22050, 2, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::DetectAudioFormat(c.bytes), c.format);
    std::string error;
    // Starting at -1 lets a first report of 0 pass the comparison.
    float lastProgress = -1;
    auto clip = engine::DecodeAudio("tone", c.bytes, error, [&](float p) {
      EXPECT_GE(p, lastProgress);
      lastProgress = p;
      return true;
    });
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f);
    // Samples are interleaved, so the count is frames times channels: 0.25 s of stereo at 48000 Hz
    // is 12000 frames and 24000 samples.
    EXPECT_EQ(clip->samples().size(), clip->frames() * c.channels);
    // A 440 Hz tone at half scale: the peak is near 0.5, never clipped.
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.08f);
  }
}

TEST(AudioDecoder, RefusesDamagedAudio) {
  std::string wav = tt::test::MakeWav();
  std::string badFormat = wav;
  // A canonical WAV header keeps the channel count in bytes 22 and 23, low byte first, so clearing
  // byte 22 gives zero for counts below 256.
  badFormat[22] = 0;  // zero channels
  std::string ogg = tt::test::MakeOgg();
  std::string cases[] = {
      "",
      "plain text",
      wav.substr(0, 30),                    // cut inside the format chunk
      badFormat,
      "OggS" + std::string(200, '\x01'),    // an Ogg signature over garbage
      ogg.substr(0, 60),
  };
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(engine::ProbeAudio(bytes, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
    // DecodeAudio must refuse the bytes by itself, since a caller may not have probed them first.
    std::string decodeError;
    EXPECT_EQ(engine::DecodeAudio("x", bytes, decodeError), nullptr);
  }
}

TEST(AudioDecoder, StopsWhenAsked) {
  std::string error;
  // Returning false abandons the decode, and the result is null instead of a partly filled clip.
  auto clip = engine::DecodeAudio("x", tt::test::MakeOgg(1.0f), error, [](float) { return false; });
  EXPECT_EQ(clip, nullptr);
}

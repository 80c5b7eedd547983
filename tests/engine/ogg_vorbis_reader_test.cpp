#include "engine/audio/ogg_vorbis_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_decoder.h"
#include "tests/support/test_packages.h"

using engine::OggVorbisReader;

namespace {

std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A comment header: "\x03vorbis", the vendor's length and text, the comment count, the comments
// (each a length and text), and the framing bit.
std::string CommentPacket(uint32_t vendorLength, uint32_t count, const std::vector<uint32_t>& lengths) {
  std::string p = "\x03vorbis" + Le32(vendorLength) + (vendorLength < 64 ? std::string(vendorLength, 'v') : "v");
  p += Le32(count);
  for (uint32_t n : lengths) p += Le32(n) + (n < 64 ? std::string(n, 'c') : "c");
  return p + "\x01";
}

std::string WithComments(const std::string& packet) {
  return tt::test::RewriteOgg(tt::test::MakeOgg(0.5f, 22050, 2), [&](int index, std::string& bytes, int64_t&) {
    if (index == 1) bytes = packet;
  });
}

// Long enough for several audio pages: the length is the last page's position less the first's.
std::string WithLastGranule(int64_t granule) {
  const std::string ogg = tt::test::MakeOgg(3.0f, 22050, 2);
  int packets = 0;
  tt::test::RewriteOgg(ogg, [&](int, std::string&, int64_t&) { ++packets; });
  return tt::test::RewriteOgg(ogg, [&](int index, std::string&, int64_t& g) {
    if (index == packets - 1) g = granule;
  });
}

}  // namespace

// Streams whose headers claim more than they hold: each must give a clean error, with nothing
// allocated for the claim (a decoder that trusted these lengths crashed or asked for gigabytes).
TEST(OggVorbisReader, RefusesHeadersThatClaimMoreThanTheStreamHolds) {
  std::vector<uint32_t> many(128, 0xFFFFFFFFu);
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"vendor length 0xFFFFFFFF", WithComments(CommentPacket(0xFFFFFFFFu, 0, {})), "damaged"},
      {"vendor length 0x7FFFFFF0", WithComments(CommentPacket(0x7FFFFFF0u, 0, {})), "damaged"},
      {"128 comments of length 0xFFFFFFFF", WithComments(CommentPacket(4, 128, many)), "damaged"},
      {"8 comments, one of length 0x7FFFFFF0", WithComments(CommentPacket(4, 8, {3, 0x7FFFFFF0u})), "damaged"},
      {"comment count 0xFFFFFFFF", WithComments(CommentPacket(4, 0xFFFFFFFFu, {})), "damaged"},
      {"a comment packet cut short", WithComments("\x03vorbis"), "damaged"},
      {"a length of 2^40 frames", WithLastGranule(int64_t{1} << 40), "damaged"},
      {"40 million frames in a few kilobytes", WithLastGranule(40'000'000), "damaged"},
      {"an Opus stream", tt::test::MakeOpusHead(), "not supported: Opus"},
      {"an Ogg page over garbage", "OggS" + std::string(200, '\x01'), "not an Ogg Vorbis stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(OggVorbisReader::Open(c.bytes, error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    std::string probeError, decodeError;
    EXPECT_FALSE(engine::ProbeAudio(c.bytes, probeError));
    EXPECT_EQ(probeError, error);
    EXPECT_EQ(engine::DecodeAudio("x", c.bytes, decodeError), nullptr);
    // A package holding such an entry does not open, and says why.
    std::string packageError;
    auto bundle = engine::AssetBundle::OpenFromMemory(
        "p", tt::test::MakeZip({{"a.ogg", c.bytes}, {"a.txt", tt::test::MakeOnsetText()}}), packageError);
    EXPECT_EQ(bundle, nullptr);
    EXPECT_NE(packageError.find(c.error), std::string::npos) << packageError;
  }
}

TEST(OggVorbisReader, CommentsThatFitAreAccepted) {
  const std::string ogg = WithComments(CommentPacket(5, 2, {3, 0}));
  std::string error;
  auto reader = OggVorbisReader::Open(ogg, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(reader->channels(), 2);
  EXPECT_EQ(reader->sampleRate(), 22050);
}

// What a streaming reader sees after a seek is what a whole decode holds at that frame.
TEST(OggVorbisReader, ReadsAfterASeekMatchTheWholeDecode) {
  const std::string ogg = tt::test::MakeOgg(2.0f, 44100, 2);
  std::string error;
  auto whole = engine::DecodeAudio("x", ogg, error);
  ASSERT_TRUE(whole) << error;
  auto reader = OggVorbisReader::Open(ogg, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_EQ(static_cast<size_t>(reader->frames()), whole->frames());
  for (int64_t at : {int64_t{0}, int64_t{1}, int64_t{30000}, reader->frames() - 100}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(reader->Seek(at));
    std::vector<float> got(2 * 64);
    const long n = reader->Read(got.data(), 64, error);
    ASSERT_GT(n, 0) << error;
    for (long i = 0; i < n; ++i) {
      EXPECT_NEAR(got[2 * i], whole->samples()[2 * (at + i)], 1e-6f);
      EXPECT_NEAR(got[2 * i + 1], whole->samples()[2 * (at + i) + 1], 1e-6f);
    }
  }
}

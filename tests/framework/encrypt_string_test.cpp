#include "framework/prefs/encrypt_string.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

namespace {

using game::KivEncryptString;

class EncryptString : public ::testing::Test {
 protected:
  void SetUp() override { tt::test::UseTestCipherKey(); }
  void TearDown() override { engine::Settings::Clear(); }
};

// Expected texts computed with an independent DES tool over the UTF-16LE bytes.
TEST_F(EncryptString, MatchesDesCbcOverUtf16Le) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "whEGRIweE8U="},
      {"abc", "qpBlgu95hfk="},
      {"\xC3\xBC\xE2\x9C\x93\xF0\x9F\x98\x80", "qHmZ74F9p2ja1gajCeXIpw=="},  // ü ✓ and a non-BMP emoji
      // Twelve code units whose UTF-16LE bytes are "Now is the time for all ": the first three
      // blocks are the classic published DES-CBC example.
      {"\xE6\xBD\x8E\xE2\x81\xB7\xE7\x8D\xA9\xE7\x90\xA0\xE6\x95\xA8\xE7\x90\xA0\xE6\xB5\xA9\xE2\x81\xA5\xE6\xBD\xA6"
       "\xE2\x81\xB2\xE6\xB1\xA1\xE2\x81\xAC",
       "5cfN3ocr8nxD6TQAjDicD2g3iEmafAX2YsFqJ+T88nc="},
  };
  for (auto [plain, cipher] : cases) {
    EXPECT_EQ(KivEncryptString::Encrypt(plain), cipher) << plain;
    EXPECT_EQ(KivEncryptString::Decrypt(cipher), plain) << cipher;
  }
}

TEST_F(EncryptString, LengthFollowsThePaddedBlocks) {
  for (size_t units = 0; units <= 12; ++units) {
    std::string text(units, 'x');
    size_t padded = (2 * units / 8 + 1) * 8;
    std::string cipher = KivEncryptString::Encrypt(text);
    EXPECT_EQ(cipher.size(), 4 * ((padded + 2) / 3)) << units;
    EXPECT_EQ(KivEncryptString::Decrypt(cipher), text);
  }
}

TEST_F(EncryptString, UndecipherableTextGivesEmpty) {
  std::string good = KivEncryptString::Encrypt("1234");
  std::string flipped = good;
  flipped[2] = flipped[2] == 'A' ? 'B' : 'A';
  const char* cases[] = {
      "not base64!", "abc", "qpBlgu95hfk", "qpBl=u95hfk=", "=qpBlgu95hfk",
      "AAAA",                              // 3 bytes: not a whole block
      "AAAAAAAAAAA=",                      // a block whose padding is wrong
  };
  for (const char* text : cases) EXPECT_EQ(KivEncryptString::Decrypt(text), "") << text;
  // A changed cipher text almost surely breaks the padding; when it does not, it must not crash.
  (void)KivEncryptString::Decrypt(flipped);
  // White space inside Base64 is skipped, as the standard decoder does.
  EXPECT_EQ(KivEncryptString::Decrypt("qpBl gu95\nhfk="), "abc");

  // Text written under another key.
  engine::Settings::Set(KivEncryptString::kKeySetting, "898EC173DDC70339");
  ASSERT_EQ(KivEncryptString::LoadKeyFromSettings(), "");
  EXPECT_NE(KivEncryptString::Decrypt("qpBlgu95hfk="), "abc");
  EXPECT_EQ(KivEncryptString::Decrypt(good), "");
}

TEST_F(EncryptString, KeyComesFromTheSettings) {
  engine::Settings::Load(tt::test::AssetsDir() / "resources" / "settings.json", "");
  EXPECT_EQ(KivEncryptString::LoadKeyFromSettings(), "");
  EXPECT_TRUE(KivEncryptString::configured());
  EXPECT_EQ(KivEncryptString::Decrypt(KivEncryptString::Encrypt("shipped key")), "shipped key");
  EXPECT_NE(KivEncryptString::Encrypt("abc"), "qpBlgu95hfk=");

  const std::pair<const char*, const char*> bad[] = {
      {"", "must be 16 hexadecimal digits"},
      {"0123456789ABCDE", "must be 16 hexadecimal digits"},
      {"0123456789ABCDEFAB", "must be 16 hexadecimal digits"},
      {"0123456789ABCDEG", "must be 16 hexadecimal digits"},
      {"0101010101010101", "weak DES key"},
  };
  for (auto [key, reason] : bad) {
    engine::Settings::Set(KivEncryptString::kKeySetting, key);
    std::string error = KivEncryptString::LoadKeyFromSettings();
    EXPECT_NE(error.find(reason), std::string::npos) << key << ": " << error;
    EXPECT_NE(error.find(KivEncryptString::kKeySetting), std::string::npos);
    EXPECT_FALSE(KivEncryptString::configured());
  }
  engine::Settings::Clear();
  engine::Settings::Set(KivEncryptString::kKeySetting, "898EC173DDC70339");
  EXPECT_NE(KivEncryptString::LoadKeyFromSettings().find("\"prefsCipherIv\" is missing"), std::string::npos);

  // Without a key nothing is enciphered with a made-up one, and the error is logged.
  engine::Settings::Clear();
  engine::LogCapture log;
  EXPECT_EQ(KivEncryptString::Encrypt("abc"), "abc");
  EXPECT_EQ(KivEncryptString::Decrypt("qpBlgu95hfk="), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no cipher key"));
}

}  // namespace

/*
 * Exercises the typed preference classes against the raw string store beneath them. Each test
 * builds preferences on chosen keys, then compares what GetValue returns with what PreferenceStore
 * holds under the same key. Creation, writing, event announcement and the reading of damaged
 * entries are covered, for plain and enciphered values alike. Several tests overwrite or delete
 * the stored string behind a live object, which works because GetValue goes back to the store and
 * does not answer from a copy.
 */
#include "framework/prefs/prefs.h"

#include <gtest/gtest.h>

#include <any>

#include "engine/prefs/preference_store.h"
#include "framework/core/event_manager.h"
#include "framework/prefs/encrypt_string.h"
#include "tests/support/prefs_fixture.h"

namespace {

using engine::PreferenceStore;
using namespace game;

using KivPrefs = tt::test::PrefsTest;

// The second object on a key gets a different default, which tells a kept entry from a rewritten
// one.
TEST_F(KivPrefs, CreationWritesTheDefaultOnlyWhenTheKeyIsAbsent) {
  KivBoolPref first("flag", true);
  EXPECT_EQ(PreferenceStore::GetString("flag"), "True");
  KivBoolPref again("flag", false);
  EXPECT_EQ(PreferenceStore::GetString("flag"), "True");
  EXPECT_TRUE(again.GetValue());
  EXPECT_FALSE(again.DefaultValue());

  // The third argument turns enciphering on. Comparing with a fresh Encrypt("250") relies on equal
  // input giving equal cipher text.
  KivIntPref coins("coins", 250, true);
  std::string stored = PreferenceStore::GetString("coins");
  EXPECT_EQ(stored, KivEncryptString::Encrypt("250"));
  EXPECT_EQ(coins.GetValue(), 250);
  coins.SetValue(-3);
  // If reopening an enciphered key rewrote it, 999 would come back here.
  KivIntPref reopened("coins", 999, true);
  EXPECT_EQ(reopened.GetValue(), -3);
}

TEST_F(KivPrefs, StoredForms) {
  KivBoolPref b("b", false);
  KivIntPref i("i", -12);
  // Floats are stored with seven significant digits, so 1/3 becomes 0.3333333 and reads back as
  // the float nearest to that decimal, which is not 1.0f / 3.0f.
  KivFloatPref third("third", 1.0f / 3.0f);
  KivFloatPref half("half", 1.5f);
  KivStringPref s("s", "Neon Skyline");
  EXPECT_EQ(PreferenceStore::GetString("b"), "False");
  EXPECT_EQ(PreferenceStore::GetString("i"), "-12");
  EXPECT_EQ(PreferenceStore::GetString("third"), "0.3333333");
  EXPECT_EQ(PreferenceStore::GetString("half"), "1.5");
  EXPECT_EQ(PreferenceStore::GetString("s"), "Neon Skyline");
  EXPECT_EQ(third.GetValue(), 0.3333333f);
  // Small magnitudes are written in exponent form, and the reader has to accept that form too.
  half.SetValue(1e-5f);
  EXPECT_EQ(PreferenceStore::GetString("half"), "1E-05");
  EXPECT_EQ(half.GetValue(), 1e-5f);
  i.SetValue(2147483647);
  EXPECT_EQ(i.GetValue(), 2147483647);
}

TEST_F(KivPrefs, SetValueAlwaysWritesAndAnnouncesAfterStoring) {
  KivIntPref coins("event coins", 5, true);
  coins.SetupEventDispatcher("Test_Coins");
  EXPECT_TRUE(coins.UsingEventDispatcher());
  EXPECT_EQ(coins.NameSetEvent(), "Test_Coins");
  std::vector<int> seen;
  std::vector<int> storedDuringEvent;
  // Reading the preference inside the callback shows the order: an event sent before storing would
  // record the old entry. A payload that is not an int would record -1.
  KivEventManager::StartListening("Test_Coins", nullptr, [&](const Payload& p) {
    seen.push_back(PayloadAs<int>(p, -1));
    storedDuringEvent.push_back(coins.GetValue());
  });
  // Spoiling the entry makes a skipped write visible: the first SetValue(5) has to store although
  // the object already stood at 5, and the second, with nothing changed, still announces.
  PreferenceStore::SetString("event coins", "tampered");
  coins.SetValue(5);
  coins.SetValue(5);
  EXPECT_EQ(seen, (std::vector<int>{5, 5}));
  EXPECT_EQ(storedDuringEvent, (std::vector<int>{5, 5}));

  // The string event carries the plain value even when enciphered.
  KivStringPref secret("secret", "", true);
  secret.SetupEventDispatcher("Test_Secret");
  std::string heard;
  KivEventManager::StartListening("Test_Secret", nullptr,
                                  [&](const Payload& p) { heard = PayloadAs<std::string>(p, "<wrong type>"); });
  secret.SetValue("plain words");
  EXPECT_EQ(heard, "plain words");
  EXPECT_NE(PreferenceStore::GetString("secret"), "plain words");
  EXPECT_EQ(secret.GetValue(), "plain words");

  // Without a dispatcher nothing is emitted; bools and floats go out boxed as themselves.
  KivBoolPref quiet("quiet", false);
  KivFloatPref loud("loud", 0.5f);
  loud.SetupEventDispatcher("Test_Loud");
  std::any loudPayload;
  KivEventManager::StartListening("Test_Quiet", nullptr, [&](const Payload&) { FAIL(); });
  KivEventManager::StartListening("Test_Loud", nullptr, [&](const Payload& p) { loudPayload = p; });
  quiet.SetValue(true);
  loud.SetValue(0.25f);
  // The pointer form of any_cast gives null for another type, so a wrong payload stops the test
  // here before the by-value cast can throw.
  ASSERT_TRUE(std::any_cast<float>(&loudPayload));
  EXPECT_EQ(std::any_cast<float>(loudPayload), 0.25f);
}

// Whatever happened to the entry, reading never consults the default and never crashes.
TEST_F(KivPrefs, UnreadableEntriesGiveTheNeutralValue) {
  struct Case {
    const char* stored;
    bool boolValue;
    int intValue;
    float floatValue;
  };
  // " 17 " is trimmed and gives 17 to both number types but false as a bool. "2.5" is a float and
  // no integer, so the int reads 0, not a truncated 2.
  const Case plain[] = {
      {"abc", false, 0, 0.0f},     {"yes", false, 0, 0.0f},   {"TRUE", true, 0, 0.0f},
      {" true ", true, 0, 0.0f},   {" 17 ", false, 17, 17.0f}, {"2.5", false, 0, 2.5f},
      {"", false, 0, 0.0f},
  };
  // The defaults differ from the neutral values, so falling back to one would fail the checks.
  KivBoolPref b("pb", true);
  KivIntPref i("pi", 9);
  KivFloatPref f("pf", 9.0f);
  for (const auto& c : plain) {
    SCOPED_TRACE(c.stored);
    for (const char* key : {"pb", "pi", "pf"}) PreferenceStore::SetString(key, c.stored);
    EXPECT_EQ(b.GetValue(), c.boolValue);
    EXPECT_EQ(i.GetValue(), c.intValue);
    EXPECT_EQ(f.GetValue(), c.floatValue);
  }

  KivBoolPref eb("eb", true, true);
  KivIntPref ei("ei", 9, true);
  KivFloatPref ef("ef", 9.0f, true);
  KivStringPref es("es", "default", true);
  // Not Base64; Base64 of no whole block; a cipher text of another key; the plain value itself.
  for (std::string tampered : {std::string("%%%not base64"), std::string("AAAA"), std::string("WhVtvOPHTxFsS3rmMe5u0A=="),
                               std::string("True"), std::string("")}) {
    SCOPED_TRACE(tampered);
    for (const char* key : {"eb", "ei", "ef", "es"}) PreferenceStore::SetString(key, tampered);
    // Even the plain "True" reads as false here, since an enciphered preference does not accept
    // unenciphered text.
    EXPECT_FALSE(eb.GetValue());
    EXPECT_EQ(ei.GetValue(), 0);
    EXPECT_EQ(ef.GetValue(), 0.0f);
    EXPECT_EQ(es.GetValue(), "");
  }

  // The default is written at creation only, so a key deleted later reads as 0 or empty text until
  // something is stored again.
  PreferenceStore::DeleteKey("pi");
  PreferenceStore::DeleteKey("es");
  EXPECT_EQ(i.GetValue(), 0);
  EXPECT_EQ(es.GetValue(), "");
}

}  // namespace

/*
 * Launches the preferences component against a test preference store and checks three sides of it:
 * the text it stores, the values it hands back and the events it announces. The fixture clears the
 * cached configuration and subscribes a listener before a test calls Launch, since the map event
 * is sent during the launch itself. Launching fills static preference objects, which the tests
 * then read and set directly, while the chosen map is read from the component. Seeded store
 * entries and a replaced configuration have to be in place before Launch for it to take them up.
 */
#include "songs/game_preferences.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/event_manager.h"
#include "framework/prefs/encrypt_string.h"
#include "songs/game_preference_config.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::PreferenceStore;
using game::GamePreferenceConfig;
using game::GamePreferences;
using game::KivEncryptString;
using game::KivEventManager;
using game::Payload;

// Listens with an owner that dies with the test's world, so later tests never call into it.
struct Listener : engine::Behaviour {
  std::vector<std::pair<std::string, Payload>> heard;
  void Listen(std::string_view name) {
    // The name is copied into the handler because a string_view may point at text that is gone
    // when the event fires.
    KivEventManager::StartListening(name, this, [this, n = std::string(name)](const Payload& p) { heard.emplace_back(n, p); });
  }
  int Count(const std::string& name) const {
    int n = 0;
    // The comparison binds before +=, so a match adds 1 and a mismatch adds 0.
    for (const auto& [event, payload] : heard) n += event == name;
    return n;
  }
};

class GamePrefs : public tt::test::PrefsTest {
 protected:
  void SetUp() override {
    tt::test::PrefsTest::SetUp();
    GamePreferenceConfig::ResetInstance();
    _listener = engine::GameObject::Create("listener")->AddComponent<Listener>();
    for (const char* e : {"FirstPlay", "PlayerRenderID", "CoinPlayer", "CoinPlayerNotEnough", "MapType"})
      _listener->Listen(e);
  }
  void TearDown() override {
    // The rating test installs its own configuration; dropping it here keeps its limit of 3 out of
    // later tests.
    GamePreferenceConfig::ResetInstance();
    tt::test::PrefsTest::TearDown();
  }
  // Adding the component is the launch: stored values are read, or defaults written, before
  // AddComponent returns, so tests can check right after it.
  GamePreferences* Launch() { return engine::GameObject::Create("GamePreferences")->AddComponent<GamePreferences>(); }

  // Built with the fixture object, hence before SetUp creates the listener in it, and destroyed
  // after TearDown has run.
  tt::test::TestWorld _tw;
  Listener* _listener = nullptr;
};

TEST_F(GamePrefs, FirstLaunchWritesEveryDefaultInItsStoredForm) {
  const GamePreferenceConfig* config = GamePreferenceConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->PlayingSongID, "Neon Skyline");
  Launch();
  EXPECT_EQ(PreferenceStore::GetString("GamePref_FirstPlay"), "True");
  EXPECT_EQ(PreferenceStore::GetString("GamePref_PlayerRenderID"), std::to_string(config->PlayerRendererID));
  EXPECT_EQ(PreferenceStore::GetString("GamePref_RatedGame"), "False");
  EXPECT_EQ(PreferenceStore::GetString("GamePref_Sensitivity"), "2.5");
  std::string coins = PreferenceStore::GetString("GamePref_CoinPlayer");
  // The coin balance is stored enciphered: the raw text must differ from the plain number and yet
  // decrypt to it.
  EXPECT_NE(coins, std::to_string(config->CoinPlayer));
  EXPECT_EQ(KivEncryptString::Decrypt(coins), std::to_string(config->CoinPlayer));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), config->CoinPlayer);
  EXPECT_EQ(GamePreferences::Sensitivity->GetValue(), config->Sensitivity);
  // Creating the preferences announces nothing; only the map pick does.
  EXPECT_EQ(_listener->heard.size(), 1u);
  EXPECT_EQ(_listener->Count("MapType"), 1);
}

TEST_F(GamePrefs, LaterLaunchesKeepWhatIsStored) {
  // False, True and 1.25 differ from the first-launch values True, False and 2.5, so a launch that
  // overwrote the store would be noticed.
  PreferenceStore::SetString("GamePref_FirstPlay", "False");
  PreferenceStore::SetString("GamePref_PlayerRenderID", "3");
  PreferenceStore::SetString("GamePref_RatedGame", "True");
  // Coins are seeded enciphered because the launch decrypts this key, while the other seeded keys
  // hold plain text.
  PreferenceStore::SetString("GamePref_CoinPlayer", KivEncryptString::Encrypt("42"));
  PreferenceStore::SetString("GamePref_Sensitivity", "1.25");
  Launch();
  EXPECT_FALSE(GamePreferences::FirstPlay->GetValue());
  EXPECT_EQ(GamePreferences::PlayerRenderID->GetValue(), 3);
  EXPECT_TRUE(GamePreferences::RatedGame->GetValue());
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 42);
  // 1.25 has an exact binary form, so comparing floats for equality holds here.
  EXPECT_EQ(GamePreferences::Sensitivity->GetValue(), 1.25f);
  EXPECT_EQ(PreferenceStore::GetString("GamePref_Sensitivity"), "1.25");
}

TEST_F(GamePrefs, ThreePreferencesAnnounceTheirChanges) {
  Launch();
  // Drops the MapType event of the launch, so that indexes 0 to 2 belong to the changes below.
  _listener->heard.clear();
  GamePreferences::FirstPlay->SetValue(false);
  GamePreferences::PlayerRenderID->SetValue(4);
  GamePreferences::CoinPlayer->SetValue(77);
  // This change and the next stay silent, which is why five calls leave three events.
  GamePreferences::RatedGame->SetValue(true);
  GamePreferences::Sensitivity->SetValue(3.0f);
  ASSERT_EQ(_listener->heard.size(), 3u);
  EXPECT_EQ(_listener->heard[0].first, "FirstPlay");
  EXPECT_EQ(game::PayloadAs<bool>(_listener->heard[0].second, true), false);
  EXPECT_EQ(_listener->heard[1].first, "PlayerRenderID");
  EXPECT_EQ(game::PayloadAs<int>(_listener->heard[1].second), 4);
  EXPECT_EQ(_listener->heard[2].first, "CoinPlayer");
  EXPECT_EQ(game::PayloadAs<int>(_listener->heard[2].second), 77);
}

TEST_F(GamePrefs, SetMapNeverRepeatsAndAnnouncesTheMap) {
  // A fixed seed makes the 300 draws repeatable.
  engine::Random::InitState(7);
  GamePreferences* prefs = Launch();
  std::set<int> seen;
  // The map picked during launch counts as the predecessor of the first draw: after a 2, for
  // example, only 1 or 3 may follow.
  int previous = prefs->PlayingMapID;
  for (int i = 0; i < 300; ++i) {
    GamePreferences::SetMap();
    int map = prefs->PlayingMapID;
    EXPECT_GE(map, 1);
    EXPECT_LE(map, 3);
    EXPECT_NE(map, previous);
    EXPECT_EQ(game::PayloadAs<int>(_listener->heard.back().second), map);
    seen.insert(map);
    previous = map;
  }
  EXPECT_EQ(seen.size(), 3u);
  // One event from the launch and 300 from the loop.
  EXPECT_EQ(_listener->Count("MapType"), 301);
}

// Runs without the fixture, so it sets the cipher key and opens the store itself. A new store and
// world per seed make each pass a first launch. If some starting map id were ruled out as a
// repeat, the set would lack a member.
TEST(GamePrefsLaunch, TheFirstMapOfALaunchMayBeAnyOfTheThree) {
  tt::test::UseTestCipherKey();
  std::set<int> firstPicks;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    PreferenceStore::OpenInMemory();
    engine::Random::InitState(seed);
    // Scoped to the loop body, so one world is gone before the next is built.
    tt::test::TestWorld world;
    firstPicks.insert(engine::GameObject::Create("p")->AddComponent<GamePreferences>()->PlayingMapID);
  }
  PreferenceStore::Close();
  EXPECT_EQ(firstPicks, (std::set<int>{1, 2, 3}));
}

TEST_F(GamePrefs, RatingPromptEveryMaxCountRateRunsUntilRated) {
  // Works on a copy, which leaves the loaded configuration object unchanged, and installs it
  // before the launch.
  auto config = std::make_shared<GamePreferenceConfig>(*GamePreferenceConfig::Instance());
  config->MaxCountRate = 3;
  GamePreferenceConfig::ResetInstance(config);
  Launch();
  std::vector<bool> answers;
  for (int i = 0; i < 7; ++i) answers.push_back(GamePreferences::CheckShowRate());
  // With a limit of 3, calls 3 and 6 answer true, and call 7 is the first of a new round.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true, false}));
  GamePreferences::RatedGame->SetValue(true);
  // These are calls 8 to 13; without the rating, calls 9 and 12 would prompt.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(GamePreferences::CheckShowRate());
}

TEST_F(GamePrefs, CoinRules) {
  Launch();
  GamePreferences::CoinPlayer->SetValue(300);
  // Setting the balance announced CoinPlayer; clearing leaves just the events of the calls below.
  _listener->heard.clear();

  // One coin too many: nothing is deducted, and the refusal has an event of its own.
  EXPECT_FALSE(GamePreferences::TrySpendCoins(301));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 300);
  ASSERT_EQ(_listener->heard.size(), 1u);
  EXPECT_EQ(_listener->heard[0].first, "CoinPlayerNotEnough");

  // Spending the exact balance is allowed and ends at 0.
  EXPECT_TRUE(GamePreferences::TrySpendCoins(300));
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 0);
  EXPECT_EQ(_listener->Count("CoinPlayer"), 1);
  // -1 as the second argument cannot be mistaken for the expected 0.
  EXPECT_EQ(game::PayloadAs<int>(_listener->heard.back().second, -1), 0);

  GamePreferences::AddCoins(1250);
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 1250);
  EXPECT_EQ(KivEncryptString::Decrypt(PreferenceStore::GetString("GamePref_CoinPlayer")), "1250");
  // 1250 + 2147483647 does not fit in a 32-bit int, so the sum stops at the largest value instead
  // of wrapping to a negative one.
  GamePreferences::AddCoins(2147483647);
  EXPECT_EQ(GamePreferences::CoinPlayer->GetValue(), 2147483647);
}

TEST_F(GamePrefs, NoConfigurationWritesNothing) {
  tt::test::TempDir empty;
  // The root moves to a folder without assets and the cached configuration is then dropped, so the
  // next lookup finds nothing.
  engine::Resources::SetRoot(empty.path());
  GamePreferenceConfig::ResetInstance();
  engine::LogCapture log;
  // The pointer is static and may still hold the object of an earlier test, which would hide
  // whether this launch made one.
  GamePreferences::CoinPlayer.reset();
  Launch();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no GamePreferenceConfig asset"));
  EXPECT_FALSE(PreferenceStore::HasKey("GamePref_FirstPlay"));
  EXPECT_FALSE(PreferenceStore::HasKey("GamePref_CoinPlayer"));
  EXPECT_EQ(GamePreferences::CoinPlayer, nullptr);
  // A failed EXPECT does not end the test, so the root is put back even then and later tests find
  // their assets.
  engine::Resources::SetRoot(tt::test::AssetsDir() / "resources");
}

}  // namespace

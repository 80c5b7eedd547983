/*
 * Builds song catalogues in a test scene and checks their order, lookups, random draws, unlock
 * counting and the stored song selection. Build puts the achievements, the list and the controller
 * into the scene together, and the tests then reach them through static functions. Stored state
 * decides much of the outcome, so flags that should hold at launch are written before Build. The
 * selected songs are static and outlive a scene, which is why the restart part drops them by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/settings.h"
#include "engine/prefs/preference_store.h"
#include "framework/core/event_manager.h"
#include "tests/songs/songs_fixture.h"

using game::AchievementController;
using game::Achieves;
using game::SongController;
using game::SongList;

namespace {
class SongListTest : public tt::test::SongsTest {
 protected:
  // Writes through a short-lived preference on the key the song itself uses, so the flag is stored
  // before the song exists.
  static void Unlock(const std::string& id) { game::KivBoolPref("SongInfo_Unlocked_" + id, false, true).SetValue(true); }
  // Reads the progress of the achievement that counts unlocked songs. -1 means that it was not
  // found, which keeps that case apart from a count of 0.
  static int UnlockedSongsCounter() {
    for (const auto& a : AchievementController::Achievements)
      if (a->ID == static_cast<int>(Achieves::UnlockTwentySong)) return a->CurrentValue.GetValue();
    return -1;
  }
};
}  // namespace

TEST_F(SongListTest, UnlockedAndBuiltInSongsComeFirstAndTheOrderStays) {
  Unlock("C");
  Build({Desc("A"), Desc("B", true), Desc("C"), Desc("D"), Desc("E", true)});
  // B and E are built in and C is unlocked, so they move ahead of A and D; within both groups the
  // catalogue order is kept.
  EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "E", "A", "D"}));
  SongList::GetSong("A")->UnlockedSong->SetValue(true);
  // A is unlocked now but keeps fourth place: the order is settled when the catalogue is built.
  EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "E", "A", "D"}));

  auto a = SongList::GetSong("A");
  EXPECT_EQ(a->AssetDemoID, "A - demo");
  // A downloadable song has its files in the data folder, a built-in one in the shipped folder.
  EXPECT_EQ(a->DataPathDemo, (data.path() / "Musics" / "A - demo").string());
  EXPECT_EQ(SongList::GetSong("B")->DataPathSong, (shipped.path() / "Musics" / "B").string());
  EXPECT_EQ(a->URLPathDemo, "http://127.0.0.1:9/A - demo.txt");
  // Unlock flags and best scores are enciphered in the store.
  EXPECT_TRUE(engine::PreferenceStore::HasKey("SongInfo_Unlocked_A"));
  EXPECT_NE(engine::PreferenceStore::GetString("SongInfo_Unlocked_A"), "True");
  a->BestScore->SetValue(1234);
  EXPECT_EQ(a->BestScore->GetValue(), 1234);
  // The digits may not appear anywhere in the stored text, which asks more than a plain
  // inequality.
  EXPECT_EQ(engine::PreferenceStore::GetString("SongInfo_BestScore_A").find("1234"), std::string::npos);
}

TEST_F(SongListTest, LookupsBySubstring) {
  Build({Desc("Neon Skyline - Remix"), Desc("Neon Skyline"), Desc("Copper Rain")});
  struct Case {
    std::string query;
    std::string found;
  } cases[] = {
      {"Neon Skyline", "Neon Skyline"},  // an exact id wins over an earlier id that contains it
      {"Neon", "Neon Skyline - Remix"},  // otherwise the first id containing it
      {"Remix", "Neon Skyline - Remix"},
      {"Rain", "Copper Rain"},
      {"", "Neon Skyline - Remix"},
      {"neon", ""},  // ordinal: case counts
      {"Missing", ""},
  };
  for (const auto& c : cases) {
    auto song = SongList::GetSong(c.query);
    // A null result is turned into an empty id, so misses fit the same table as hits.
    EXPECT_EQ(song ? song->AssetID : "", c.found) << c.query;
  }
  // The name is composed as song and author. The lookup accepts part of an id, and a miss gives an
  // empty string.
  EXPECT_EQ(SongList::GetSongName("Copper"), "Copper Rain - Tester");
  EXPECT_EQ(SongList::GetSongName("Missing"), "");
  EXPECT_EQ(SongController::GetNameSong("Copper"), "COPPER RAIN - TESTER");
}

TEST_F(SongListTest, GetRandomSongAvoidsTheGivenIdAndAlwaysEnds) {
  Build({Desc("Alpha"), Desc("Beta"), Desc("Gamma")});
  std::set<std::string> drawn;
  // 200 draws make it practically certain that both allowed songs come up.
  for (int i = 0; i < 200; ++i) {
    auto song = SongList::GetRandomSong("Alpha");
    ASSERT_TRUE(song);
    drawn.insert(song->AssetID);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"Beta", "Gamma"}));
  // The exclusion works by substring: "a" is in Alpha, Beta and Gamma. With no candidate left the
  // result is null, and the empty string rules out all songs in the same way.
  EXPECT_EQ(SongList::GetRandomSong("a"), nullptr);  // every id contains it
  EXPECT_EQ(SongList::GetRandomSong(""), nullptr);

  // The old scene goes first, so that the new list is not built beside the old one.
  world.world().UnloadScene(world.world().activeScene());
  Build({Desc("Solo")});
  EXPECT_EQ(SongList::GetRandomSong("Solo"), nullptr);
  // "Other" is not part of "Solo", so nothing is excluded and the single song is returned.
  EXPECT_EQ(SongList::GetRandomSong("Other")->AssetID, "Solo");
}

TEST_F(SongListTest, UnlocksOfSongsLockedAtLaunchCountOncePerEmission) {
  Unlock("Before");
  Build({Desc("Locked"), Desc("Before")});
  std::vector<bool> payloads;
  auto* owner = engine::GameObject::Create("listener");
  game::KivEventManager::StartListening("Song_UnlockSongLocked", owner,
                                        [&](const game::Payload& p) { payloads.push_back(game::PayloadAs<bool>(p)); });
  // Building a catalogue with an already unlocked song adds nothing to the counter.
  EXPECT_EQ(UnlockedSongsCounter(), 0);
  SongList::GetSong("Locked")->UnlockedSong->SetValue(true);
  EXPECT_EQ(payloads, std::vector<bool>{true});
  EXPECT_EQ(UnlockedSongsCounter(), 1);
  SongList::GetSong("Locked")->UnlockedSong->SetValue(true);  // every emission counts
  EXPECT_EQ(UnlockedSongsCounter(), 2);
  // Locking and unlocking again would count if listening followed the present state; it is decided
  // once, when the catalogue is built.
  SongList::GetSong("Before")->UnlockedSong->SetValue(false);
  SongList::GetSong("Before")->UnlockedSong->SetValue(true);
  EXPECT_EQ(UnlockedSongsCounter(), 2);  // unlocked before launch: not listened to
}

TEST_F(SongListTest, PlayingAndPreviousSong) {
  // Neon Skyline stands second, so taking the first entry of the list instead of the configured
  // song would fail the checks.
  Build({Desc("Copper Rain"), Desc("Neon Skyline"), Desc("Glass Harbor")});
  // First launch: both ids default to the configured first song and are stored.
  ASSERT_TRUE(SongController::PlayingSong);
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Neon Skyline");
  EXPECT_EQ(SongController::PreviousSong->AssetID, "Neon Skyline");
  EXPECT_EQ(engine::PreferenceStore::GetString("GamePref_PlayingSongID"), "Neon Skyline");
  EXPECT_EQ(SongController::GetNameSong(), "NEON SKYLINE - TESTER");

  SongController::SetPlayingSong("Copper Rain");
  SongController::SetPreviousSong();  // proved playable
  SongController::SetPlayingSong("Glass Harbor");
  EXPECT_EQ(engine::PreferenceStore::GetString("GamePref_PlayingSongID"), "Glass Harbor");
  // PreviousSong holds the last confirmed selection. Glass Harbor was never confirmed, so going
  // back returns to Copper Rain, in the song pointer and in the stored id alike.
  SongController::BackPreviousSong();  // its load failed
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Copper Rain");
  EXPECT_EQ(SongController::PlayingSongID->GetValue(), "Copper Rain");

  SongController::SetPlayingSong("Nothing like it");
  // An unknown id empties the selection instead of keeping the old song.
  EXPECT_EQ(SongController::PlayingSong, nullptr);
  // The default song replaces a selected song too, not only a missing one.
  SongController::SetPlayingSong("Glass Harbor");
  SongController::SetDefaultSong();
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Neon Skyline");
  EXPECT_EQ(SongController::PreviousSong->AssetID, "Neon Skyline");
  EXPECT_EQ(engine::PreferenceStore::GetString("GamePref_PreviousSongID"), "Neon Skyline");

  // The next launch restores the stored selection.
  SongController::SetPlayingSong("Glass Harbor");
  // These pointers would survive the scene; without the reset the checks below could pass on the
  // old songs rather than on the stored ids.
  SongController::PlayingSong.reset();
  SongController::PreviousSong.reset();
  world.world().UnloadScene(world.world().activeScene());
  Build({Desc("Copper Rain"), Desc("Neon Skyline"), Desc("Glass Harbor")});
  EXPECT_EQ(SongController::PlayingSong->AssetID, "Glass Harbor");
  // SetPlayingSong leaves the previous song alone, so the default set earlier is what comes back.
  EXPECT_EQ(SongController::PreviousSong->AssetID, "Neon Skyline");
}

TEST_F(SongListTest, TheShippedCatalogue) {
  engine::Settings::Set("songServerUrl", "http://songs.example:8765");  // no trailing slash
  auto songs = game::SongDescription::LoadCatalogue();
  // Cleared before the first check, since a failed ASSERT would otherwise leave the setting in
  // place for later tests.
  engine::Settings::Clear();
  tt::test::UseTestCipherKey();
  ASSERT_GE(songs.size(), 2u);
  EXPECT_EQ(songs[0]->AssetID, "Neon Skyline");
  std::set<std::string> ids;
  for (const auto& s : songs) {
    // insert reports false for an id that is already present. Ids must be unique because
    // preference keys such as SongInfo_Unlocked_A are made from them, and two songs with one id
    // would share their state.
    EXPECT_TRUE(ids.insert(s->AssetID).second) << "duplicate " << s->AssetID;
    EXPECT_TRUE(s->Category == "POP" || s->Category == "EDM" || s->Category == "MORE") << s->AssetID;
    // The slash between server and id is supplied when the address is formed, as the setting above
    // has none.
    EXPECT_EQ(s->URLPathSong, "http://songs.example:8765/" + s->AssetID + ".txt");
    EXPECT_EQ(s->URLPathDemo, "http://songs.example:8765/" + s->AssetID + " - demo.txt");
  }

  game::SongDescription d;
  // The text is split at " - ": the first part becomes the song, the second the author, and a
  // third part goes to neither. The price is expected without being given.
  d.SetupBaseDescription("Paper Lanterns - The Band - Live");
  EXPECT_EQ(d.SongName, "Paper Lanterns");
  EXPECT_EQ(d.Author, "The Band");
  EXPECT_EQ(d.CoinUnlock, 5000);
}

// The player's own songs on the home screen: an import's progress and outcome in the strip over
// the lists, the new song opened in MORE and previewed like any other, and a delete that asks
// first. The importer is a stand-in that writes a small real package.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/own_songs.h"
#include "framework/core/event_id.h"
#include "framework/prefs/prefs.h"
#include "framework/ui/mask_text.h"
#include "screens/home_own_songs.h"
#include "tests/content/home_fixture.h"
#include "tests/support/test_packages.h"

namespace tt::test {
namespace {

// Serves as the package's file name under Musics, as the song's AssetID and as the end of its
// best-score key. It also equals the title and author joined by a dash, the text the strip shows
// once the song is added.
const std::string kId = "My Song - Me";

class FakeImporter : public game::OwnSongs::Backend {
 public:
  // An empty `failure` makes the import succeed. `go` holds the import back until the test has
  // looked at the strip.
  FakeImporter(std::filesystem::path musics, std::shared_future<void> go, std::string failure)
      : _musics(std::move(musics)), _go(std::move(go)), _failure(std::move(failure)) {}
  game::SongDescription Import(const std::string&, const Progress& progress) override {
    // Reported before the wait, so that 40% stays on show for as long as the test holds the
    // import.
    progress("analyse", 0.4f);
    _go.wait();
    // Thrown before either file is written, so a failed import leaves no package behind.
    if (!_failure.empty()) throw std::runtime_error(_failure);
    WriteFile(_musics / kId, MakeSongPackage(24));
    // The demo is a package of its own, and it is the one the row's preview plays.
    WriteFile(_musics / (kId + " - demo"), MakeSongPackage(24));
    game::SongDescription d;
    d.AssetID = kId, d.SongName = "My Song", d.Author = "Me", d.Category = "MORE", d.IsImported = true;
    return d;
  }
  // Notes the id even when there is no file to remove; the result is false in that case.
  bool Remove(const std::string& id) override {
    removed.push_back(id);
    return std::filesystem::remove(_musics / id);
  }
  std::vector<std::string> removed;

 private:
  std::filesystem::path _musics;
  std::shared_future<void> _go;
  std::string _failure;
};

class OwnSongsHomeTest : public HomeScreenTest {
 protected:
  // Call once per test: a promise gives out its future a single time, and a second get_future
  // throws.
  void Open(const std::string& failure = "") {
    Build({1080, 2160}, {Desc("Glass Tide", "EDM", 300)});
    DemosInMemory();
    std::filesystem::create_directories(data.path() / "Musics");
    auto importer = std::make_unique<FakeImporter>(data.path() / "Musics", _go.get_future().share(), failure);
    // Taken before the move. The pointer does not own the importer, which belongs to OwnSongs from
    // the next line until TearDown replaces it.
    fake = importer.get();
    game::OwnSongs::Install(std::move(importer));
    ui->tw.Steps(2);
    own = home->HomeOwnSongs;
  }
  // Releases first, because a test that stopped early may have left the worker waiting on the
  // future. The backend is taken away before the base fixture is torn down.
  void TearDown() override {
    Release();
    game::OwnSongs::Install(nullptr);
    HomeScreenTest::TearDown();
  }
  // Setting a promise twice throws. The flag lets a test release the import and TearDown call this
  // again.
  void Release() {
    if (!_released) _go.set_value(), _released = true;
  }
  // Drops the file, lets the import finish and the home screen take its song.
  void Import(const std::string& failure = "") {
    Open(failure);
    game::OwnSongs::Import("/music/my song.wav");
    Release();
    // Gives the import at most 200 steps of 0.05 s, 10 s in all, and stops at the first step that
    // finds it done.
    for (int i = 0; i < 200 && game::OwnSongs::Current().busy; ++i) Seconds(0.05);
    Seconds(1);
  }
  // Pages go by index: 0 is ALL and 3 is MORE.
  bool Listed(int page) const {
    for (auto* row : List(page)->SongInfos)
      if (row->songInfo()->AssetID == kId) return true;
    return false;
  }

  FakeImporter* fake = nullptr;
  game::HomeOwnSongs* own = nullptr;

 private:
  std::promise<void> _go;
  bool _released = false;
};

TEST_F(OwnSongsHomeTest, AnImportShowsItsProgressThenOpensTheSongInMoreWhereItPreviews) {
  Open();
  game::OwnSongs::Import("/music/my song.wav");
  // The worker reports on its own thread: wait for its first word, then draw a frame.
  for (int i = 0; i < 1000 && game::OwnSongs::Current().progress == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Seconds(0.1);
  ASSERT_TRUE(own->Strip->activeSelf());
  EXPECT_EQ(own->StripTitle->text, "IMPORTING MY SONG.WAV");
  EXPECT_EQ(own->StripDetail->text, "ANALYSE 40%");
  EXPECT_NEAR(own->ProgressBar->fillAmount, 0.4f, 1e-6f);
  // While the import is held, the song must not be in the list yet.
  EXPECT_FALSE(Listed(3));

  Release();
  for (int i = 0; i < 200 && game::OwnSongs::Current().busy; ++i) Seconds(0.05);
  Seconds(1);
  EXPECT_EQ(own->StripTitle->text, "ADDED TO MORE");
  EXPECT_EQ(own->StripDetail->text, "My Song - Me");
  ASSERT_TRUE(Listed(3)) << "in MORE";
  EXPECT_TRUE(Listed(0)) << "and in ALL";
  EXPECT_EQ(home->HomeBottom->CurrentTypeMusic, 3) << "the MORE page is open";
  game::HomeSongInfo* row = Row(3, "My Song");
  EXPECT_EQ(List(3)->Scroller->FocusedElementIndex, row->IndexInScroller) << "on the focus line";
  EXPECT_TRUE(row->DeleteButton->gameObject()->activeSelf());
  EXPECT_FALSE(Row(0, "Glass Tide")->DeleteButton->gameObject()->activeSelf()) << "only the player's own songs";
  // The title column stops short of the delete button instead of running under it.
  EXPECT_LT(std::max(Corners(row->SongText->gameObject())[2].x, Corners(row->AuthorText->gameObject())[2].x),
            Corners(row->DeleteButton->gameObject())[0].x);
  EXPECT_TRUE(row->PlayButton && row->NoneDemoPlayButton->activeSelf()) << "unlocked, played in full";

  // Previewed like any song: from its demo package in the data folder.
  row->OnPreviewButtonClick();
  for (int i = 0; i < 300 && !Playing("My Song"); ++i) {
    Seconds(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the package opens off the main thread
  }
  EXPECT_TRUE(Playing("My Song"));
  // Half a second past the notice's own time, so the check does not fall on the very moment it
  // closes.
  Seconds(own->NoticeSeconds + 0.5);
  EXPECT_FALSE(own->Strip->activeSelf()) << "the notice goes by itself";
}

TEST_F(OwnSongsHomeTest, AFailedImportSaysWhyAndAddsNothing) {
  Import("the audio is silent");
  ASSERT_TRUE(own->Strip->activeSelf());
  EXPECT_EQ(own->StripTitle->text, "COULD NOT IMPORT");
  // The strip puts the file's name, without its folder, before the text of the importer's
  // exception.
  EXPECT_EQ(own->StripDetail->text, "my song.wav: the audio is silent");
  EXPECT_EQ(own->StripBack->color, own->FailedColor);
  EXPECT_FALSE(Listed(3));
  EXPECT_FALSE(game::SongList::GetSong(kId));
  Tap(own->StripClose->gameObject());
  Seconds(0.1);
  EXPECT_FALSE(own->Strip->activeSelf()) << "closed at once";
}

TEST_F(OwnSongsHomeTest, DeletingAsksFirstAndKeepsTheBestScore) {
  Import();
  game::HomeSongInfo* row = Row(3, "My Song");
  ASSERT_TRUE(row);
  // Set before the delete, so the last check can tell a kept score from the default of 0.
  row->songInfo()->BestScore->SetValue(1234);
  // Makes the song about to be deleted the current one, which forces the delete to choose another.
  // Glass Tide is the only other song Open builds.
  game::SongController::SetPlayingSong(kId);

  Tap(row->DeleteButton->gameObject());
  Seconds(0.2);
  ASSERT_TRUE(own->ConfirmPanel->activeSelf());
  EXPECT_NE(own->ConfirmText->text.find("My Song"), std::string::npos);
  Tap(own->ConfirmKeep->gameObject());
  Seconds(1);
  EXPECT_FALSE(own->ConfirmPanel->activeSelf());
  // Keep must never reach the importer, so its record of removals is still empty.
  EXPECT_TRUE(fake->removed.empty()) << "kept";
  EXPECT_TRUE(Listed(3));

  Tap(Row(3, "My Song")->DeleteButton->gameObject());
  Seconds(0.2);
  Tap(own->ConfirmDelete->gameObject());
  Seconds(0.5);
  EXPECT_EQ(fake->removed, std::vector<std::string>{kId});
  EXPECT_FALSE(std::filesystem::exists(data.path() / "Musics" / kId));
  EXPECT_FALSE(Listed(3));
  EXPECT_FALSE(Listed(0));
  // Passes when the lookup finds nothing and also when it answers with some other song.
  EXPECT_FALSE(game::SongList::GetSong(kId) && game::SongList::GetSong(kId)->AssetID == kId);
  EXPECT_EQ(game::SongController::PlayingSong->AssetID, "Glass Tide") << "the menu falls back to a song that exists";
  // Reads the score through a new preference object under the song's key, since the song itself
  // has left the list.
  EXPECT_EQ(game::KivIntPref("SongInfo_BestScore_" + kId, 0, true).GetValue(), 1234)
      << "a score the player earned stays, for the day the song comes back";
}

}  // namespace
}  // namespace tt::test

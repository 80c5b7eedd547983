/*
 * Runs song load requests against a local test HTTP server and checks what they report, what stays
 * in memory and what is left on disk. A request has up to two stages: the package is downloaded
 * into the Musics folder when it is not there, then opened to obtain an audio clip and a level
 * text. Request attaches recording handlers, starts the load and steps the world until a finish
 * report arrives, because the work advances with the world's steps and with real time. The stall
 * time-out is static, so the fixture shortens it for each test and sets it again afterwards.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "framework/assets/func_asset_bundle.h"
#include "level/onset_raw_data.h"
#include "tests/songs/songs_fixture.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;
using game::KivFuncAssetBundle;
using game::SongInfo;
using game::SongList;
using tt::test::StepRealtimeUntil;

namespace {

class SongLoadTest : public tt::test::SongsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it sets the download and shipped folders from which the
    // descriptions form their paths.
    SongsTest::SetUp();
    // 0.3 lets the stalled case end quickly, while the trickled download has to keep making
    // progress within it.
    SongInfo::DownloadLagTimeout = 0.3f;
    Build({Desc("Neon Skyline", false, server.BaseUrl()), Desc("Built In", true)});
    song = SongList::GetSong("Neon Skyline");
  }
  void TearDown() override {
    SongInfo::DownloadLagTimeout = 3.0f;
    SongsTest::TearDown();
  }

  struct Report {
    int starts = 0;
    std::vector<float> progress;
    // A list rather than a flag, so that a second finish report would show.
    std::vector<bool> finishes;
  };
  // Starts a load request with handlers that record its reports, and waits for its end.
  void Request(SongInfo& s, void (SongInfo::*load)(), Report& r, bool wait = true) {
    // The handlers keep a reference to r, so the report has to outlive the request. They are added
    // before the load starts, as reports can be sent inside that call.
    s.OnTotalStart += [&r] { ++r.starts; };
    s.OnTotalProcess += [&r](float p) { r.progress.push_back(p); };
    s.OnTotalFinish += [&r](bool ok) { r.finishes.push_back(ok); };
    (s.*load)();
    if (!wait) return;
    // A failed ASSERT returns from this helper alone; the calling test goes on, and its own check
    // of the finishes then fails.
    ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.finishes.empty(); }));
    world.Steps(3);  // and nothing more is reported
  }
  bool InDownloads(const std::string& name) const { return fs::exists(data.path() / "Musics" / name); }

  tt::test::TestHttpServer server;
  std::shared_ptr<SongInfo> song;
  engine::LogCapture log;
};

}  // namespace

// Guards the tests below: if this text stopped being playable, loads that should succeed would
// fail for a reason outside the loading itself.
TEST_F(SongLoadTest, TheTestOnsetTextIsPlayable) {
  EXPECT_TRUE(SongInfo::ParsePlayableOnset(tt::test::MakeOnsetText(), "test")) << log.Lines().size();
}

TEST_F(SongLoadTest, ADemoIsDownloadedThenLoadedWithOneStartAndOneFinish) {
  const std::string package = tt::test::MakeZip({{"demo.ogg", tt::test::MakeOgg(1.0f)}, {"demo.txt", tt::test::MakeOnsetText()}});
  // The package arrives in pieces of just over an eighth, so progress can be seen between start
  // and end: 800 bytes would give pieces of 101.
  server.Trickle("/Neon Skyline - demo.txt", package, package.size() / 8 + 1, 5);
  EXPECT_FALSE(song->IsDemoAvailable());
  Report r;
  Request(*song, &SongInfo::LoadDemo, r);
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.finishes, std::vector<bool>{true});
  // Progress is one scale for the whole request and may not fall. Reports are needed on both sides
  // of 0.7: the download fills the lower part and the loading the rest.
  EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
  EXPECT_TRUE(std::any_of(r.progress.begin(), r.progress.end(), [](float p) { return p > 0 && p < 0.7f; }));
  EXPECT_TRUE(std::any_of(r.progress.begin(), r.progress.end(), [](float p) { return p > 0.7f; }));
  EXPECT_LE(r.progress.back(), 1.0f);
  EXPECT_FALSE(song->IsDownloading);
  EXPECT_FALSE(song->IsLoading);
  EXPECT_TRUE(song->IsDemoAvailable());
  ASSERT_TRUE(song->IsDemoPlayable());
  EXPECT_FALSE(song->IsSongPlayable());
  EXPECT_NEAR(song->ClipDemo->length(), 1.0f, 0.01f);
  EXPECT_FLOAT_EQ(song->RawDataDemo->Bpm(), 120.0f);
  EXPECT_TRUE(song->DemoBundle);
  EXPECT_EQ(song->OnTotalFinish.size(), 0u);  // the request's handlers are gone

  // In memory and on the device: start and success at once, nothing downloaded or loaded.
  const int requests = server.RequestCount();
  Report again;
  // No step runs between this call and the checks, so both reports must have been sent before
  // LoadDemo returned.
  Request(*song, &SongInfo::LoadDemo, again, false);
  EXPECT_EQ(again.starts, 1);
  EXPECT_EQ(again.finishes, std::vector<bool>{true});
  EXPECT_FALSE(song->DemoLoader);
  world.Steps(3);
  EXPECT_EQ(server.RequestCount(), requests);
}

// The cases break different stages: the transfer, the opening of the package or the use of its
// contents. The outcome is the same for each: one start, one false, no file kept and a warning
// that tells the cause.
TEST_F(SongLoadTest, FailedLoadsReportFalseOnce) {
  const std::string wav = tt::test::MakeWav();
  server.Stall("/stall - demo.txt", tt::test::MakeSongPackage(), 50);
  server.Serve("/corrupt - demo.txt", "<html>this is not a package</html>");
  // This text is refused by the parser, while the one in the next package parses and is refused
  // afterwards. Both packages hold the same audio, so the text alone decides.
  server.Serve("/unparsable - demo.txt", tt::test::MakeZip({{"a.wav", wav}, {"a.txt", "120|0|no marks"}}));
  server.Serve("/unplayable - demo.txt", tt::test::MakeZip({{"a.wav", wav}, {"a.txt", "120|0|10|t|a|Tile#timestamp#1,2"}}));
  // The reverse case: the text is good and the audio is absent.
  server.Serve("/silent - demo.txt", tt::test::MakeZip({{"a.txt", tt::test::MakeOnsetText()}}));
  // Nothing broken stays in the download folder, so that the next request downloads it again.
  struct Case {
    const char* id;
    const char* logged;
  } cases[] = {
      {"missing", "failed"},  // 404
      {"stall", "stalled"},   // no progress for the time-out
      {"corrupt", "cannot be opened"},
      {"silent", "holds no audio"},
      {"unparsable", "cannot be parsed"},  // opens, but its text is no level
      {"unplayable", "cannot be played"},
  };
  for (const auto& c : cases) {
    // Otherwise a warning from an earlier case could satisfy the check below.
    log.Clear();
    auto d = Desc(c.id, false, server.BaseUrl());
    // Stands outside the catalogue: a description passed to Initialize is enough to make a song
    // loadable.
    SongInfo s;
    s.Initialize(*d);
    Report r;
    Request(s, &SongInfo::LoadDemo, r);
    EXPECT_EQ(r.starts, 1) << c.id;
    EXPECT_EQ(r.finishes, std::vector<bool>{false}) << c.id;
    EXPECT_FALSE(s.IsDemoPlayable()) << c.id;
    EXPECT_FALSE(s.IsDownloading || s.IsLoading) << c.id;
    EXPECT_FALSE(InDownloads(std::string(c.id) + " - demo")) << c.id;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << c.id;
  }
}

TEST_F(SongLoadTest, ADownloadWithAnUnplayableTextIsDownloadedAgainNextTime) {
  server.Serve("/mended - demo.txt",
               tt::test::MakeZip({{"a.wav", tt::test::MakeWav()}, {"a.txt", "120|0|10|t|a|Tile#timestamp#1,2"}}));
  auto d = Desc("mended", false, server.BaseUrl());
  SongInfo s;
  s.Initialize(*d);
  Report first;
  Request(s, &SongInfo::LoadDemo, first);
  EXPECT_EQ(first.finishes, std::vector<bool>{false});
  // The next request asks the server again (which may have mended it) instead of failing on the
  // kept file for ever.
  Report second;
  Request(s, &SongInfo::LoadDemo, second);
  EXPECT_EQ(second.finishes, std::vector<bool>{false});
  // One server request per load; a kept file would have left this at 1.
  EXPECT_EQ(server.RequestCount(), 2);
  EXPECT_FALSE(InDownloads("mended - demo"));
}

TEST_F(SongLoadTest, ALoadedBuiltInDemoIsUnloadedAndLoadedAgain) {
  fs::create_directories(shipped.path() / "Musics");
  // The file appears after the catalogue was built, so availability has to be looked up on disk at
  // the time of asking.
  tt::test::WriteFile(shipped.path() / "Musics" / "Built In - demo", tt::test::MakeSongPackage());
  auto builtIn = SongList::GetSong("Built In");
  EXPECT_TRUE(builtIn->IsDemoAvailable());
  Report first;
  Request(*builtIn, &SongInfo::LoadDemo, first);
  ASSERT_EQ(first.finishes, std::vector<bool>{true});
  // Holding both keeps the old objects alive after the song drops them. Their state can then be
  // read, and the new bundle cannot land at the old address and upset the inequality below.
  auto bundle = builtIn->DemoBundle;
  auto clip = builtIn->ClipDemo;
  Report second;
  // Unlike a downloaded demo, which is reused while its file exists, a built-in one is replaced
  // when requested again.
  Request(*builtIn, &SongInfo::LoadDemo, second);
  EXPECT_EQ(second.starts, 1);
  EXPECT_EQ(second.finishes, std::vector<bool>{true});
  EXPECT_TRUE(bundle->isUnloaded());
  EXPECT_FALSE(clip->isLoaded());
  EXPECT_NE(builtIn->DemoBundle, bundle);
  EXPECT_TRUE(builtIn->IsDemoPlayable());
  EXPECT_EQ(server.RequestCount(), 0);  // built-in songs never download
}

TEST_F(SongLoadTest, AGoneFileIsDownloadedAgainAndTheFullVersionWhenUnlocked) {
  // Value counts of 8 and 24 tell the two versions apart once loaded.
  server.Serve("/Neon Skyline - demo.txt", tt::test::MakeSongPackage(8));
  server.Serve("/Neon Skyline.txt", tt::test::MakeSongPackage(24));
  Report r1;
  Request(*song, &SongInfo::LoadDataGameplay, r1);  // locked: the demo
  ASSERT_EQ(r1.finishes, std::vector<bool>{true});
  EXPECT_TRUE(song->IsDemoPlayable());
  EXPECT_FALSE(InDownloads("Neon Skyline"));
  auto oldBundle = song->DemoBundle;

  // The demo is still loaded at this point, so the missing file alone must cause the new download.
  fs::remove(data.path() / "Musics" / "Neon Skyline - demo");
  Report r2;
  Request(*song, &SongInfo::LoadDemo, r2);
  EXPECT_EQ(r2.finishes, std::vector<bool>{true});
  EXPECT_TRUE(oldBundle->isUnloaded());
  EXPECT_TRUE(InDownloads("Neon Skyline - demo"));
  // One download for r1 and one for r2.
  EXPECT_EQ(server.RequestCount(), 2);

  // The unlock flag is what makes LoadDataGameplay switch from the demo to the full song.
  song->UnlockedSong->SetValue(true);
  Report r3;
  Request(*song, &SongInfo::LoadDataGameplay, r3);
  EXPECT_EQ(r3.finishes, std::vector<bool>{true});
  ASSERT_TRUE(song->IsSongPlayable());
  EXPECT_EQ(song->RawDataSong->GetMark("Tile")->GetValueVariableCount(), 24);
  EXPECT_TRUE(InDownloads("Neon Skyline"));
}

TEST_F(SongLoadTest, CancelInTheMiddleReportsNothingAndLeavesNoFile) {
  server.Stall("/Neon Skyline - demo.txt", tt::test::MakeSongPackage(), 200);
  // With 0 the stalled download is still running when the cancel comes; at 0.3 it could end by
  // itself and report false first.
  SongInfo::DownloadLagTimeout = 0;
  Report r;
  Request(*song, &SongInfo::LoadDemo, r, false);
  // Waits for real progress, so the cancel hits a transfer that has begun.
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.progress.empty() && r.progress.back() > 0; }));
  EXPECT_TRUE(song->IsDownloading);
  song->CancelDownloader();
  EXPECT_FALSE(song->IsDownloading);
  // The condition is never true, so this steps the world for the whole 0.2 and gives a late report
  // the chance to appear. The result is ignored on purpose.
  StepRealtimeUntil(world, [] { return false; }, 0.2);
  // Cancelling does not count as a failure: not even false is reported.
  EXPECT_TRUE(r.finishes.empty());
  EXPECT_FALSE(song->DemoDownloader);
  EXPECT_FALSE(InDownloads("Neon Skyline - demo"));
  EXPECT_EQ(r.starts, 1);
}

/*
 * Downloads song packages from a local HTTP server through KivAssetBundleDownloader and checks the
 * callbacks, the files left in the Musics folder and what KivFuncAssetBundle then finds. Start
 * passes callbacks that write into a Report, Run steps the world until an end is reported, and the
 * test then inspects the report and the disk. Success, failures, cancelling, stall time-outs, the
 * size limit and folders that cannot be written are covered. The data path and the settings are
 * global, so tests that change them set their own values first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/assets/asset_bundle.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"
#include "engine/net/web_request.h"
#include "framework/assets/asset_bundle_downloader.h"
#include "framework/assets/func_asset_bundle.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_http_server.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;
using game::KivAssetBundleDownloader;
using game::KivFuncAssetBundle;
using tt::test::StepRealtimeUntil;

namespace {

// An empty component, needed only as an owner on which a test can start the bundle-loading
// routine.
struct RoutineHost : engine::Behaviour {};

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() {
    engine::FileSystem::SetPersistentDataPath(data.path());
    // Called for its side effect: it creates the Musics folder. Files() would throw if that folder
    // did not exist.
    KivFuncAssetBundle::AssetBundleDataPath();
  }

  // The callbacks hold a reference to it, so a report must outlive its download. Ends are kept in
  // a list and not in a flag, so that a second report would show up.
  struct Report {
    int starts = 0;
    std::vector<float> progress;
    std::vector<bool> finishes;
  };
  // Starts a download and steps until it has reported its end (or maxSeconds pass).
  engine::Ref<KivAssetBundleDownloader> Start(const std::string& path, const std::string& assetID, Report& r,
                                             float lagTimeout = 3.0f) {
    // The callbacks for start, progress and finish go in that order, and lagTimeout is in seconds,
    // with 0 meaning no stall limit.
    return KivAssetBundleDownloader::DownloadAsset(
        server.Url(path), assetID, [&r] { ++r.starts; }, [&r](float p) { r.progress.push_back(p); },
        [&r](bool ok) { r.finishes.push_back(ok); }, lagTimeout);
  }
  // A failed ASSERT here leaves only Run, not the test that called it, so the caller's own checks
  // still follow.
  void Run(Report& r, double maxSeconds = 5.0) {
    ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.finishes.empty(); }, maxSeconds));
    world.Step();  // the downloader's object goes at the end of a frame
  }
  fs::path Musics() const { return data.path() / "Musics"; }
  // Folder iteration has no fixed order, so comparing the result with a list is sound for at most
  // one name. Temporary files are listed as well, which is how leftovers are found.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.path() / "Musics")) names.push_back(e.path().filename().string());
    return names;
  }

  // Members are destroyed in reverse order, so the data folder goes last, after the world and the
  // server that may still be using it.
  tt::test::TempDir data;
  tt::test::TestWorld world;
  tt::test::TestHttpServer server;
  engine::LogCapture log;
};

}  // namespace

TEST_F(DownloadTest, SavesThePackageUnderItsAssetId) {
  const std::string package = tt::test::MakeSongPackage();
  // A fifth of the size plus one gives at most five pieces: 1000 bytes would go out as four of 201
  // and one of 196. The short gaps let progress be seen between 0 and 1.
  server.Trickle("/Neon Skyline - demo.txt", package, package.size() / 5 + 1, 5);
  Report r;
  engine::Ref<KivAssetBundleDownloader> downloader = Start("/Neon Skyline - demo.txt", "Neon Skyline - demo", r);
  ASSERT_TRUE(downloader);
  // Checked before any step: the downloader, its object's name and its scene are already set when
  // DownloadAsset returns.
  EXPECT_TRUE(downloader->IsDownloading);
  EXPECT_EQ(downloader->gameObject()->name, "Neon Skyline - demo downloading...");
  // Living in the persistent scene keeps a download going when the scene that started it is
  // unloaded.
  EXPECT_EQ(downloader->gameObject()->scene(), world.world().persistentScene());
  Run(r);
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.finishes, std::vector<bool>{true});
  EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
  EXPECT_GE(r.progress.front(), 0.0f);
  EXPECT_LE(r.progress.back(), 1.0f);
  EXPECT_TRUE(std::any_of(r.progress.begin(), r.progress.end(), [](float p) { return p > 0 && p < 1; }));
  EXPECT_FALSE(downloader);  // destroyed once done
  EXPECT_EQ(tt::test::ReadFile(Musics() / "Neon Skyline - demo"), package);
  EXPECT_EQ(Files(), std::vector<std::string>{"Neon Skyline - demo"});  // no temporary left
  EXPECT_TRUE(KivFuncAssetBundle::IsExist("Neon Skyline - demo"));
}

TEST_F(DownloadTest, FailuresReportFalseOnceAndLeaveNoFile) {
  const std::string package = tt::test::MakeSongPackage();
  server.CloseEarly("/short.txt", package, package.size() / 2);
  server.Stall("/stall.txt", package, 100);
  // This package is served whole, so only its asset id can make the download fail.
  server.Serve("/evil.txt", package);
  struct Case {
    const char* path;
    const char* assetID;
  } cases[] = {
      {"/missing.txt", "missing"},  // 404
      {"/short.txt", "short"},      // connection closed mid-body
      {"/stall.txt", "stall"},      // no progress for the time-out
      {"/evil.txt", "../evil"},     // an id that would leave the folder
  };
  for (const auto& c : cases) {
    Report r;
    auto start = std::chrono::steady_clock::now();
    // The 0.3 s time-out keeps the stalled case short; the other three cases fail for reasons of
    // their own.
    engine::Ref<KivAssetBundleDownloader> downloader = Start(c.path, c.assetID, r, 0.3f);
    Run(r);
    // Comparing the whole list checks two things at once: the download failed, and it said so
    // exactly once.
    EXPECT_EQ(r.finishes, std::vector<bool>{false}) << c.path;
    EXPECT_FALSE(downloader) << c.path;
    if (std::string(c.path) == "/stall.txt") {
      // Only a lower bound, set just under 0.3 s: the time-out must not fire early, while a slow
      // machine may make it late.
      EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.29);
    }
  }
  EXPECT_TRUE(Files().empty());
  // Seen from Musics, "../evil" would land here, in the data folder itself.
  EXPECT_FALSE(fs::exists(data.path() / "evil"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stalled"));
}

TEST_F(DownloadTest, APackageThatCannotBeSavedIsKeptInMemoryAndStillLoads) {
  const std::string package = tt::test::MakeSongPackage();
  server.Serve("/One.txt", package);
  server.Serve("/Two.txt", package);
  struct Case {
    const char* setting;
    // Prepares a fresh folder so that saving into its Musics folder cannot work, each case in a
    // different way.
    std::function<void(const fs::path& folder)> spoil;
  } cases[] = {
      // Root may write anywhere, so a folder that is a file stands in for a read-only one there.
      {"read-only folder", [](const fs::path& f) { fs::create_directories(f / "Musics"); fs::permissions(f / "Musics", fs::perms::owner_read | fs::perms::owner_exec); }},
      {"download folder is a file", [](const fs::path& f) { tt::test::WriteFile(f / "Musics", "not a folder"); }},
      {"folders in the packages' place", [](const fs::path& f) {
         // The inner folder keeps each package's place occupied by a folder that is not empty,
         // which a plain remove cannot clear away for the file.
         for (const char* id : {"One", "Two"}) fs::create_directories(f / "Musics" / id / "inner");
       }},
  };
  for (const Case& c : cases) {
    tt::test::TempDir folder;
    // Must come before the path is set and used, because asking for the bundle path would create
    // an ordinary Musics folder.
    c.spoil(folder.path());
    engine::FileSystem::SetPersistentDataPath(folder.path());
    // A new capture for each case, so the count below covers only this folder's two downloads.
    engine::LogCapture warnings;
    for (const char* id : {"One", "Two"}) {
      Report r;
      Start(std::string("/") + id + ".txt", id, r);
      Run(r);
      // Failing to save is not a failed download: the finish callback still gets true, and the
      // package counts as existing.
      EXPECT_EQ(r.finishes, std::vector<bool>{true}) << c.setting << " " << id;
      EXPECT_TRUE(KivFuncAssetBundle::IsExist(id)) << c.setting;
    }
    // Nothing reached the disk (a root user could write the read-only folder; it is left alone then).
    if (getuid() != 0 || std::string(c.setting) != "read-only folder") {
      EXPECT_FALSE(fs::is_regular_file(folder.path() / "Musics" / "Two")) << c.setting;
      // Two packages could not be saved but only one warning is expected, so the second one must
      // not repeat it.
      EXPECT_EQ(warnings.Count(engine::LogLevel::Warning), 1) << c.setting;
      EXPECT_TRUE(warnings.Contains(engine::LogLevel::Warning, "kept in memory until the game quits")) << c.setting;
    }
    // The kept package opens as a saved one would.
    std::shared_ptr<engine::AssetBundle> bundle;
    // Kept apart from the bundle, since a load may end with a null bundle. Waiting on the bundle
    // alone would turn such a failure into a time-out.
    bool done = false;
    auto host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartRoutine(KivFuncAssetBundle::LoadBundleAsync(
        KivFuncAssetBundle::AssetBundleDataPath() + "Two", nullptr, nullptr, [&](std::shared_ptr<engine::AssetBundle> b) {
          bundle = std::move(b);
          done = true;
        }));
    ASSERT_TRUE(StepRealtimeUntil(world, [&] { return done; }));
    EXPECT_TRUE(bundle) << c.setting;
    // A package kept in memory has no file to remove, so Delete must drop the kept copy too, or
    // IsExist would go on finding it.
    KivFuncAssetBundle::Delete("Two");
    EXPECT_FALSE(KivFuncAssetBundle::IsExist("Two")) << c.setting;
    engine::Destroy(host->gameObject());
    fs::permissions(folder.path(), fs::perms::owner_all);
    // With write permission back on Musics, its contents can be deleted along with the temporary
    // folder. Where Musics is a plain file there is nothing to restore.
    if (fs::is_directory(folder.path() / "Musics")) fs::permissions(folder.path() / "Musics", fs::perms::owner_all);
  }
}

TEST_F(DownloadTest, TheStallTimeOutIsOptional) {
  // Gaps of 250 ms between chunks: longer than a 100 ms time-out, harmless without one.
  const std::string package = tt::test::MakeSongPackage();
  server.Trickle("/gappy.txt", package, package.size() / 3 + 1, 250);
  Report timed, untimed;
  // Both downloads run side by side from the same address and differ only in the time-out, so
  // nothing else explains their different ends. The first gap of 250 ms already exceeds 0.1 s.
  Start("/gappy.txt", "timed", timed, 0.1f);
  Start("/gappy.txt", "untimed", untimed, 0.0f);
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !timed.finishes.empty() && !untimed.finishes.empty(); }));
  EXPECT_EQ(timed.finishes, std::vector<bool>{false});
  EXPECT_EQ(untimed.finishes, std::vector<bool>{true});
  EXPECT_TRUE(KivFuncAssetBundle::IsExist("untimed"));
  EXPECT_FALSE(KivFuncAssetBundle::IsExist("timed"));
}

TEST_F(DownloadTest, CancelInTheMiddleReportsNothingAndWritesNothing) {
  server.Stall("/stall.txt", tt::test::MakeSongPackage(), 500);
  Report r;
  // With the stall limit off, the stalled transfer cannot end by itself, which leaves the cancel
  // as the only thing that stops it.
  engine::Ref<KivAssetBundleDownloader> downloader = Start("/stall.txt", "stall", r, 0.0f);
  // The downloader may not hold a request yet on the first frames, hence the null test. Waiting
  // for all 500 bytes puts the cancel in the middle of the body.
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return downloader->WebRequest && downloader->WebRequest->downloadedBytes() >= 500; }));
  // Held separately so that the request can still be questioned after the downloader has been
  // cancelled.
  auto request = downloader->WebRequest;
  downloader->CancelDownload();
  EXPECT_FALSE(downloader->IsDownloading);
  EXPECT_TRUE(request->isDone());  // aborted
  // Counted after the cancel, so any progress callback during the five steps below would change
  // the number.
  const size_t reports = r.progress.size();
  world.Steps(5);
  EXPECT_FALSE(downloader);
  EXPECT_TRUE(r.finishes.empty());
  EXPECT_EQ(r.progress.size(), reports);
  EXPECT_TRUE(Files().empty());
}

TEST_F(DownloadTest, ADownloadNeedsAFinishHandler) {
  // The start and progress callbacks may be null, as elsewhere, but without a finish callback the
  // call is refused at once: it returns null and logs an error.
  EXPECT_EQ(KivAssetBundleDownloader::DownloadAsset(server.Url("/x"), "x", nullptr, nullptr, nullptr, 1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "finish handler"));
}

TEST(KivFuncAssetBundle, FoldersAndAssetIds) {
  tt::test::TempDir data, shipped;
  // The "nested" folder does not exist yet, so asking for the bundle path has to create both
  // levels.
  engine::FileSystem::SetPersistentDataPath(data.path() / "nested");
  engine::FileSystem::SetStreamingAssetsPath(shipped.path());
  EXPECT_EQ(KivFuncAssetBundle::AssetBundleDataPath(), (data.path() / "nested" / "Musics").string() + "/");
  EXPECT_TRUE(fs::is_directory(data.path() / "nested" / "Musics"));
  EXPECT_EQ(KivFuncAssetBundle::StreamingDataPath(), (shipped.path() / "Musics").string() + "/");

  // Dots are fine inside or at the start of an id; only ids that are nothing but "." or ".." are
  // refused for their dots alone.
  for (const char* ok : {"Neon Skyline", "Neon Skyline - demo", "a...b", ".hidden"})
    EXPECT_TRUE(KivFuncAssetBundle::IsValidAssetID(ok)) << ok;
  // The last entry is built with an explicit length of 3 to keep its zero byte. Built from a plain
  // literal it would end at the zero and become "a", a harmless id.
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../x", "a/b", "/abs", "a\\b", std::string("a\0b", 3)})
    EXPECT_FALSE(KivFuncAssetBundle::IsValidAssetID(bad)) << bad;

  // Delete takes the package and its companion, and nothing outside the folder.
  tt::test::WriteFile(data.path() / "nested" / "Musics" / "A", "a");
  tt::test::WriteFile(data.path() / "nested" / "Musics" / "A.txt", "a");
  tt::test::WriteFile(data.path() / "nested" / "outside", "keep");
  // From Musics this id points at the file written just above, so a Delete that did not check the
  // id would remove it.
  KivFuncAssetBundle::Delete("../outside");
  KivFuncAssetBundle::Delete("A");
  EXPECT_FALSE(KivFuncAssetBundle::IsExist("A"));
  EXPECT_FALSE(fs::exists(data.path() / "nested" / "Musics" / "A.txt"));
  EXPECT_TRUE(fs::exists(data.path() / "nested" / "outside"));
  // The file is there, as the line above shows, yet the id is refused, so the answer is still
  // false.
  EXPECT_FALSE(KivFuncAssetBundle::IsExist("../outside"));
  // Null package data is reported as a failed save.
  EXPECT_FALSE(KivFuncAssetBundle::SaveAssetBundle(nullptr, "A"));
}

// A headless world ticks far faster than real time; the stall time-out must not count its
// simulated seconds (a steady 100 ms between chunks used to read as a stall of many seconds).
TEST_F(DownloadTest, TheStallTimeOutRunsOnTheWallClockWhateverTheWorldsClockDoes) {
  const std::string package = tt::test::MakeSongPackage();
  // A quarter of the size plus one gives at most four pieces. At 100 ms apart, each gap is a tenth
  // of the 1 s time-out in wall-clock time.
  server.Trickle("/steady.txt", package, package.size() / 4 + 1, 100);
  Report r;
  Start("/steady.txt", "steady", r, 1.0f);
  const auto start = std::chrono::steady_clock::now();
  // The loop steps the world by hand because it needs simulated time to run ahead. The five-second
  // bound is on the wall clock and ends the loop if the download never reports.
  while (r.finishes.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    // With at least 1 ms of sleep per frame, a gap of 100 ms can span up to 100 frames, or 50
    // simulated seconds, far more than the 1 s limit.
    world.Step(0.5);  // half a second of the world's real time per frame
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(r.finishes, std::vector<bool>{true});
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "stalled"));
}

TEST_F(DownloadTest, APackageOverTheSizeLimitFailsAndLeavesNoFile) {
  // The package has to be larger than this for the test to mean anything. The downloader takes its
  // limit from the global settings, so the value is set before Start.
  engine::Settings::Set("downloadMaxMegabytes", "0.001");  // about 1 KB
  server.Serve("/big.txt", tt::test::MakeSongPackage());
  Report r;
  Start("/big.txt", "big", r);
  Run(r);
  // Cleared before the checks, so the tiny limit does not carry over into later tests.
  engine::Settings::Clear();
  EXPECT_EQ(r.finishes, std::vector<bool>{false});
  EXPECT_TRUE(Files().empty());  // neither the package nor its temporary
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "larger than the limit"));
}

/*
 * Builds zip packages in a temporary directory, opens them through asynchronous requests and
 * checks which assets come out and which packages are refused. The usual path is Open, then
 * LoadAllAssetsAsync, then stepping the world in real time until the request is done, since
 * decoding runs off the main thread. Assets are read after that point. Other tests follow what
 * unloading does to assets still held, and what happens when the world ends during a load.
 */
#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;
using engine::AssetBundle;
using tt::test::StepRealtimeUntil;

namespace {
// Returns the request whether opening worked or not, so callers must look at assetBundle() or
// error(). The wait is an EXPECT because a fatal ASSERT can only be used in a function returning
// void; after a timeout the request comes back unfinished.
std::shared_ptr<engine::AssetBundleCreateRequest> Open(tt::test::TestWorld& world, const fs::path& path) {
  auto request = AssetBundle::LoadFromFileAsync(path);
  EXPECT_TRUE(StepRealtimeUntil(world, [&] { return request->isDone(); }));
  return request;
}
}  // namespace

TEST(AssetBundle, OpensAndLoadsTheTextAndTheDecodedAudio) {
  tt::test::TestWorld world;
  tt::test::TempDir dir;
  const std::string text = tt::test::MakeOnsetText();
  // The entry is called track.ogg in both rounds although the first holds WAV bytes, so the
  // decoder has to be chosen by content and not by extension.
  for (const auto& audio : {tt::test::MakeWav(), tt::test::MakeOgg()}) {
    fs::path path = dir.path() / "Neon Skyline - demo";
    tt::test::WriteFile(path, tt::test::MakeZip({{"music/", ""}, {"music/track.ogg", audio}, {"onset.txt", text}}));
    auto open = Open(world, path);
    ASSERT_TRUE(open->assetBundle()) << open->error();
    auto bundle = open->assetBundle();
    EXPECT_EQ(bundle->name(), "Neon Skyline - demo");

    auto load = bundle->LoadAllAssetsAsync();
    EXPECT_FALSE(load->isDone());  // runs off the main thread
    ASSERT_TRUE(StepRealtimeUntil(world, [&] { return load->isDone(); }));
    ASSERT_EQ(load->allAssets().size(), 2u);  // the unknown entry is not an asset
    // The audio is expected at index 0 and the text at index 1. These pointers also keep both
    // objects alive through the unload below.
    auto clip = std::dynamic_pointer_cast<engine::AudioClip>(load->allAssets()[0]);
    auto onset = std::dynamic_pointer_cast<engine::TextAsset>(load->allAssets()[1]);
    ASSERT_TRUE(clip && onset);
    EXPECT_EQ(clip->name(), "track");
    EXPECT_GT(clip->frames(), 0u);
    EXPECT_EQ(onset->text(), text);

    // Passing true unloads the assets along with the package. They then report isLoaded() as
    // false, yet memory that a holder still refers to must not be freed.
    auto unload = bundle->UnloadAsync(true);
    EXPECT_TRUE(StepRealtimeUntil(world, [&] { return unload->isDone(); }));
    EXPECT_TRUE(bundle->isUnloaded());
    EXPECT_FALSE(clip->isLoaded());
    EXPECT_FALSE(onset->isLoaded());
    EXPECT_GT(clip->frames(), 0u);  // a holder's data stays valid
  }
}

TEST(AssetBundle, UnloadingWithoutItsAssetsKeepsThemLoaded) {
  tt::test::TestWorld world;
  tt::test::TempDir dir;
  tt::test::WriteFile(dir.path() / "p", tt::test::MakeSongPackage());
  auto bundle = Open(world, dir.path() / "p")->assetBundle();
  ASSERT_TRUE(bundle);
  auto load = bundle->LoadAllAssetsAsync();
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return load->isDone(); }));
  bundle->UnloadAsync(false);
  for (const auto& a : load->allAssets()) EXPECT_TRUE(a->isLoaded());
  // The request must still complete, with an empty list, so that a caller waiting on isDone() does
  // not hang.
  auto again = bundle->LoadAllAssetsAsync();  // an unloaded package loads nothing
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return again->isDone(); }));
  EXPECT_TRUE(again->allAssets().empty());
}

TEST(AssetBundle, RefusesFilesThatAreNotSongPackages) {
  tt::test::TestWorld world;
  tt::test::TempDir dir;
  std::string package = tt::test::MakeSongPackage();
  // The error field is text searched for inside the reported message, so the wording around it can
  // change without breaking a row. The oversized text is 17 << 20 = 17,825,792 bytes of one
  // repeated character, which deflates to a small package; the limit therefore has to apply to the
  // unpacked size.
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"garbage", "<html>404 Not Found</html>", "Not a zip archive"},
      {"empty", "", "Not a zip archive"},
      {"truncated", package.substr(0, package.size() / 2), ""},
      {"no audio", tt::test::MakeZip({{"a.txt", "1|2|3|4|5|6"}}), "no audio"},
      {"no text", tt::test::MakeZip({{"a.wav", tt::test::MakeWav()}}), "no text"},
      {"broken audio", tt::test::MakeZip({{"a.ogg", "OggS" + std::string(100, 'x')}, {"a.txt", "t"}}), "a.ogg"},
      // A package holds one audio entry and one text, nothing else: six texts of 400 MB of
      // zeros made a 3 MB package that took gigabytes to open.
      {"other entry", tt::test::MakeZip({{"a.wav", tt::test::MakeWav()}, {"notes.md", "x"}}), "notes.md"},
      {"two texts", tt::test::MakeZip({{"a.txt", "t"}, {"a.wav", tt::test::MakeWav()}, {"b.txt", "t"}}),
       "more entries than one audio and one text"},
      {"two audio", tt::test::MakeZip({{"a.wav", tt::test::MakeWav()}, {"b.wav", tt::test::MakeWav()}}),
       "more than one audio entry"},
      {"text bomb", tt::test::MakeZip({{"a.wav", tt::test::MakeWav()}, {"a.txt", std::string(17 << 20, '0')}}),
       "entry too large: a.txt"},
  };
  for (const auto& c : cases) {
    // The row's label doubles as the file name, giving each case its own file.
    fs::path path = dir.path() / c.what;
    tt::test::WriteFile(path, c.bytes);
    auto open = Open(world, path);
    EXPECT_EQ(open->assetBundle(), nullptr) << c.what;
    EXPECT_NE(open->error().find(c.error), std::string::npos) << c.what << ": " << open->error();
  }
  // A missing file also ends as a finished request with a null bundle.
  auto missing = Open(world, dir.path() / "does not exist");
  EXPECT_EQ(missing->assetBundle(), nullptr);
}

TEST(AssetBundle, EntryNamesNeverBecomePaths) {
  tt::test::TestWorld world;
  tt::test::TempDir dir;
  fs::create_directories(dir.path() / "inner");
  // Taken relative to the package path inner/p, the first entry would land in the temporary
  // directory itself, which is where the check below looks. The second would be an absolute path.
  tt::test::WriteFile(dir.path() / "inner" / "p",
                      tt::test::MakeZip({{"../../escape.wav", tt::test::MakeWav()}, {"/abs/onset.txt", "t"}}));
  auto bundle = Open(world, dir.path() / "inner" / "p")->assetBundle();
  ASSERT_TRUE(bundle);
  auto load = bundle->LoadAllAssetsAsync();
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return load->isDone(); }));
  // Names keep just the last path component without its extension: ../../escape.wav becomes escape
  // and /abs/onset.txt becomes onset.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"escape", "onset"}));
  EXPECT_FALSE(fs::exists(dir.path() / "escape.wav"));
  EXPECT_FALSE(fs::exists("/abs"));
}

TEST(AssetBundle, ProgressRisesAndAWorldMayEndMidLoad) {
  // The directory is declared outside the inner block so that it outlives the world, whose loader
  // may still be working on the package when the block ends.
  tt::test::TempDir dir;
  tt::test::WriteFile(dir.path() / "p", tt::test::MakeZip({{"a.ogg", tt::test::MakeOgg(8.0f, 44100, 2)}, {"a.txt", "t"}}));
  {
    tt::test::TestWorld world;
    auto bundle = Open(world, dir.path() / "p")->assetBundle();
    ASSERT_TRUE(bundle);
    auto load = bundle->LoadAllAssetsAsync();
    std::vector<float> seen;
    // Progress is sampled at each check, including the one that finds the request done. The sort
    // check accepts equal neighbours, so progress may stand still but must not fall.
    ASSERT_TRUE(StepRealtimeUntil(world, [&] {
      seen.push_back(load->progress());
      return load->isDone();
    }));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    bundle->LoadAllAssetsAsync();  // still decoding when the world goes: it is stopped and joined
  }
}

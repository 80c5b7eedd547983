/*
 * Loads packages written into a temporary data folder and checks what the loader reports through
 * its callbacks. A test writes a file, starts a load whose callbacks fill a Report, then steps the
 * world in real time until the awaited callback shows up in it. The three cases are a complete
 * load, a file that is no package, and a load cancelled halfway.
 */
#include "framework/assets/asset_bundle_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fs/file_system.h"
#include "tests/support/realtime_steps.h"
#include "tests/support/test_packages.h"

namespace fs = std::filesystem;
using game::AssetList;
using game::KivAssetBundleLoader;
using game::KivFuncAssetBundle;
using tt::test::StepRealtimeUntil;

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so data already has its path here.
  LoaderTest() { engine::FileSystem::SetPersistentDataPath(data.path()); }

  // Keeps every callback value instead of a flag, so a test can tell one call from two, and a
  // finish without assets from no finish at all.
  struct Report {
    int starts = 0;
    std::vector<float> progress;
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
    std::vector<std::optional<AssetList>> finishes;
  };
  // The callbacks hold r by reference, so the Report must outlive the load.
  engine::Ref<KivAssetBundleLoader> Start(const std::string& assetID, Report& r) {
    return KivAssetBundleLoader::LoadAsset(
        KivFuncAssetBundle::AssetBundleDataPath() + assetID, assetID, [&r] { ++r.starts; },
        [&r](float p) { r.progress.push_back(p); }, [&r](std::shared_ptr<engine::AssetBundle> b) { r.bundles.push_back(b); },
        [&r](std::optional<AssetList> a) { r.finishes.push_back(std::move(a)); });
  }
  void Write(const std::string& name, const std::string& bytes) {
    tt::test::WriteFile(KivFuncAssetBundle::AssetBundleDataPath() + name, bytes);
  }

  // Declared first and therefore destroyed last, after the world that loads from it.
  tt::test::TempDir data;
  tt::test::TestWorld world;
  engine::LogCapture log;
};

}  // namespace

TEST_F(LoaderTest, LoadsEveryAssetWithProgressInTwoBands) {
  const std::string text = tt::test::MakeOnsetText();
  // The entry order must not matter to LoadObject.
  Write("text first", tt::test::MakeZip({{"a.txt", text}, {"a.ogg", tt::test::MakeOgg(2.0f)}}));
  Write("audio first", tt::test::MakeZip({{"a.ogg", tt::test::MakeOgg(2.0f)}, {"a.txt", text}}));
  for (const char* id : {"text first", "audio first"}) {
    Report r;
    engine::Ref<KivAssetBundleLoader> loader = Start(id, r);
    EXPECT_TRUE(loader->IsLoading);
    EXPECT_EQ(loader->gameObject()->name, std::string(id) + " loading...");
    ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.finishes.empty(); }));
    // The loader goes away after finishing; the Ref held here does not keep it alive and must then
    // test false.
    world.Step();
    EXPECT_FALSE(loader);
    EXPECT_EQ(r.starts, 1);
    ASSERT_EQ(r.bundles.size(), 1u);
    ASSERT_TRUE(r.bundles[0]);
    ASSERT_EQ(r.finishes.size(), 1u);
    ASSERT_TRUE(r.finishes[0]);
    const AssetList& assets = *r.finishes[0];
    auto onset = KivFuncAssetBundle::LoadObject<engine::TextAsset>(assets);
    auto clip = KivFuncAssetBundle::LoadObject<engine::AudioClip>(assets);
    ASSERT_TRUE(onset && clip) << id;
    EXPECT_EQ(onset->text(), text);
    EXPECT_NEAR(clip->length(), 2.0f, 0.01f);

    // Sorted still allows equal neighbours. The first two checks would pass on an empty list, so
    // the third also proves that progress was reported, including the upper band from 0.75 on.
    EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
    EXPECT_TRUE(std::all_of(r.progress.begin(), r.progress.end(), [](float p) { return p >= 0 && p <= 1; }));
    EXPECT_TRUE(std::any_of(r.progress.begin(), r.progress.end(), [](float p) { return p >= 0.75f; }));

    // Assets of an unloaded package no longer count.
    auto unload = r.bundles[0]->UnloadAsync(true);
    EXPECT_EQ(KivFuncAssetBundle::LoadObject<engine::AudioClip>(assets), nullptr);
  }
}

TEST_F(LoaderTest, ABrokenPackageIsDeletedSoItIsDownloadedAgain) {
  Write("broken", "<html>Not Found</html>");
  Write("broken.txt", "companion");
  Report r;
  Start("broken", r);
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.finishes.empty(); }));
  // The bundle callback still runs once, with null, and the finish callback follows with an empty
  // optional.
  EXPECT_EQ(r.bundles, std::vector<std::shared_ptr<engine::AssetBundle>>{nullptr});
  ASSERT_EQ(r.finishes.size(), 1u);
  EXPECT_FALSE(r.finishes[0]);
  EXPECT_FALSE(KivFuncAssetBundle::IsExist("broken"));
  EXPECT_FALSE(KivFuncAssetBundle::IsExist("broken.txt"));
  // Opening the package failed, so progress must stay out of the band above 0.75 that belongs to
  // the assets.
  EXPECT_TRUE(std::all_of(r.progress.begin(), r.progress.end(), [](float p) { return p <= 0.75f; }));
}

TEST_F(LoaderTest, CancelReportsNothing) {
  Write("p", tt::test::MakeZip({{"a.ogg", tt::test::MakeOgg(4.0f)}, {"a.txt", "t"}}));
  Report r;
  engine::Ref<KivAssetBundleLoader> loader = Start("p", r);
  ASSERT_TRUE(StepRealtimeUntil(world, [&] { return !r.bundles.empty(); }));  // now loading the assets
  loader->CancelLoad();
  EXPECT_FALSE(loader->IsLoading);
  // The predicate never holds, so this runs out its 0.3 limit and gives a late callback time to
  // arrive.
  StepRealtimeUntil(world, [] { return false; }, 0.3);
  EXPECT_FALSE(loader);
  EXPECT_TRUE(r.finishes.empty());
  EXPECT_TRUE(KivFuncAssetBundle::IsExist("p"));  // a cancelled load deletes nothing
}

// The songs the build ships: every recipe's two packages where the game and the song server look
// for them, playable and within length; the catalogue lists each exactly as its recipe says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_decoder.h"
#include "engine/core/resources.h"
#include "engine/core/random.h"
#include "framework/util/random.h"
#include "level/level_layout.h"
#include "level/tile_switch_param.h"
#include "tests/tools/song_checks.h"
#include "tests/support/test_packages.h"
#include "tools/songsynth/recipe.h"
#include "tools/songsynth/song_builder.h"

namespace {

namespace fs = std::filesystem;

// Loads the recipes from the source tree, not from the build's output, so the tests compare what
// was shipped with what was asked for.
std::vector<songsynth::Recipe> Recipes() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(TT_SOURCE_DIR) / "tools/songsynth/recipes"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes the order of checks and printed lines
  // repeatable.
  std::sort(files.begin(), files.end());
  std::vector<songsynth::Recipe> out;
  for (const auto& f : files) out.push_back(songsynth::LoadRecipe(f));
  return out;
}

// A missing file reads as empty text, which the parser rejects with an exception, so the calling
// test fails.
nlohmann::json ReadJson(const fs::path& path) { return nlohmann::json::parse(tt::test::ReadFile(path)); }

// Checks each recipe's full and demo package through the same steps: open it as the engine does,
// inspect the zip entries, check the level, then decode the audio and compare it with the text.
TEST(ShippedSongs, EveryRecipeShipsTwoPlayablePackages) {
  auto recipes = Recipes();
  // Without a minimum, an empty recipe folder would let the loop pass with nothing checked.
  ASSERT_GE(recipes.size(), 9u);
  for (const auto& r : recipes) {
    SCOPED_TRACE(r.id);
    auto naming = r.builtin ? songsynth::PackageNaming::Builtin : songsynth::PackageNaming::Server;
    fs::path folder = r.builtin ? fs::path(TT_ASSETS_DIR) / "Musics" : fs::path(TT_BINARY_DIR) / "songserver";
    // file is the package's name on disk and depends on the naming scheme. entry is the base name
    // of the .ogg and .txt inside, the same under both schemes.
    struct Version {
      std::string file, entry;
      double minSeconds, maxSeconds;
    } versions[] = {{songsynth::FullPackageName(r.id, naming), r.id, 120, 180},
                    {songsynth::DemoPackageName(r.id, naming), r.id + " - demo", 30, 40}};
    for (const auto& v : versions) {
      SCOPED_TRACE(v.file);
      std::string bytes = tt::test::ReadFile(folder / v.file);
      ASSERT_FALSE(bytes.empty()) << "missing " << (folder / v.file);
      std::string error;
      ASSERT_TRUE(engine::AssetBundle::OpenFromMemory(v.entry, bytes, error)) << error;
      auto zip = tt::test::ReadZip(folder / v.file);
      ASSERT_EQ(zip.bytes.size(), 2u);
      // Exactly one stored entry, the audio, means that the text must be compressed.
      EXPECT_EQ(zip.stored, std::vector<std::string>{v.entry + ".ogg"});
      auto read = tt::test::ReadOnsetText(zip.bytes[v.entry + ".txt"]);
      // Has to stop here on failure, because level is null when the text did not parse.
      ASSERT_TRUE(read.error.empty()) << read.error;
      for (const auto& breach : tt::test::LevelRuleBreaches(*read.level)) ADD_FAILURE() << breach;
      float seconds = read.level->RawData->RunDuration();
      EXPECT_GE(seconds, v.minSeconds);
      EXPECT_LE(seconds, v.maxSeconds);
      EXPECT_FLOAT_EQ(read.level->RawData->Bpm(), static_cast<float>(r.tempo));
      auto clip = engine::DecodeAudio(v.entry, zip.bytes[v.entry + ".ogg"], error);
      ASSERT_TRUE(clip) << error;
      // The length announced by the text and that of the decoded audio may differ by 50 ms.
      EXPECT_NEAR(clip->length(), seconds, 0.05);
      // Measured on the decoded samples, since lossy coding can push peaks above those of the
      // source.
      float peak = 0;
      for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
      EXPECT_LE(peak, songsynth::kEncodedPeakCeiling);
      // Only full versions pass this test, so each song is printed once; 150 s shows as 2:30. The
      // tile count leaves out entry 0, which the level rules skip too.
      if (v.minSeconds > 100)
        std::printf("  %-20s %-4s %3.0f BPM  %-9s %d:%02d  %d tiles\n", r.title.c_str(), r.category.c_str(), r.tempo,
                    r.keyName.c_str(), static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60,
                    read.level->TileCount() - 1);
    }
  }
}

TEST(ShippedSongs, AFreshRunStartsGently) {
  // The run starts on the centre line; the first tile off it (after the second of free time) is not
  // on the lane's edge and needs no dash: it is reached during one hop at well under the 1.4 units
  // a second of a held steering key, whatever the layout's draws.
  engine::Resources::SetRoot(fs::path(TT_ASSETS_DIR) / "resources");
  auto param = game::TileSwitchParam::Load();
  ASSERT_TRUE(param);
  std::vector<fs::path> files;
  for (const fs::path& folder : {fs::path(TT_ASSETS_DIR) / "Musics", fs::path(TT_BINARY_DIR) / "songserver"})
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  // Two packages for each of at least nine recipes.
  ASSERT_GE(files.size(), 18u);
  for (const fs::path& f : files) {
    auto zip = tt::test::ReadZip(f);
    std::string text;
    // Takes the text by its suffix, as the entry name differs between full and demo packages.
    for (const auto& [name, bytes] : zip.bytes)
      if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") text = bytes;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(f.filename().string() + ", seed " + std::to_string(seed));
      // Parsed again for every seed, because the layout writes tile positions into the level.
      auto read = tt::test::ReadOnsetText(text);
      ASSERT_TRUE(read.error.empty()) << read.error;
      // Both generators are seeded, so the seed named in a failure reproduces its layout.
      engine::Random::InitState(seed);  // the layout's draws
      game::KivRandom::SetSeed(seed);
      game::LayOutLevel(*read.level, *param, 0);
      const auto& tiles = *read.level->DataTiles;
      // Starting at 1 skips entry 0 and keeps tiles[i - 1] valid below. The loop passes over tiles
      // up to 1 s and those on the centre line.
      size_t i = 1;
      while (i < tiles.size() && (tiles[i].timestamp <= 1 || tiles[i].xPosition == 0)) ++i;
      // Also fails if the layout never leaves the centre line, as there would be nothing to
      // measure.
      ASSERT_LT(i, tiles.size());
      const float x = std::fabs(tiles[i].xPosition), hop = tiles[i].timestamp - tiles[i - 1].timestamp;
      EXPECT_LE(x, 0.95f) << "tile " << i;
      // Sideways distance over hop time gives the speed needed: after a 0.5 s hop, the limit of
      // 1.2 allows a move of 0.6 units.
      EXPECT_LE(x * param->tileGenerateRange / hop, 1.2f) << "tile " << i << " at " << tiles[i].xPosition << " after " << hop << " s";
    }
  }
}

TEST(ShippedSongs, CatalogueDescribesEveryRecipeWithAddressesOnTheSongServer) {
  auto catalogue = ReadJson(fs::path(TT_SOURCE_DIR) / "assets/resources/songs.json");
  ASSERT_EQ(catalogue.at("type"), "SongCatalogue");
  const auto& songs = catalogue.at("Songs");
  auto recipes = Recipes();
  // Equal counts, a recipe found for each id and distinct keys together make the match one to one:
  // a repeated id would repeat its recipe's key and shrink the key set.
  ASSERT_EQ(songs.size(), recipes.size());
  EXPECT_EQ(songs[0].at("AssetID"), "Neon Skyline") << "the first song is the default one";
  // The download addresses are not stored: the catalogue builds them from the song server setting.
  const std::set<std::string> fields = {"AssetID", "SongName", "Author", "Category", "CoinUnlock", "IsBuiltin"};
  int builtin = 0;
  std::set<std::string> categories, keys;
  // Both start beyond any real tempo, so the first song replaces them.
  double slowest = 1e9, fastest = 0;
  for (const auto& s : songs) {
    std::string id = s.at("AssetID");
    SCOPED_TRACE(id);
    std::set<std::string> have;
    for (const auto& [k, _] : s.items()) have.insert(k);
    // Comparing whole sets catches an extra field as well as a missing one.
    EXPECT_EQ(have, fields);
    auto r = std::find_if(recipes.begin(), recipes.end(), [&](const auto& x) { return x.id == id; });
    ASSERT_NE(r, recipes.end()) << "no recipe";
    EXPECT_EQ(s.at("SongName"), r->title);
    EXPECT_EQ(s.at("Author"), r->author);
    EXPECT_EQ(s.at("Category"), r->category);
    EXPECT_EQ(s.at("IsBuiltin"), r->builtin);
    EXPECT_GT(s.at("CoinUnlock").get<int>(), 0);
    // Songs are found by substring: no id may hide inside another.
    for (const auto& o : songs) {
      std::string other = o.at("AssetID");
      if (other != id) {
        // An id such as "Neon" would fail here, since it is found at position 0 of "Neon Skyline".
        EXPECT_EQ(other.find(id), std::string::npos) << other;
      }
    }
    builtin += r->builtin;
    categories.insert(r->category);
    keys.insert(r->keyName);
    slowest = std::min(slowest, r->tempo);
    fastest = std::max(fastest, r->tempo);
  }
  EXPECT_EQ(builtin, 3);
  EXPECT_EQ(categories, (std::set<std::string>{"POP", "EDM", "MORE"}));
  EXPECT_EQ(keys.size(), songs.size()) << "every song in its own key";
  // The catalogue has to span a range of tempos: at least one song at 95 BPM or slower and one at
  // 145 or faster.
  EXPECT_LE(slowest, 95);
  EXPECT_GE(fastest, 145);
}

}  // namespace

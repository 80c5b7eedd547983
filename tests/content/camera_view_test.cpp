// Whole runs of every shipped song at two phone sizes, played by the bot headless: on every frame
// of the run the character and the tile it hops to next are inside the gameplay camera's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "arena/arena_controller.h"
#include "arena/tile_controller.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input_simulator.h"
#include "engine/render/camera.h"
#include "flow/autoplay_run.h"
#include "framework/util/random.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "level/onset_raw_data.h"
#include "run/gameplay_config_fields.h"
#include "run/gameplay_status.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_packages.h"
#include "tests/support/test_world.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The file name labels failures. The parsed onset data is shared, so the many runs of one song
// reuse a single parse.
struct Package {
  std::string name;
  std::shared_ptr<const OnsetRawData> raw;
};

// Every package the build ships, built in or for the song server, with its onset text read.
std::vector<Package> ShippedPackages() {
  // Failures here are EXPECTs because the function returns a value and gtest's ASSERT needs a void
  // one. A file that can't be opened or parsed is reported and left out, and the rest are still
  // played.
  std::vector<fs::path> files;
  for (const fs::path& folder : {fs::path(TT_ASSETS_DIR) / "Musics", fs::path(TT_BINARY_DIR) / "songserver"})
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  // A directory iterator gives no fixed order, so sorting keeps the order of the runs the same
  // from one machine to the next.
  std::sort(files.begin(), files.end());
  std::vector<Package> out;
  for (const fs::path& f : files) {
    std::string error;
    auto bundle = engine::AssetBundle::OpenFromMemory(f.stem().string(), tt::test::ReadFile(f), error);
    EXPECT_TRUE(bundle) << f << ": " << error;
    // A package without a text entry is skipped without a failure of its own. The size check in
    // the test catches a list that shrinks too far.
    if (!bundle || !bundle->TextEntry()) continue;
    auto parsed = OnsetRawData::Parse(bundle->TextEntry()->bytes);
    EXPECT_TRUE(parsed.data) << f;
    if (parsed.data) out.push_back({f.filename().string(), parsed.data});
  }
  return out;
}

class CameraViewTest : public tt::test::PrefsTest {
 protected:
  // The base fixture goes first, so the reset of the run state and config and the scene
  // registration happen on top of its set-up. The scene has to be registered before
  // AutoplayRun::Play starts a run.
  void SetUp() override {
    PrefsTest::SetUp();
    GameplayStatus::Reset();
    GameplayConfigFields::ResetInstance();
    content::RegisterGameplayScene();
  }
  // PlayingSong is static and holds preference objects, so it is dropped before the base fixture
  // tears down and can't leak into the next test.
  void TearDown() override {
    SongController::PlayingSong.reset();
    GameplayStatus::Reset();
    PrefsTest::TearDown();
  }
  // Makes a fresh song for each run, so no best score held in a SongInfo object is carried along.
  // The onset data goes in directly as RawDataDemo.
  void Use(const Package& p) {
    auto song = std::make_shared<SongInfo>();
    song->AssetID = "Camera Test";
    song->UnlockedSong = std::make_unique<KivBoolPref>("SongInfo_Unlocked_Camera Test", false);
    song->BestScore = std::make_unique<KivIntPref>("SongInfo_BestScore_Camera Test", 0);
    song->RawDataDemo = p.raw;
    SongController::PlayingSong = song;
  }

  // Must stay declared above input, whose initialiser installs the simulator into this world.
  // Members are initialised in declaration order.
  tt::test::TestWorld tw;
  engine::InputSimulator& input = engine::InputSimulator::Install(tw.world());
};

// Searches by the Index a tile carries, not by its position in the list. Gives null when no tile
// in the list has that index, and the caller then checks the character alone.
TileController* TileAt(GameplayController& c, int index) {
  for (TileController* t : c.ArenaController->TileControllers)
    if (t->Index == index) return t;
  return nullptr;
}

// Inside the frame, with room on the sides (half a character).
bool InFrame(const glm::vec3& v, float sideMargin) {
  // Viewport coordinates run from 0 to 1 across the frame, and z must be positive because a point
  // behind the camera can still project into that range. A margin of 0.06 accepts x from 0.06 to
  // 0.94; y has no margin.
  return v.z > 0 && v.x >= sideMargin && v.x <= 1 - sideMargin && v.y >= 0 && v.y <= 1;
}

}  // namespace

TEST_F(CameraViewTest, TheCharacterAndTheNextTileStayInViewForWholeRuns) {
  constexpr uint64_t kSeeds = 4;
  const auto packages = ShippedPackages();
  // Stops an empty or half-built song folder from passing the test with little or nothing played.
  ASSERT_GE(packages.size(), 18u);
  const glm::vec2 sizes[] = {{540, 1080}, {1080, 1920}};
  for (const glm::vec2 size : sizes) {
    input.SetScreen(size);
    const float aspect = size.x / size.y;
    for (const Package& p : packages)
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      SCOPED_TRACE(p.name + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ", seed " +
                   std::to_string(seed));
      // Both generators are seeded again before every run, so the layout depends on the seed in
      // the trace and not on the runs before it.
      engine::Random::InitState(seed);  // the lateral layout
      KivRandom::SetSeed(seed);
      Use(p);
      GameplayController* run = nullptr;
      int frames = 0, outside = 0;
      std::string first;
      AutoplayOptions options;
      options.seed = seed;
      // Hands over the controller of the run being played. Until this is called run is null and
      // afterFrame ignores the frame.
      options.onRunSetUp = [&](GameplayController& c) { run = &c; };
      options.afterFrame = [&] {
        if (!run || run->GameplayState != GameplayState::Playing) return;
        const int tileCount = static_cast<int>(run->MainData->DataTiles->size());
        // TileIndex + 1 is the tile being hopped to. With 100 tiles, index 98 gives 99, the last
        // one checked; index 99 gives 100 and the frame is skipped.
        const int next = run->ScoreController->TileIndex + 1;
        if (next >= tileCount) return;  // the closing jump runs ahead of the camera on purpose
        const auto* lens = run->CameraController->gameObject()->GetComponentInChildren<engine::Camera>();
        // Inside the lambda a failed ASSERT returns from this frame's check only; the run itself
        // plays on.
        ASSERT_NE(lens, nullptr);
        const glm::vec3 character = run->PlayerController->Character->position();
        TileController* tile = TileAt(*run, next);
        ++frames;
        // The character is tested at its position and 1.5 units above it, so both ends must fit.
        // The tile needs only a 0.01 margin, and a missing tile counts as seen.
        const bool seen = InFrame(lens->WorldToViewportPoint(character, aspect), 0.06f) &&
                          InFrame(lens->WorldToViewportPoint(character + glm::vec3(0, 1.5f, 0), aspect), 0.06f) &&
                          (!tile || InFrame(lens->WorldToViewportPoint(tile->transform()->position(), aspect), 0.01f));
        if (seen) return;
        // Every bad frame is counted, but only the first is written out, as later ones usually
        // follow from it.
        if (outside++ == 0) {
          const glm::vec3 vc = lens->WorldToViewportPoint(character, aspect);
          const glm::vec3 vt = tile ? lens->WorldToViewportPoint(tile->transform()->position(), aspect) : glm::vec3(-1);
          char line[200];
          std::snprintf(line, sizeof line, "t=%.2f character x=%.2f at (%.2f, %.2f), tile %d x=%.2f at (%.2f, %.2f)",
                        run->PlayingTime, run->PlayerController->XPosition, vc.x, vc.y, next, tile ? tile->XPosition : 0,
                        vt.x, vt.y);
          first = line;
        }
      };
      const AutoplayResult r = AutoplayRun::Play(tw.world(), input, options);
      ASSERT_TRUE(r.error.empty()) << r.error;
      EXPECT_TRUE(r.finished);
      // Shows that the camera check really ran: with few or no frames judged, zero frames outside
      // would prove nothing.
      EXPECT_GT(frames, 1000);
      EXPECT_EQ(outside, 0) << "out of view on " << outside << " of " << frames << " frames; first " << first;
    }
  }
}

// Many runs of different songs in one process: the memory the songs take stays flat.
#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/gameplay_scene.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/input/input_simulator.h"
#include "flow/autoplay_run.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_config_fields.h"
#include "songs/song_info.h"
#include "tests/songs/songs_fixture.h"
#include "tests/support/realtime_steps.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// Bytes the allocator has handed out and not had back, over all its arenas (worker threads have
// arenas of their own): what the arenas took from the system less what they hold free, plus the
// large blocks mapped on their own.
double HeapMb() {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  malloc_info(0, f);
  std::fclose(f);
  const std::string xml(text, size);
  std::free(text);
  auto last = [&](const std::string& tag) {
    const size_t at = xml.rfind(tag);
    if (at == std::string::npos) return 0.0;
    const size_t v = xml.find("size=\"", at) + 6;
    return std::strtod(xml.c_str() + v, nullptr);
  };
  const double inUse = last("<system type=\"current\"") - last("<total type=\"fast\"") -
                       last("<total type=\"rest\"") + last("<total type=\"mmap\"");
  return inUse / (1 << 20);
}

int LiveClips(const std::vector<std::weak_ptr<engine::AudioClip>>& clips) {
  return static_cast<int>(std::count_if(clips.begin(), clips.end(), [](const auto& c) { return !c.expired(); }));
}

class SongMemorySoak : public tt::test::SongsTest {
 protected:
  void SetUp() override {
    SongsTest::SetUp();
    engine::Resources::SetRoot(tt::test::AssetsDir() / "resources");
    engine::FileSystem::SetStreamingAssetsPath(tt::test::AssetsDir());
    // The songs the server offers, as if downloaded before.
    const fs::path served = fs::path(TT_BINARY_DIR) / "songserver";
    ASSERT_TRUE(fs::is_directory(served)) << "the build has not made the shipped songs: " << served;
    fs::create_directories(data.path() / "Musics");
    for (const auto& e : fs::directory_iterator(served))
      fs::copy_file(e.path(), data.path() / "Musics" / e.path().stem());
    GameplayStatus::Reset();
    GameplayConfigFields::ResetInstance();
    KivRandom::SetSeed(5);
    content::RegisterGameplayScene();
    input.SetScreen({1080, 2160});
    Build(SongDescription::LoadCatalogue());
  }
  void TearDown() override {
    GameplayStatus::Reset();
    SongsTest::TearDown();
  }

  // Selects the song, loads the version the game picks and plays a short run of it.
  void PlayRun(const std::shared_ptr<SongInfo>& song, int seed) {
    SongController::SetPlayingSong(song->AssetID);
    bool done = false, ok = false;
    song->OnTotalFinish += [&](bool success) { done = true, ok = success; };
    song->LoadDataGameplay();
    ASSERT_TRUE(tt::test::StepRealtimeUntil(world, [&] { return done; }, 30.0)) << song->AssetID;
    ASSERT_TRUE(ok) << song->AssetID;
    for (const auto& clip : {song->ClipDemo, song->ClipSong})
      if (clip) loaded.push_back(clip);
    SongController::SetPreviousSong();
    GameplayStatus::Reset();
    AutoplayOptions options;
    options.skill = AutoplayBot::Skill::Sloppy;
    options.seed = static_cast<uint64_t>(seed);
    // Long enough to play past the start; a whole song each time would only take longer.
    options.onRunSetUp = [&](GameplayController& c) { run = &c; };  // a stale one tests empty
    options.frame = [&] {
      world.Step(1.0 / 60.0);
      return !run || run->PlayingTime < 20;
    };
    const AutoplayResult r = AutoplayRun::Play(world.world(), input, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    run = {};
    world.Steps(3);  // unloads complete on the async step
  }

  engine::InputSimulator& input = engine::InputSimulator::Install(world.world());
  engine::Ref<GameplayController> run;
  std::vector<std::weak_ptr<engine::AudioClip>> loaded;
};

}  // namespace

// 50 runs, each of another song than the one before, demos and full versions in turn: after the
// first few, the heap holds the playing and the previous song, never the ones played before.
TEST_F(SongMemorySoak, FiftyRunsOfDifferentSongsKeepMemoryFlat) {
  const auto& songs = SongList::Instance()->SongInfos;
  ASSERT_GE(songs.size(), 6u);
  double settled = 0, highest = 0;
  int mostClips = 0;
  for (int i = 0; i < 50; ++i) {
    const auto& song = songs[static_cast<size_t>(i) % songs.size()];
    song->UnlockedSong->SetValue((i / songs.size()) % 2 == 1);  // every other pass plays the full versions
    PlayRun(song, i);
    if (HasFatalFailure()) return;
    // Only the playing and the previous song's clips are still alive.
    mostClips = std::max(mostClips, LiveClips(loaded));
    const double heap = HeapMb();
    if (i == 3) settled = heap;
    if (i > 3) highest = std::max(highest, heap);
  }
  std::printf("heap after 4 runs %.1f MB, highest after any later run %.1f MB; at most %d of %zu clips alive\n",
              settled, highest, mostClips, loaded.size());
  EXPECT_LE(mostClips, 2);
  // The catalogue's versions together take tens of megabytes; two of them a few.
  EXPECT_LE(highest - settled, 8.0);
}

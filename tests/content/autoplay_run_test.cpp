// Whole runs of the gameplay scene played by the autoplay bot through simulated drags.
#include "flow/autoplay_run.h"

#include <gtest/gtest.h>

#include "arena/arena_controller.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_simulator.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "framework/audio/tap_calibration.h"
#include "songs/audio_offset.h"
#include "arena/tile_controller.h"
#include "gameplay/swipe_controller.h"
#include "engine/core/time.h"
#include "gameplay/audio_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/gameplay_scene_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "level/onset_text_builder.h"
#include "run/gameplay_config_fields.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

using namespace game;

namespace {

class AutoplayRunTest : public tt::test::PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    GameplayStatus::Reset();
    GameplayConfigFields::ResetInstance();
    KivRandom::SetSeed(5);
    content::RegisterGameplayScene();
    input.SetScreen({1080, 2160});
  }
  void TearDown() override {
    SongController::PlayingSong.reset();
    GameplayStatus::Reset();
    PrefsTest::TearDown();
  }
  // A generated level of that many seconds, played as a locked song's demo on a silent clock.
  std::shared_ptr<const OnsetRawData> UseLevel(float seconds, uint64_t seed) {
    auto raw = OnsetRawData::Parse(SyntheticOnsetText({seconds, 120, seed, 0.15f})).data;
    auto song = std::make_shared<SongInfo>();
    song->AssetID = "Autoplay Test";
    song->UnlockedSong = std::make_unique<KivBoolPref>("SongInfo_Unlocked_Autoplay Test", false);
    song->BestScore = std::make_unique<KivIntPref>("SongInfo_BestScore_Autoplay Test", 0);
    song->RawDataDemo = raw;
    SongController::PlayingSong = song;
    return raw;
  }

  tt::test::TestWorld tw;
  engine::InputSimulator& input = engine::InputSimulator::Install(tw.world());
};

// What a flawless run of the level scores: 2 a landing, 4 inside a highlight range (from its
// first tile's time up to, not including, its last tile's).
int PerfectScore(const GameMusicData& level) {
  const auto& tiles = *level.DataTiles;
  int score = 0;
  for (size_t i = 1; i < tiles.size(); ++i) {
    bool lit = false;
    if (level.DataHighLightRanges)
      for (const auto& h : *level.DataHighLightRanges)
        lit = lit || (tiles[static_cast<size_t>(h.fromTileIndex)].timestamp <= tiles[i].timestamp &&
                      tiles[i].timestamp < tiles[static_cast<size_t>(h.toTileIndex)].timestamp);
    score += lit ? 4 : 2;
  }
  return score;
}

}  // namespace

TEST_F(AutoplayRunTest, APerfectRunLandsEveryTilePerfectAndEndsFiveBeatsAfterTheLastTile) {
  auto raw = UseLevel(75, 3);
  const GameMusicData level(raw);
  ASSERT_TRUE(level.DataHighLightRanges && !level.DataHighLightRanges->empty());
  const int expected = PerfectScore(level);
  float endTime = -1;
  GameplayController* run = nullptr;
  auto* listener = engine::GameObject::Create("Listener");
  KivEventManager::StartListening(KivEventID::Gameplay_End, listener, [&](const Payload&) {
    endTime = run ? run->PlayingTime : -1;
  });
  AutoplayOptions options;
  options.onRunSetUp = [&](GameplayController& c) { run = &c; };
  const AutoplayResult r = AutoplayRun::Play(tw.world(), input, options);
  ASSERT_TRUE(r.error.empty()) << r.error;
  const int tiles = static_cast<int>(level.DataTiles->size()) - 1;
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.version, "demo");
  EXPECT_EQ(r.tiles, tiles);
  EXPECT_EQ(r.landed, tiles);
  EXPECT_EQ(r.perfect, tiles);
  EXPECT_EQ(r.great + r.cool, 0);
  EXPECT_EQ(r.score, expected);
  EXPECT_GT(expected, 2 * tiles);  // the highlights counted
  EXPECT_EQ(SongController::PlayingSong->BestScore->GetValue(), expected);
  const float lastTile = level.DataTiles->back().timestamp;
  EXPECT_NEAR(endTime, lastTile + 5 * raw->BeatDuration(), 2.5f / 60);
}

TEST_F(AutoplayRunTest, ARunWithoutInputNeverStarts) {
  UseLevel(20, 4);
  engine::SceneManager::LoadScene(content::kGameplaySceneName, engine::LoadSceneMode::Additive);
  tw.Step();
  GameplayController* c = GameplaySceneController::Instance()->GameplayController.Get();
  ASSERT_NE(c, nullptr);
  const glm::vec3 start = c->PlayerController->Character->position();
  tw.Steps(600);
  EXPECT_EQ(c->GameplayState, GameplayState::Ready);
  EXPECT_FLOAT_EQ(c->PlayingTime, 0);
  EXPECT_EQ(c->ScoreController->TileIndex, 0);
  EXPECT_EQ(c->ScoreController->Score, 0);
  EXPECT_EQ(c->PlayerController->Character->position(), start);
}

TEST_F(AutoplayRunTest, ASloppyRunThatDiesResumesFromTheLastTileLandedWithItsScore) {
  auto raw = UseLevel(90, 6);
  struct Run {
    float seekTime;
    int tileIndex, score;
    int endTile, endScore;
  };
  std::vector<Run> runs;
  GameplayController* current = nullptr;
  AutoplayOptions options;
  options.skill = AutoplayBot::Skill::Sloppy;
  options.revives = 2;
  options.seed = 11;
  options.onRunSetUp = [&](GameplayController& c) {
    if (current) runs.back().endTile = GameplayStatus::CurrentTileIndex, runs.back().endScore = GameplayStatus::CurrentScore;
    current = &c;
    runs.push_back({c.SeekTime, c.ScoreController->TileIndex, c.ScoreController->Score, -1, -1});
  };
  const AutoplayResult r = AutoplayRun::Play(tw.world(), input, options);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_GE(runs.size(), 2u) << "the seed gives no miss any more";
  EXPECT_EQ(r.revives, static_cast<int>(runs.size()) - 1);
  const GameMusicData level(raw);
  EXPECT_FLOAT_EQ(runs[0].seekTime, 0);
  for (size_t k = 1; k < runs.size(); ++k) {
    const Run& before = runs[k - 1];
    const Run& after = runs[k];
    EXPECT_GT(before.endTile, before.tileIndex);
    EXPECT_EQ(after.tileIndex, before.endTile);
    EXPECT_FLOAT_EQ(after.seekTime, level.OnsetIndexToTime(before.endTile));
    EXPECT_EQ(after.score, before.endScore);
    EXPECT_GT(after.score, before.score);
  }
  EXPECT_GT(r.great, 0);
  EXPECT_GT(r.cool, 0);
  EXPECT_GE(r.score, runs.back().score);
  EXPECT_EQ(r.landed, r.perfect + r.great + r.cool);
}

namespace {

// A silent clip as long as the level, so the run follows a playing song rather than a frame clock.
std::shared_ptr<engine::AudioClip> QuietClip(float seconds) {
  constexpr int kRate = 8000;
  std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.0f);
  return std::make_shared<engine::AudioClip>("quiet", kRate, 1, std::move(samples));
}

}  // namespace

// Paused for two seconds mid-song (plus the countdown), the run judges every landing as the same
// run played straight through, and the level clock goes on from where the song stopped.
TEST_F(AutoplayRunTest, APauseMidRunKeepsTheJudgementsAndTheSongWhereItStopped) {
  auto raw = UseLevel(30, 3);
  SongController::PlayingSong->ClipDemo = QuietClip(40);
  const AutoplayResult straight = AutoplayRun::Play(tw.world(), input, {});
  ASSERT_TRUE(straight.error.empty()) << straight.error;
  ASSERT_TRUE(straight.finished);

  GameplayStatus::Reset();
  KivRandom::SetSeed(5);
  GameplayController* run = nullptr;
  enum class Phase { Before, Paused, Counting, After } phase = Phase::Before;
  float stoppedAt = 0, songAt = 0, worstAfter = 0;
  int frames = 0;
  AutoplayOptions options;
  options.onRunSetUp = [&](GameplayController& c) { run = &c; };
  options.frame = [&] {
    tw.Step(1.0 / 60);
    if (!run) return true;  // still loading
    const float song = run->AudioController->AudioSource->time();
    switch (phase) {
      case Phase::Before:
        if (run->GameplayState == GameplayState::Playing && run->PlayingTime > 10) {
          run->Pause();
          phase = Phase::Paused;
          stoppedAt = run->PlayingTime;
          songAt = song;
          frames = 0;
        }
        break;
      case Phase::Paused:
      case Phase::Counting:
        EXPECT_EQ(run->PlayingTime, stoppedAt) << "frame " << frames << " of the pause";
        EXPECT_EQ(song, songAt) << "frame " << frames << " of the pause";
        if (++frames == 120 && phase == Phase::Paused) {
          run->Resume();
          phase = Phase::Counting;
        }
        if (!run->IsPaused()) {
          EXPECT_NEAR(frames - 120, GameplayController::kResumeCountdown * 60, 1.0) << "the countdown's length";
          phase = Phase::After;
          frames = 0;
        }
        break;
      case Phase::After:
        // The null device hears each block as it renders it: the song moves on from the next frame.
        if (++frames < 300)
          worstAfter = std::max(worstAfter, std::abs(run->PlayingTime - (stoppedAt + frames / 60.0f)));
        break;
    }
    return true;
  };
  const AutoplayResult paused = AutoplayRun::Play(tw.world(), input, options);
  ASSERT_TRUE(paused.error.empty()) << paused.error;
  ASSERT_EQ(phase, Phase::After);
  std::printf("after the resume the level clock kept to the song within %.3f ms\n", worstAfter * 1000);
  EXPECT_LT(worstAfter, 0.001f);
  EXPECT_TRUE(paused.finished);
  EXPECT_EQ(paused.perfect, straight.perfect);
  EXPECT_EQ(paused.perfect, paused.tiles);
  EXPECT_EQ(paused.score, straight.score);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A player who hears the song 40 ms late (a slow output) and moves onto each tile's lane 25 ms
// before they hear its beat. Calibrated from taps made 40 ms after each click, the offset holds the
// judgement back by as much, and every landing is Perfect; without it the same player moves too
// late. The run is stepped at 240 frames a second so that a frame is well under the 25 ms.
TEST_F(AutoplayRunTest, APlayerWhoHearsFortyMillisecondsLateLandsPerfectOnceCalibrated) {
  constexpr double kLatency = 0.040, kLead = 0.025, kStep = 1.0 / 240;
  auto raw = UseLevel(30, 3);
  SongController::PlayingSong->ClipDemo = QuietClip(40);
  TapCalibration taps(1.0, 0.75, 20);
  for (int k = 0; k < 16; ++k) taps.AddTap(taps.ClickTime(k) + kLatency + (k % 3 - 1) * 0.003);
  const TapCalibration::Result calibration = taps.Evaluate(0, AudioOffset::kLimitMs);
  ASSERT_TRUE(calibration.accepted) << calibration.reason;

  auto play = [&](float offsetMs) {
    EXPECT_TRUE(AudioOffset::Set(offsetMs));
    GameplayStatus::Reset();
    KivRandom::SetSeed(5);
    GameplayController* run = nullptr;
    std::vector<std::pair<float, float>> lanes;  // each tile's time and lane
    AutoplayOptions options;
    options.step = kStep;
    options.onRunSetUp = [&](GameplayController& c) {
      run = &c;
      for (const TileController* t : c.ArenaController->TileControllers) lanes.push_back({t->Timestamp, t->XPosition});
    };
    options.frame = [&] {
      if (run && run->SwipeController && !lanes.empty()) {
        // What the player hears now: the song as the device plays it, 40 ms behind.
        const double song = run->AudioController->AudioSource->timeAsDouble() +
                            engine::AudioSystem::Current()->userOffsetMs() / 1000 - kLatency;
        const double heard = run->GameplayState == GameplayState::Playing ? song - raw->AudioStartTime() : 0;
        float lane = lanes.front().second;
        for (const auto& [time, x] : lanes)
          if (time - kLead <= heard) lane = x;
        run->SwipeController->SetTargetPosition(lane);
      }
      tw.Step(kStep);
      return true;
    };
    return AutoplayRun::PlayByHand(tw.world(), options);
  };
  const AutoplayResult uncalibrated = play(0);
  const AutoplayResult calibrated = play(static_cast<float>(calibration.offsetMs));
  std::printf("calibrated to %.1f ms: %d of %d Perfect (%s); uncalibrated: %d Perfect, %s\n", calibration.offsetMs,
              calibrated.perfect, calibrated.tiles, calibrated.finished ? "finished" : "died", uncalibrated.perfect,
              uncalibrated.finished ? "finished" : "died");
  ASSERT_TRUE(calibrated.error.empty()) << calibrated.error;
  EXPECT_NEAR(calibration.offsetMs, 40, 2);
  EXPECT_TRUE(calibrated.finished);
  EXPECT_EQ(calibrated.perfect, calibrated.tiles);
  EXPECT_LT(uncalibrated.perfect, uncalibrated.tiles / 2) << "the test's player is not late enough to tell";
  AudioOffset::Set(0);
}

// A slow device (a software renderer, a busy phone) takes big and uneven frame steps: every
// landing is still judged once, on the first frame past its beat, and the perfect bot, which aims
// ahead by the two frames a drag takes to reach the judgement, lands them all.
TEST_F(AutoplayRunTest, BigAndUnevenFrameStepsStillLandEveryTile) {
  struct Case {
    double fps, jitter;  // steps of 1/fps, each scaled by a random factor in 1 ± jitter
  };
  for (const Case& c : {Case{30, 0}, Case{15, 0}, Case{15, 0.5}, Case{12, 0.5}}) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, jitter " + std::to_string(c.jitter));
    GameplayStatus::Reset();
    KivRandom::SetSeed(5);
    UseLevel(75, 3);
    engine::Pcg32 steps(9);
    AutoplayOptions options;
    options.frame = [&] {
      tw.Step((1 + c.jitter * (2 * steps.NextFloat() - 1)) / c.fps);
      return true;
    };
    const AutoplayResult r = AutoplayRun::Play(tw.world(), input, options);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.landed, r.tiles);
    EXPECT_EQ(r.landed, r.perfect + r.great + r.cool);
    EXPECT_GT(r.perfect, r.tiles * 9 / 10);
  }
}
